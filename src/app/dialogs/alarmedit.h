// "Alarms": what a camera's alarm does (log, sound, run a program, e-mail, a
// web request) and how often. "Copy Global Values to Current Camera" shows
// the global alarm settings (GALMSET) in the controls; nothing the editor
// shows is stored.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"
#include "remote/messages/messages.h"
#include "remote/settings/alarm_settings_record.h"

#include <vector>

namespace orv {

class Talarmedit : public gui::TForm {
public:
    static constexpr int kMaxAlarmRate = 1440;   // minutes
    static constexpr int kMinFilterInterval = 1; // seconds
    static constexpr int kMaxFilterInterval = 60;

    void BuildForm() override;

    // Runs the editor; `global` is what the copy button shows. True on OK.
    bool Execute(const AlarmSettingsRecord& global);

    // The controls of the three groups that "Use Global Alarm Settings"
    // disables.
    std::vector<QWidget*> GroupControls() const;

    void CopyGlobalBtnClick(QObject* sender);
    void UseGlobalCheckClick(QObject* sender);
    void ClearAllBtnClick(QObject* sender);
    void WavBrowseBtnClick(QObject* sender);
    void ProgramBrowseBtnClick(QObject* sender);
    void PlayBtnClick(QObject* sender);
    void OKBtnClick(QObject* sender);

    gui::TCheckBox* UseGlobalCheck = nullptr;
    gui::TButton* CopyGlobalBtn = nullptr;

    gui::TGroupBox* LocalGroup = nullptr;
    gui::TCheckBox* LogCheck = nullptr;
    gui::TCheckBox* WavCheck = nullptr;
    gui::TEdit* WavEdit = nullptr;
    gui::TSpeedButton* PlayBtn = nullptr;
    gui::TButton* WavBrowseBtn = nullptr;
    gui::TCheckBox* SelectCameraCheck = nullptr;
    gui::TCheckBox* RunCheck = nullptr;
    gui::TEdit* ProgramEdit = nullptr;
    gui::TButton* ProgramBrowseBtn = nullptr;

    gui::TGroupBox* RemoteGroup = nullptr;
    gui::TCheckBox* EmailCheck = nullptr;
    gui::TEdit* EmailEdit = nullptr;
    gui::TCheckBox* AttachCheck = nullptr;
    gui::TCheckBox* WebCheck = nullptr;
    gui::TEdit* WebEdit = nullptr;

    gui::TGroupBox* FilterGroup = nullptr;
    gui::TSpinEdit* RateSpin = nullptr;
    gui::TCheckBox* FilterCheck = nullptr;
    gui::TSpinEdit* FilterSpin = nullptr;

    gui::TButton* ClearAllBtn = nullptr;
    gui::TButton* OKBtn = nullptr;
    gui::TButton* CancelBtn = nullptr;

private:
    // A check box with the edit it names to its right.
    gui::TCheckBox* checkWithEdit(QWidget* parent, const char* caption, const char* checkName, gui::TEdit** edit,
                                  const char* editName, int y, int editWidth);

    AlarmSettingsRecord global_;
};

} // namespace orv
