/*
 * Builds the per-camera alarm editor and runs it modally. Execute keeps a copy of the global
 * settings, which only the copy button reads into the controls. "Use Global Alarm Settings"
 * disables every direct child of the three groups and shows that button. OK closes the dialog only
 * after OKBtnClick finds a text for each checked action that needs one, unless global settings are
 * in use; nothing here reads the controls back or stores them.
 */
#include "app/dialogs/alarmedit.h"

#include "gui/theme_icon.h"
#include "remote/messages/messages.h"

#include <algorithm>

namespace orv {

using namespace gui;

namespace {
// These widths are shared by every check-box column and every group box, so the edits line up
// across the groups.
constexpr int kCheckWidth = 250;
constexpr int kGroupWidth = 560;
} // namespace

TCheckBox* Talarmedit::checkWithEdit(QWidget* parent, const char* caption, const char* checkName, TEdit** edit,
                                     const char* editName, int y, int editWidth)
{
    // The check box is returned and the edit goes out through `edit`, so the caller holds both
    // pointers.
    auto* check = Named(new TCheckBox(parent, caption), checkName);
    check->setGeometry(12, y, kCheckWidth, 22);
    *edit = Named(new TEdit(parent), editName);
    (*edit)->setGeometry(12 + kCheckWidth, y - 1, editWidth, 24);
    return check;
}

void Talarmedit::BuildForm()
{
    setObjectName("alarmedit");
    SetCaption("Alarms");

    UseGlobalCheck = Named(new TCheckBox(this, "Use Global Alarm Settings"), "UseGlobalCheck");
    UseGlobalCheck->setGeometry(12, 10, 220, 22);
    UseGlobalCheck->OnClick = [this](QObject* s) { UseGlobalCheckClick(s); };
    CopyGlobalBtn = Named(new TButton(this, "Copy Global Values to Current Camera"), "CopyGlobalBtn");
    CopyGlobalBtn->setGeometry(240, 8, 260, 25);
    CopyGlobalBtn->OnClick = [this](QObject* s) { CopyGlobalBtnClick(s); };

    LocalGroup = Named(new TGroupBox(this, "Local Alarm Actions"), "LocalGroup");
    LocalGroup->setGeometry(8, 40, kGroupWidth, 130);
    LogCheck = Named(new TCheckBox(LocalGroup, "Log Alarm to Event Log"), "LogCheck");
    LogCheck->setGeometry(12, 20, kCheckWidth, 22);
    WavCheck = checkWithEdit(LocalGroup, "Audible Alert : WAV File :", "WavCheck", &WavEdit, "WavEdit", 46, 180);
    PlayBtn = Named(new TSpeedButton(LocalGroup), "PlayBtn");
    PlayBtn->setIcon(ThemeIcon("media-playback-start"));
    PlayBtn->SetHint("Play");
    PlayBtn->setGeometry(446, 45, 24, 24);
    PlayBtn->OnClick = [this](QObject* s) { PlayBtnClick(s); };
    WavBrowseBtn = Named(new TButton(LocalGroup, "Browse..."), "WavBrowseBtn");
    WavBrowseBtn->setGeometry(474, 45, 76, 25);
    WavBrowseBtn->OnClick = [this](QObject* s) { WavBrowseBtnClick(s); };
    SelectCameraCheck = Named(new TCheckBox(LocalGroup, "Select Camera"), "SelectCameraCheck");
    SelectCameraCheck->setGeometry(12, 72, kCheckWidth, 22);
    RunCheck = checkWithEdit(LocalGroup, "Run Program : ", "RunCheck", &ProgramEdit, "ProgramEdit", 98, 208);
    ProgramBrowseBtn = Named(new TButton(LocalGroup, "Browse..."), "ProgramBrowseBtn");
    ProgramBrowseBtn->setGeometry(474, 97, 76, 25);
    ProgramBrowseBtn->OnClick = [this](QObject* s) { ProgramBrowseBtnClick(s); };

    RemoteGroup = Named(new TGroupBox(this, "Remote Alarm Notification"), "RemoteGroup");
    RemoteGroup->setGeometry(8, 176, kGroupWidth, 104);
    EmailCheck =
        checkWithEdit(RemoteGroup, "Email Alarm Notifications to :", "EmailCheck", &EmailEdit, "EmailEdit", 20, 288);
    AttachCheck = Named(new TCheckBox(RemoteGroup, "Include Picture as Attachment"), "AttachCheck");
    AttachCheck->setGeometry(30, 46, kCheckWidth, 22);
    WebCheck = checkWithEdit(RemoteGroup, "Send Request to Web Address : http://", "WebCheck", &WebEdit, "WebEdit", 72,
                             288);

    FilterGroup = Named(new TGroupBox(this, "Alarm Filter"), "FilterGroup");
    FilterGroup->setGeometry(8, 286, kGroupWidth, 80);
    auto* rateLabel = new TLabel(FilterGroup, "Maximum Alarm Rate - One Every ");
    rateLabel->setGeometry(12, 23, 210, 18);
    RateSpin = Named(new TSpinEdit(FilterGroup, 0, kMaxAlarmRate, 0), "RateSpin");
    RateSpin->setGeometry(226, 20, 70, 24);
    rateLabel->SetFocusControl(RateSpin);
    auto* minutes = new TLabel(FilterGroup, "Minutes");
    minutes->setGeometry(302, 23, 80, 18);
    FilterCheck = Named(new TCheckBox(FilterGroup, "Filter Single Motion Events more than"), "FilterCheck");
    FilterCheck->setGeometry(12, 50, 250, 22);
    FilterSpin = Named(new TSpinEdit(FilterGroup, kMinFilterInterval, kMaxFilterInterval, kMinFilterInterval),
                       "FilterSpin");
    FilterSpin->setGeometry(266, 49, 60, 24);
    auto* apart = new TLabel(FilterGroup, "seconds apart.");
    apart->setGeometry(332, 52, 120, 18);

    ClearAllBtn = Named(new TButton(this, "Clear All"), "ClearAllBtn");
    ClearAllBtn->setGeometry(8, 376, 90, 25);
    ClearAllBtn->OnClick = [this](QObject* s) { ClearAllBtnClick(s); };
    OKBtn = Named(new TButton(this, "OK"), "OKBtn");
    OKBtn->SetDefault(true);
    OKBtn->setGeometry(412, 376, 75, 25);
    // OK has no modal result of its own: the dialog closes only when OKBtnClick sets one after its
    // checks.
    OKBtn->OnClick = [this](QObject* s) { OKBtnClick(s); };
    CancelBtn = Named(new TButton(this, "Cancel"), "CancelBtn");
    CancelBtn->ModalResult = mrCancel;
    CancelBtn->SetCancel(true);
    CancelBtn->setGeometry(493, 376, 75, 25);
    resize(576, 410);
    // Called once here so the group controls start enabled or disabled to match the check box's
    // initial state, before any click.
    UseGlobalCheckClick(UseGlobalCheck); // the enabled state of the design
}

bool Talarmedit::Execute(const AlarmSettingsRecord& global)
{
    // Stored before showing, since the copy button may read it at any time while the dialog is up.
    global_ = global;
    return ShowModal() == mrOk;
}

std::vector<QWidget*> Talarmedit::GroupControls() const
{
    std::vector<QWidget*> controls;
    for (const QGroupBox* group : {static_cast<QGroupBox*>(LocalGroup), static_cast<QGroupBox*>(RemoteGroup),
                                   static_cast<QGroupBox*>(FilterGroup)})
        for (QWidget* w : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            controls.push_back(w);
    return controls;
}

void Talarmedit::UseGlobalCheckClick(QObject*)
{
    const bool global = UseGlobalCheck->Checked();
    for (QWidget* control : GroupControls())
        control->setEnabled(!global);
    // The copy button is visible only while global settings are on; unchecking the box hides it
    // again.
    CopyGlobalBtn->setVisible(global);
}

void Talarmedit::CopyGlobalBtnClick(QObject*)
{
    // Fills the texts, spins and check boxes from global_, overwriting whatever the editor held
    // without asking.
    WavEdit->SetText(global_.WavFile());
    EmailEdit->SetText(global_.EmailAddress());
    WebEdit->SetText(global_.WebAddress());
    ProgramEdit->SetText(global_.ProgramToRun());
    RateSpin->SetValue(global_.MaxAlarmRate());     // shown within 0..1440
    FilterSpin->SetValue(global_.FilterInterval()); // shown within 1..60
    LogCheck->SetChecked(global_.LogToEventLog());
    WavCheck->SetChecked(global_.AudibleAlert());
    SelectCameraCheck->SetChecked(global_.SelectCamera());
    EmailCheck->SetChecked(global_.EmailNotification());
    AttachCheck->SetChecked(global_.AttachPicture());
    WebCheck->SetChecked(global_.WebRequest());
    FilterCheck->SetChecked(global_.FilterSingleEvents());
    RunCheck->SetChecked(global_.RunProgram());
}

void Talarmedit::ClearAllBtnClick(QObject*)
{
    // Unchecks these six boxes only; RunCheck, FilterCheck, the texts and the spin values keep
    // what they hold.
    for (TCheckBox* box : {LogCheck, WavCheck, SelectCameraCheck, EmailCheck, AttachCheck, WebCheck})
        box->SetChecked(false);
}

void Talarmedit::WavBrowseBtnClick(QObject*)
{
    FileDialogRequest request;
    request.fileName = WavEdit->Text();
    std::string file;
    // The dialog starts from the current text; a cancelled dialog leaves the edit as it was.
    if (OpenFileDialog(request, file))
        WavEdit->SetText(file);
}

void Talarmedit::ProgramBrowseBtnClick(QObject*)
{
    FileDialogRequest request;
    request.fileName = ProgramEdit->Text();
    std::string file;
    // As with the WAV browse, a cancelled dialog keeps the current program text.
    if (OpenFileDialog(request, file))
        ProgramEdit->SetText(file);
}

void Talarmedit::PlayBtnClick(QObject*)
{
    try {
        // A sound that fails to play shows an error box instead of leaving the click handler with
        // an exception.
        PlaySound(WavEdit->Text());
    } catch (const std::exception& e) {
        MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
    }
}

void Talarmedit::OKBtnClick(QObject*)
{
    // Checked in this order; the first box checked with an empty text stops OK.
    struct Required {
        TCheckBox* check;
        TEdit* edit;
        MessageRef text;
    };
    const Required required[] = {
        {EmailCheck, EmailEdit, msg::EnterEmailAddress},
        {WavCheck, WavEdit, msg::EnterWavFile},
        {WebCheck, WebEdit, msg::EnterWebAddress},
        {RunCheck, ProgramEdit, msg::EnterProgramToRun},
    };
    // With global settings on, the group entries are disabled and not checked at all.
    if (!UseGlobalCheck->Checked()) {
        // For example, with the e-mail and WAV boxes both checked and both texts empty, only the
        // e-mail message appears and focus goes to the e-mail edit.
        for (const Required& r : required) {
            if (r.check->Checked() && r.edit->Text().empty()) {
                ShowMessage(LoadResString(r.text));
                r.edit->setFocus();
                return;
            }
        }
    }
    SetModalResult(mrOk);
}

} // namespace orv
