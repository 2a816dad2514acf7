// "Pan/Tilt/Zoom": a stay-on-top panel that drives the current camera: ten
// direction, zoom and focus buttons (each working when the camera's type
// gives its URL) and the type's presets. The buttons and the arrow keys only
// ask the main window to send; closing the panel releases the main
// window's "ptzbtn".
#pragma once

#include "gui/controls.h"
#include "gui/form.h"
#include "gui/list_box.h"
#include "remote/cameras/camera_types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace orv {

class Tptzctl : public gui::TForm {
public:
    void BuildForm() override;

    // Runs at every show (and when another camera becomes current): every
    // button off, the list empty, the type index -1; then the current
    // camera's type, looked up lower-cased among the manager's types,
    // enables the buttons whose URL it gives and lists its presets
    // "1".."N" with "1" selected.
    void Setup();

    // The type found by the last Setup: its lower-cased name and its index
    // in the manager's types (-1 when not found).
    const std::string& TypeName() const { return typeName_; }
    int TypeIndex() const { return typeIndex_; }

    // The main window's side, wired by it.
    // The current camera's type name; nullopt when no camera is current.
    std::function<std::optional<std::string>()> CurrentCameraType;
    // The manager's camera types; nullptr without a manager.
    std::function<const CameraTypeList*()> CameraTypes;
    std::function<void(int32_t code)> SendPtzCommand;  // 719..728
    std::function<void(int32_t preset)> SendPtzPreset; // 1-based
    std::function<void()> OnPanelClosed;

    // ----- handlers
    void PtzButtonClick(size_t index); // index into kPtzCommands
    void GotoPresetClick(QObject* sender);
    void FormKeyDown(QObject* sender, int& key, gui::TShiftState shift);
    void FormClose(QObject* sender, gui::TCloseAction& action);

    // ----- controls (object names: the hints without blanks)
    std::array<gui::TSpeedButton*, 10> PtzButtons{}; // in the order of kPtzCommands
    gui::TListBox* PresetList = nullptr;
    gui::TButton* GotoPreset = nullptr;

private:
    std::string typeName_;
    int typeIndex_ = -1;
};

} // namespace orv
