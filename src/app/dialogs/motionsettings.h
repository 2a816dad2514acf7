// "Motion Detection Settings": three sliders, "Cell Size", "Percentage of
// cells changed" and "Sensitivity". The program keeps no motion settings of
// its own (the host does the detection), so reading and storing them do
// nothing. Created with the other forms; no command opens it.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"
#include "gui/range_controls.h"

namespace orv {

class Tmotionsettings : public gui::TForm {
public:
    void BuildForm() override;

    // The settings routines: nothing to read or store.
    void GetSettings() {}
    void SetSettings() {}

    gui::TTrackBar* CellSizeBar = nullptr;
    gui::TTrackBar* PercentageBar = nullptr;
    gui::TTrackBar* SensitivityBar = nullptr;
    gui::TButton* OKBtn = nullptr;
    gui::TButton* CancelBtn = nullptr;
};

} // namespace orv
