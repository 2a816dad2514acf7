// "Define Camera Type": edits one camera-type definition (a "*.CDF" file of
// the program folder), with the PTZ URLs in Tptz and the user-defined
// functions in Textraedit. The dialog keeps a working record across its
// runs; "Close" asks to save when something changed since it was shown,
// loaded or saved.
#pragma once

#include "gui/combo_box.h"
#include "gui/controls.h"
#include "gui/form.h"
#include "remote/cameras/camera_type_record.h"

#include <array>
#include <string>

namespace orv {

class Tdefcamtype : public gui::TForm {
public:
    static constexpr const char* kFilter = "Camera Definitions|*.CDF";
    static constexpr int kMinChannels = 1, kMaxChannels = 64, kDefaultChannels = 4;
    // "Motion Image Protocol", by stored value.
    static constexpr std::array<const char*, 5> kProtocols = {
        "Push (Normal Streaming)", "Pull (Keep Alive with GETs)", "Intellinet / Webview", "VEO Observer",
        "Radix/NVS"};

    void BuildForm() override;

    // Shows the dialog (modally) with the controls as they were left; the
    // modified flag starts clear.
    int Execute();

    bool Modified() const { return modified_; }
    const CameraTypeRecord& WorkingRecord() const { return working_; }
    // The working record with every control of the dialog written into it.
    CameraTypeRecord RecordFromControls() const;
    // "Save definition...": true when the file was written.
    bool SaveDefinition();
    // Whether the dialog may close: with unsaved changes the user saves
    // (the dialog closes once the save is done), discards or stays.
    bool ConfirmClose();

    // ----- handlers
    void LoadBtnClick(QObject* sender);
    void SaveBtnClick(QObject* sender);
    void CloseBtnClick(QObject* sender);
    void UserFunctionsBtnClick(QObject* sender);
    void PtzFunctionsBtnClick(QObject* sender);
    void FormCloseQuery(QObject* sender, bool& canClose);

    // ----- controls
    gui::TEdit* TypeNameEdit = nullptr;
    gui::TEdit* SnapshotUrlEdit = nullptr;
    gui::TEdit* MotionImageUrlEdit = nullptr;
    gui::TEdit* HomepageUrlEdit = nullptr;
    gui::TEdit* ConfigUrlEdit = nullptr;
    gui::TCheckBox* VariableSizeCheck = nullptr;
    gui::TEdit* SmallSizeUrlEdit = nullptr;
    gui::TEdit* MediumSizeUrlEdit = nullptr;
    gui::TEdit* LargeSizeUrlEdit = nullptr;
    gui::TCheckBox* VariableQualityCheck = nullptr;
    gui::TEdit* LowQualityUrlEdit = nullptr;
    gui::TEdit* NormalQualityUrlEdit = nullptr;
    gui::TEdit* HighQualityUrlEdit = nullptr;
    gui::TEdit* ChannelSelectUrlEdit = nullptr;
    gui::TSpinEdit* ChannelsSpin = nullptr;
    gui::TComboBox* ProtocolCombo = nullptr;
    gui::TCheckBox* MultiChannelCheck = nullptr;
    gui::TButton* UserFunctionsBtn = nullptr;
    gui::TButton* PtzFunctionsBtn = nullptr;
    gui::TButton* LoadBtn = nullptr;
    gui::TButton* SaveBtn = nullptr;
    gui::TButton* CloseBtn = nullptr;

private:
    void showRecord(const CameraTypeRecord& record);
    void controlChanged();

    CameraTypeRecord working_;
    bool modified_ = false;
    int filling_ = 0; // > 0 while the controls are filled from a record
    // A loaded value outside its control's range is shown clamped and kept
    // in the record until the user edits that control.
    bool keepChannels_ = false;
    bool keepProtocol_ = false;
};

} // namespace orv
