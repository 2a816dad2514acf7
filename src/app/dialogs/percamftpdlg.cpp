/*
 * Builds the per-camera FTP settings form: an alarm group and a regular-interval group, each with
 * a send check box and a choice between a fixed filename and a stamped one. The regular group also
 * has an interval with a seconds or minutes unit. OK has no modal result of its own. OKBtnClick
 * checks the fields and closes the form only when they pass, and Execute reports whether that
 * happened.
 */
#include "app/dialogs/percamftpdlg.h"

#include "remote/messages/messages.h"

namespace orv {

using namespace gui;

namespace {
// A borderless panel that makes its radio buttons one group.
TPanel* RadioGroupPanel(QWidget* parent, int x, int y, int w, int h)
{
    // Radio buttons with the same parent form one group, so each choice gets its own panel. This
    // keeps the alarm filename, regular filename and time unit choices from clearing one another.
    auto* panel = new TPanel(parent);
    panel->SetBevelOuter(TBevelCut::bvNone);
    panel->setGeometry(x, y, w, h);
    return panel;
}
} // namespace

void Tpercamftpdlg::BuildForm()
{
    setObjectName("percamftpdlg");
    SetCaption("FTP Settings");

    AlarmGroup = Named(new TGroupBox(this, "Send on Alarm"), "AlarmGroup");
    AlarmGroup->setGeometry(8, 8, 420, 110);
    AlarmSendCheck =
        Named(new TCheckBox(AlarmGroup, "Send picture on Alarm (to remote host using FTP)"), "AlarmSendCheck");
    AlarmSendCheck->setGeometry(12, 22, 400, 20);
    // Stamped names are chosen at start, so the fixed-filename edit may stay empty unless "Fixed
    // Filename" is picked.
    TPanel* alarmNames = RadioGroupPanel(AlarmGroup, 8, 46, 404, 58);
    AlarmFixedRadio = Named(new TRadioButton(alarmNames, "Fixed Filename"), "AlarmFixedRadio");
    AlarmFixedRadio->setGeometry(4, 2, 120, 22);
    AlarmFileEdit = Named(new TEdit(alarmNames), "AlarmFileEdit");
    AlarmFileEdit->setGeometry(128, 0, 270, 24);
    AlarmStampRadio = Named(new TRadioButton(alarmNames, "ALM+Camname + MMDDHHMMSS.jpg"), "AlarmStampRadio");
    AlarmStampRadio->setGeometry(4, 32, 390, 22);
    AlarmStampRadio->SetChecked(true);

    RegularGroup = Named(new TGroupBox(this, "Send Pictures at Regular Interval"), "RegularGroup");
    RegularGroup->setGeometry(8, 126, 420, 144);
    RegularSendCheck =
        Named(new TCheckBox(RegularGroup, "Send latest picture (to remote host using FTP)"), "RegularSendCheck");
    RegularSendCheck->setGeometry(12, 22, 400, 20);
    // The box accepts 1 to 3600 and starts at 60. Its unit is chosen by the Seconds/Minutes radios
    // beside it.
    IntervalSpin = Named(new TSpinEdit(RegularGroup, kMinInterval, kMaxInterval, 60), "IntervalSpin");
    IntervalSpin->setGeometry(100, 48, 70, 24);
    auto* every = new TLabel(RegularGroup, "Send every ");
    // Binds "Send every " to the spin box, so its accelerator moves focus there.
    every->SetFocusControl(IntervalSpin);
    every->setGeometry(12, 51, 86, 18);
    TPanel* units = RadioGroupPanel(RegularGroup, 176, 46, 236, 28);
    SecondsRadio = Named(new TRadioButton(units, "Seconds"), "SecondsRadio");
    SecondsRadio->setGeometry(4, 3, 90, 22);
    SecondsRadio->SetChecked(true);
    MinutesRadio = Named(new TRadioButton(units, "Minutes"), "MinutesRadio");
    MinutesRadio->setGeometry(100, 3, 90, 22);
    TPanel* regularNames = RadioGroupPanel(RegularGroup, 8, 80, 404, 58);
    RegularFixedRadio = Named(new TRadioButton(regularNames, "Fixed Filename"), "RegularFixedRadio");
    RegularFixedRadio->setGeometry(4, 2, 120, 22);
    RegularFileEdit = Named(new TEdit(regularNames), "RegularFileEdit");
    RegularFileEdit->setGeometry(128, 0, 270, 24);
    RegularStampRadio = Named(new TRadioButton(regularNames, "Camname + MMDDHHMMSS.jpg"), "RegularStampRadio");
    RegularStampRadio->setGeometry(4, 32, 390, 22);
    RegularStampRadio->SetChecked(true);

    OKBtn = Named(new TButton(this, "OK"), "OKBtn");
    OKBtn->SetDefault(true);
    OKBtn->setGeometry(272, 280, 75, 25);
    // OK has no modal result set, so clicking it closes the dialog only through OKBtnClick's own
    // SetModalResult.
    OKBtn->OnClick = [this](QObject* s) { OKBtnClick(s); };
    CancelBtn = Named(new TButton(this, "Cancel"), "CancelBtn");
    CancelBtn->ModalResult = mrCancel;
    CancelBtn->SetCancel(true);
    CancelBtn->setGeometry(353, 280, 75, 25);
    resize(436, 314);
}

// True only when OKBtnClick accepted the fields. Cancel and Escape give mrCancel.
bool Tpercamftpdlg::Execute() { return ShowModal() == mrOk; }

int64_t Tpercamftpdlg::IntervalSeconds() const
{
    // Uses the value as typed rather than the box's range-limited value, so out-of-range text is
    // still checked below.
    const int64_t typed = IntervalSpin->TypedValue();
    // In minutes the typed number is multiplied by 60: 5 gives 300 seconds. It is held in 64 bits
    // so large typed values cannot overflow.
    return MinutesRadio->Checked() ? typed * 60 : typed;
}

void Tpercamftpdlg::OKBtnClick(QObject*)
{
    // The checks run regular, then alarm, then interval. The first one that fails shows its
    // message, moves focus to its field and keeps the dialog open.
    if (RegularSendCheck->Checked() && RegularFixedRadio->Checked() && RegularFileEdit->Text().empty()) {
        ShowMessage(LoadResString(msg::SpecifyFilename));
        RegularFileEdit->setFocus();
        return;
    }
    if (AlarmSendCheck->Checked() && AlarmFixedRadio->Checked() && AlarmFileEdit->Text().empty()) {
        ShowMessage(LoadResString(msg::SpecifyFilename));
        AlarmFileEdit->setFocus();
        return;
    }
    // A typed 0 gives 0 seconds in either unit and is refused.
    if (IntervalSeconds() < kMinInterval) {
        ShowMessage(LoadResString(msg::MinimumIntervalOneSecond));
        IntervalSpin->setFocus();
        return;
    }
    SetModalResult(mrOk);
}

} // namespace orv
