// "FTP Settings": how one camera's pictures would go to the FTP server, on an
// alarm and at a regular interval. Nothing in the program reads the form's
// fields; its OK button checks them.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"

#include <cstdint>

namespace orv {

class Tpercamftpdlg : public gui::TForm {
public:
    static constexpr int kMinInterval = 1;
    static constexpr int kMaxInterval = 3600;

    void BuildForm() override;

    // Runs the dialog; true when closed with OK.
    bool Execute();

    // The interval in seconds as typed ("Minutes" counts 60 each).
    int64_t IntervalSeconds() const;

    void OKBtnClick(QObject* sender);

    gui::TGroupBox* AlarmGroup = nullptr;
    gui::TCheckBox* AlarmSendCheck = nullptr;
    gui::TRadioButton* AlarmFixedRadio = nullptr;
    gui::TEdit* AlarmFileEdit = nullptr;
    gui::TRadioButton* AlarmStampRadio = nullptr;

    gui::TGroupBox* RegularGroup = nullptr;
    gui::TCheckBox* RegularSendCheck = nullptr;
    gui::TSpinEdit* IntervalSpin = nullptr;
    gui::TRadioButton* SecondsRadio = nullptr;
    gui::TRadioButton* MinutesRadio = nullptr;
    gui::TRadioButton* RegularFixedRadio = nullptr;
    gui::TEdit* RegularFileEdit = nullptr;
    gui::TRadioButton* RegularStampRadio = nullptr;

    gui::TButton* OKBtn = nullptr;
    gui::TButton* CancelBtn = nullptr;
};

} // namespace orv
