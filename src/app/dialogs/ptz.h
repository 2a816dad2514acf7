// "Pan/Tilt/Zoom Functions": the type editor's page for the ten command
// URLs, the preset URL and the number of presets of a camera type.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"
#include "remote/cameras/camera_type_record.h"

#include <array>

namespace orv {

class Tptz : public gui::TForm {
public:
    void BuildForm() override;

    // Fills the controls from the record; on OK writes them back. True on OK.
    bool Execute(CameraTypeRecord& record);

    std::array<gui::TEdit*, 10> UrlEdits{}; // in the order of kPtzCommands
    gui::TEdit* PresetUrlEdit = nullptr;
    gui::TSpinEdit* PresetCountSpin = nullptr;
    gui::TButton* OKBtn = nullptr;
    gui::TButton* CancelBtn = nullptr;
};

} // namespace orv
