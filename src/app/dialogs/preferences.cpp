/*
 * Builds and runs the Preferences dialog with three pages: remote host details, other options (its
 * tab hidden) and captions. Execute copies the configuration records, the host list file and the
 * global caption file into the controls, then runs the dialog modally. Only on OK does it write
 * the controls back into the records and save the caption file. The host list file is written each
 * time Save or Delete is pressed, whatever the dialog's result. Caption settings live in
 * captions_, which the font, colour, edit and preview handlers read and change as the user works.
 */
#include "app/dialogs/preferences.h"

#include "app/dialogs/getpwstring.h"
#include "app/dialogs/stored_text_check.h"
#include "app/form_registry.h"
#include "platform/files/join_path.h"
#include "platform/program_folder.h"
#include "remote/captions/draw_picture_caption.h"
#include "remote/captions/expand_caption.h"
#include "remote/messages/messages.h"
#include "remote/settings/password_scramble.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cctype>

namespace orv {

using namespace gui;

namespace {

// The speed beside the track bar, per position.
constexpr std::array<MessageRef, 11> kSpeedTexts = {
    msg::MaximumFps,          msg::Fps10,
    msg::Fps5,                msg::Fps2,
    msg::Fps1,                msg::OneFrameEvery2Secs,
    msg::OneFrameEvery3Secs,  msg::OneFrameEvery5Secs,
    msg::OneFrameEvery10Secs, msg::OneFrameEvery20Secs,
    msg::OneFrameEvery30Secs,
};

// The field buttons of the Captions page: caption and the field appended.
struct FieldButton {
    const char* name;
    const char* caption;
    const char* field;
};
constexpr std::array<FieldButton, 5> kFieldButtons = {{
    {"ShortDateBtn", "Short Date", "SHORTDATE"},
    {"LongDateBtn", "Long Date", "LONGDATE"},
    {"ShortTimeBtn", "Short Time", "SHORTTIME"},
    {"LongTimeBtn", "Long Time", "LONGTIME"},
    {"CamnameBtn", "Camname", "CAMNAME"},
}};

// The preview's sample camera and where its caption goes.
constexpr const char* kPreviewCamera = "Cam001";
constexpr const char* kPreviewAddress = "192.168.0.111";
constexpr int kPreviewX = 10, kPreviewY = 10;
// The preview image's size; the caption is drawn at kPreviewX, kPreviewY inside it.
constexpr QSize kPreviewSize(420, 70);
constexpr TColor kPreviewBackground = RGB(192, 192, 192); // silver
// The background colour swatch is a square of this many pixels, filled by fillSwatch.
constexpr int kSwatchSize = 16;

// A label captioning a control at its left.
TLabel* LabelFor(QWidget* parent, const char* caption, QWidget* control, int x, int y)
{
    // Every label is 96 pixels wide and bound to its control, so its accelerator focuses that
    // control.
    auto* label = new TLabel(parent, caption);
    label->SetFocusControl(control);
    label->setGeometry(x, y, 96, 20);
    return label;
}

bool ContainsText(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string LowerCase(std::string text)
{
    // Each char goes through unsigned char, since passing a negative char to std::tolower is
    // undefined.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// ----- the form

void TPreferences::BuildForm()
{
    setObjectName("preferences");
    SetCaption("Preferences");
    resize(472, 560);
    PageControl1 = Named(new TPageControl(this), "PageControl1");
    PageControl1->setGeometry(4, 4, 464, 512);
    RemoteHostSheet = PageControl1->AddPage("Remote Host Details");
    OtherOptionsSheet = PageControl1->AddPage("Other Options");
    CaptionsSheet = PageControl1->AddPage("Captions");
    RemoteHostSheet->setObjectName("RemoteHostSheet");
    OtherOptionsSheet->setObjectName("OtherOptionsSheet");
    CaptionsSheet->setObjectName("CaptionsSheet");
    // The tab is hidden but its controls are still filled and stored by Execute.
    PageControl1->SetTabVisible(OtherOptionsSheet, false);
    buildHostPage();
    buildOtherOptionsPage();
    buildCaptionsPage();

    OKBtn = Named(new TButton(this, "OK"), "OKBtn");
    OKBtn->SetDefault(true);
    OKBtn->setGeometry(304, 526, 75, 25);
    // OK has no modal result. OKBtnClick sets mrOk only after the port and text-length checks
    // pass.
    OKBtn->OnClick = [this](QObject* s) { OKBtnClick(s); };
    CancelBtn = Named(new TButton(this, "Cancel"), "CancelBtn");
    CancelBtn->ModalResult = mrCancel;
    CancelBtn->SetCancel(true);
    CancelBtn->setGeometry(389, 526, 75, 25);
}

void TPreferences::buildHostPage()
{
    QWidget* page = RemoteHostSheet;
    auto* hostGroup = new TGroupBox(page, "Remote Host");
    hostGroup->setGeometry(8, 8, 440, 180);
    // A drop-down list accepts only listed names until New makes it editable.
    // setHostComboListStyle restores this.
    HostCombo = Named(new TComboBox(hostGroup, TComboBoxStyle::csDropDownList), "HostCombo");
    HostCombo->setGeometry(110, 22, 180, 24);
    HostCombo->OnChange = [this](QObject* s) { HostComboChange(s); };
    LabelFor(hostGroup, "Host Name :", HostCombo, 12, 24);
    NewBtn = Named(new TButton(hostGroup, "New"), "NewBtn");
    NewBtn->setGeometry(296, 22, 44, 24);
    NewBtn->OnClick = [this](QObject* s) { NewBtnClick(s); };
    SaveBtn = Named(new TButton(hostGroup, "Save"), "SaveBtn");
    SaveBtn->setGeometry(344, 22, 44, 24);
    SaveBtn->OnClick = [this](QObject* s) { SaveBtnClick(s); };
    DeleteBtn = Named(new TButton(hostGroup, "Delete"), "DeleteBtn");
    DeleteBtn->setGeometry(392, 22, 44, 24);
    DeleteBtn->OnClick = [this](QObject* s) { DeleteBtnClick(s); };

    struct EditRow {
        TEdit** edit;
        const char* name;
        const char* caption;
        int width;
    };
    const EditRow rows[] = {
        {&AddressEdit, "AddressEdit", "Address :", 320},
        {&PortEdit, "PortEdit", "Port :", 80},
        {&UserEdit, "UserEdit", "User Name :", 200},
        {&PasswordEdit, "PasswordEdit", "Password :", 200},
    };
    // The four edits sit 30 pixels apart: Address at 54, Port at 84, User Name at 114 and Password
    // at 144.
    int y = 54;
    for (const EditRow& row : rows) {
        *row.edit = Named(new TEdit(hostGroup), row.name);
        (*row.edit)->setGeometry(110, y, row.width, 24);
        LabelFor(hostGroup, row.caption, *row.edit, 12, y + 2);
        y += 30;
    }
    PasswordEdit->SetPasswordChar('*');

    auto* speedGroup = new TGroupBox(page, "Picture Refresh Speed");
    speedGroup->setGeometry(8, 194, 440, 84);
    auto* fast = new TLabel(speedGroup, "Fast");
    fast->setGeometry(12, 26, 36, 20);
    // Positions 0 to 10, one for each entry of kSpeedTexts. The position also indexes
    // kRefreshIntervals when the dialog is stored.
    RefreshTrackBar = Named(new TTrackBar(speedGroup, 0, 10), "RefreshTrackBar");
    RefreshTrackBar->setGeometry(50, 22, 340, 30);
    RefreshTrackBar->OnChange = [this](QObject* s) { RefreshTrackBarChange(s); };
    auto* slow = new TLabel(speedGroup, "Slow");
    slow->setGeometry(396, 26, 36, 20);
    RefreshLabel = Named(new TLabel(speedGroup), "RefreshLabel");
    RefreshLabel->setAlignment(Qt::AlignHCenter);
    RefreshLabel->setGeometry(12, 56, 416, 20);

    AutoConnectCheck = Named(new TCheckBox(page, "Auto connect on startup"), "AutoConnectCheck");
    AutoConnectCheck->setGeometry(12, 284, 430, 20);
    MonitoringCheck = Named(new TCheckBox(page, "Monitoring enabled on connect"), "MonitoringCheck");
    MonitoringCheck->setGeometry(12, 306, 430, 20);
    VersionCheck = Named(new TCheckBox(page, "Automatically check for new version"), "VersionCheck");
    VersionCheck->setGeometry(12, 328, 430, 20);

    auto* passwordGroup = new TGroupBox(page, "Passwords");
    passwordGroup->setGeometry(8, 354, 440, 124);
    AdminPwCheck = Named(new TCheckBox(passwordGroup, "Admin Password Required to Make Changes"), "AdminPwCheck");
    AdminPwCheck->setGeometry(12, 22, 420, 20);
    UserPwCheck = Named(new TCheckBox(passwordGroup, "User Password Required to Run Program"), "UserPwCheck");
    UserPwCheck->setGeometry(12, 44, 420, 20);
    AnyPwCheck = Named(new TCheckBox(passwordGroup, "Password required to do anything (start,stop,exit, etc)"),
                       "AnyPwCheck");
    AnyPwCheck->setGeometry(12, 66, 420, 20);
    // Changing any password requirement marks the restart message that is shown when OK closes the
    // dialog.
    for (TCheckBox* box : {AdminPwCheck, UserPwCheck, AnyPwCheck})
        box->OnClick = [this](QObject* s) { RestartCheckClick(s); };
    SetAdminPwBtn = Named(new TButton(passwordGroup, "Set Administrator Password"), "SetAdminPwBtn");
    SetAdminPwBtn->setGeometry(12, 92, 200, 25);
    SetAdminPwBtn->OnClick = [this](QObject* s) { SetAdminPwBtnClick(s); };
    SetUserPwBtn = Named(new TButton(passwordGroup, "Set User Password"), "SetUserPwBtn");
    SetUserPwBtn->setGeometry(224, 92, 200, 25);
    SetUserPwBtn->OnClick = [this](QObject* s) { SetUserPwBtnClick(s); };
}

void TPreferences::buildOtherOptionsPage()
{
    QWidget* page = OtherOptionsSheet;
    TrayCheck = Named(new TCheckBox(page, "Show Icon in System Tray"), "TrayCheck");
    TrayCheck->setGeometry(12, 12, 400, 20);
    TrayCheck->OnClick = [this](QObject* s) { RestartCheckClick(s); };
    // Frame rates from 1 to 50, starting at 5. This range fits the uint8_t it is stored as.
    AviFrameRateEdit = Named(new TSpinEdit(page, 1, 50, 5), "AviFrameRateEdit");
    AviFrameRateEdit->setGeometry(120, 42, 60, 24);
    LabelFor(page, "AVI Frame Rate", AviFrameRateEdit, 12, 44);
}

void TPreferences::buildCaptionsPage()
{
    QWidget* page = CaptionsSheet;
    NoCaptionRadio = Named(new TRadioButton(page, "No Caption"), "NoCaptionRadio");
    NoCaptionRadio->setGeometry(12, 12, 200, 20);
    CustomCaptionRadio = Named(new TRadioButton(page, "Custom Caption :"), "CustomCaptionRadio");
    CustomCaptionRadio->setGeometry(12, 38, 116, 20);
    // Either radio switches the field buttons on or off.
    for (TRadioButton* r : {NoCaptionRadio, CustomCaptionRadio})
        r->OnClick = [this](QObject* s) { CaptionRadioClick(s); };
    CaptionEdit = Named(new TEdit(page), "CaptionEdit");
    CaptionEdit->setGeometry(130, 36, 316, 24);
    CaptionEdit->OnChange = [this](QObject* s) { CaptionEditChange(s); };

    AddFieldLabel = Named(new TLabel(page, "Add Field ==>"), "AddFieldLabel");
    AddFieldLabel->setGeometry(12, 72, 86, 20);
    for (size_t i = 0; i < kFieldButtons.size(); ++i) {
        auto* b = Named(new TButton(page, kFieldButtons[i].caption), kFieldButtons[i].name);
        // The buttons are 70 pixels apart from x = 100: 100, 170, 240, 310 and 380.
        b->setGeometry(100 + static_cast<int>(i) * 70, 68, 66, 25);
        b->OnClick = [this](QObject* s) { FieldButtonClick(s); };
        // FieldButtons is in the same order as kFieldButtons, so FieldButtonClick finds a field by
        // the sender's index.
        FieldButtons[i] = b;
    }

    SelectFontBtn = Named(new TButton(page, "Select Font"), "SelectFontBtn");
    SelectFontBtn->setGeometry(12, 104, 110, 25);
    SelectFontBtn->OnClick = [this](QObject* s) { SelectFontBtnClick(s); };
    WriteLastPicCheck = Named(new TCheckBox(page, "Write Caption on LASTPIC.JPG"), "WriteLastPicCheck");
    WriteLastPicCheck->setGeometry(140, 107, 300, 20);

    auto* background = new TGroupBox(page, "Background");
    background->setGeometry(8, 140, 216, 100);
    TransparentRadio = Named(new TRadioButton(background, "Transparent"), "TransparentRadio");
    TransparentRadio->setGeometry(10, 20, 120, 20);
    ColorRadio = Named(new TRadioButton(background, "Color"), "ColorRadio");
    ColorRadio->setGeometry(10, 42, 120, 20);
    SelectColorBtn = Named(new TButton(background, "Select Background Color"), "SelectColorBtn");
    SelectColorBtn->setGeometry(10, 66, 170, 25);
    SelectColorBtn->OnClick = [this](QObject* s) { SelectColorBtnClick(s); };
    ColorSwatch = Named(new TImage(background), "ColorSwatch");
    ColorSwatch->SetBounds(188, 70, kSwatchSize, kSwatchSize);

    auto* position = new TGroupBox(page, "Position");
    position->setGeometry(230, 140, 100, 100);
    TopRadio = Named(new TRadioButton(position, "Top"), "TopRadio");
    TopRadio->setGeometry(10, 20, 80, 20);
    BottomRadio = Named(new TRadioButton(position, "Bottom"), "BottomRadio");
    BottomRadio->setGeometry(10, 42, 80, 20);

    auto* alignment = new TGroupBox(page, "Alignment");
    alignment->setGeometry(336, 140, 110, 100);
    LeftRadio = Named(new TRadioButton(alignment, "Left"), "LeftRadio");
    LeftRadio->setGeometry(10, 20, 90, 20);
    RightRadio = Named(new TRadioButton(alignment, "Right"), "RightRadio");
    RightRadio->setGeometry(10, 42, 90, 20);
    CenterRadio = Named(new TRadioButton(alignment, "Center"), "CenterRadio");
    CenterRadio->setGeometry(10, 64, 90, 20);

    PreviewBtn = Named(new TButton(page, "Preview"), "PreviewBtn");
    PreviewBtn->setGeometry(12, 252, 75, 25);
    PreviewBtn->OnClick = [this](QObject* s) { PreviewBtnClick(s); };
    PreviewImage = Named(new TImage(page), "PreviewImage");
    PreviewImage->SetBounds(12, 286, kPreviewSize.width(), kPreviewSize.height());
}

// ----- helpers

int TPreferences::RefreshPositionFor(int32_t interval)
{
    // Returns the first position whose interval is at least the given one. An interval between two
    // entries goes to the larger. One beyond every entry gets the last position, and one at or
    // below the first gets 0.
    int position = 0;
    while (position < static_cast<int>(kRefreshIntervals.size()) - 1 && kRefreshIntervals[position] < interval)
        ++position;
    return position;
}

std::string TPreferences::RefreshSpeedText(int position)
{
    // A position with no text gives "" rather than reading past the table.
    if (position < 0 || position >= static_cast<int>(kSpeedTexts.size()))
        return "";
    return LoadResString(kSpeedTexts[static_cast<size_t>(position)]);
}

std::optional<int32_t> TPreferences::ParsePort(const std::string& text)
{
    // Only spaces are trimmed and one leading '+' or '-' is allowed; everything else must be
    // digits. "  8080 " gives 8080, while "", "+", "80a" and "8 0" give nullopt.
    size_t i = text.find_first_not_of(' ');
    // When the text is all spaces this wraps to 0, but the npos check below returns before end is
    // used.
    const size_t end = text.find_last_not_of(' ') + 1;
    if (i == std::string::npos)
        return std::nullopt;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    if (i >= end)
        return std::nullopt;
    int64_t value = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // The cap keeps the running value from overflowing on long digit strings. It still lets
        // 2147483648 through so that "-2147483648" parses.
        if (value > int64_t(INT32_MAX) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    // A positive 2147483648 is refused here, so results cover the whole int32_t range and no more.
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// The host list file is kept in the program's folder.
std::string TPreferences::hostFilePath() const { return JoinPath(ProgramFolder(), HostFileName); }

void TPreferences::LoadHosts()
{
    // LoadFromFile returns the number of damaged records. The list is filled before the warning
    // naming that count is shown.
    const size_t damaged = hosts_.LoadFromFile(hostFilePath());
    HostCombo->SetItems(hosts_.Names());
    if (damaged > 0)
        MessageDlg(DamagedHostRecordsText(hostFilePath(), damaged), TMsgDlgType::mtWarning, mbOK);
}

void TPreferences::SaveHosts() { hosts_.SaveToFile(hostFilePath()); }

void TPreferences::fillFromHost(int index)
{
    // An index outside the list leaves the fields unchanged. HostComboChange can pass -1 when
    // nothing is picked.
    if (index < 0 || index >= hosts_.Count())
        return;
    const HostFileRecord& r = hosts_.Object(index).Record;
    AddressEdit->SetText(r.Address());
    // A stored port of 0 shows the default port text. The configuration's 0 shows as empty
    // instead.
    PortEdit->SetText(r.Port() == 0 ? std::string(kDefaultPortText) : std::to_string(r.Port()));
    UserEdit->SetText(r.UserName());
    PasswordEdit->SetText(r.Password());
}

void TPreferences::fillFromConfig(const ConfigRecord& config)
{
    AddressEdit->SetText(config.HostAddress());
    PortEdit->SetText(config.HostPort() == 0 ? std::string() : std::to_string(config.HostPort()));
    UserEdit->SetText(config.UserName());
    PasswordEdit->SetText(config.Password());
}

void TPreferences::setHostComboListStyle()
{
    // Brings back the list style and the OnChange handler that NewBtnClick removed.
    HostCombo->SetStyle(TComboBoxStyle::csDropDownList);
    HostCombo->OnChange = [this](QObject* s) { HostComboChange(s); };
}

bool TPreferences::checkPort()
{
    if (ParsePort(PortEdit->Text()))
        return true;
    // A port that does not parse shows the error and moves focus to the port field.
    MessageDlg(LoadResString(msg::PortMustBeNumber), TMsgDlgType::mtError, mbOK);
    PortEdit->setFocus();
    return false;
}

// ----- Execute

bool TPreferences::Execute(ConfigRecord& config, Extra1Record& extra1, DiskManRecord& diskman, int page,
                           GlobalCaptionRecord* drawnCaptions)
{
    // Filling, in this order (check boxes report their changes, so the
    // restart mark is cleared only after the last of them is set).
    hosts_.Clear();
    // The combo goes back to list style before loading, in case an earlier run ended in New's
    // editable mode.
    setHostComboListStyle();
    LoadHosts();
    TrayCheck->SetChecked(diskman.ShowTrayIcon());
    // These two checks empty fields of extra1 itself, so the change reaches the caller even when
    // the dialog is cancelled.
    if (ContainsText(LowerCase(extra1.UnusedText536()), "weather"))
        extra1.SetUnusedText536("");
    if (!ContainsText(extra1.UnusedText792(), "@"))
        extra1.SetUnusedText792("");
    AviFrameRateEdit->SetValue(extra1.AviFrameRate());
    AdminPwCheck->SetChecked(extra1.AdminPasswordRequired());
    UserPwCheck->SetChecked(extra1.UserPasswordRequired());
    AnyPwCheck->SetChecked(extra1.PasswordForEverything());
    // Both passwords stay unscrambled in members while the dialog runs and are scrambled again
    // only on OK.
    adminPassword_ = UnscramblePassword(extra1.ScrambledAdminPassword());
    userPassword_ = UnscramblePassword(extra1.ScrambledUserPassword());

    // Caption settings are reloaded from the file each time, so changes made in a cancelled run
    // are gone.
    captions_ = LoadGlobalCaptionRecord(JoinPath(ProgramFolder(), GlobalCaptionFileName));
    showCaptionSettings();
    // No error is reported here. A template that fails to expand just leaves the preview blank.
    drawPreview(nullptr);

    // An out-of-range page leaves whichever page was active.
    if (page >= 0 && page < PageControl1->PageCount())
        PageControl1->SetActivePageIndex(page);
    restartNeeded_ = false;
    VersionCheck->SetChecked(!config.NoVersionCheck());
    MonitoringCheck->SetChecked(!config.ConnectWithMonitoringOff());

    AddressEdit->SetText("");
    PortEdit->SetText("");
    UserEdit->SetText("");
    PasswordEdit->SetText("");
    // A stored host name found in the list is shown. With no hosts, the message is shown and the
    // configuration's own fields are used. Otherwise the first host is shown.
    const int selected = hosts_.IndexOf(config.SelectedHostName());
    if (selected >= 0) {
        HostCombo->SetItemIndex(selected);
        fillFromHost(selected);
    } else if (hosts_.Count() == 0) {
        ShowMessage(LoadResString(msg::NoRemoteHostsDefined));
        fillFromConfig(config);
    } else {
        HostCombo->SetItemIndex(0);
        fillFromHost(0);
    }

    AutoConnectCheck->SetChecked(config.AutoConnect());
    RefreshTrackBar->SetPosition(RefreshPositionFor(config.RefreshInterval()));
    RefreshTrackBarChange(RefreshTrackBar); // the label also when the position stays

    if (ShowModal() != mrOk)
        return false;

    // Storing, in this order.
    if (restartNeeded_)
        ShowMessage(LoadResString(msg::RestartForChanges));
    // Storing happens only after OK, which has already checked the port and text lengths.
    diskman.SetShowTrayIcon(TrayCheck->Checked());
    config.SetNoVersionCheck(!VersionCheck->Checked());
    // The spin box range of 1 to 50 fits the uint8_t.
    extra1.SetAviFrameRate(static_cast<uint8_t>(AviFrameRateEdit->Value()));
    extra1.SetAdminPasswordRequired(AdminPwCheck->Checked());
    extra1.SetUserPasswordRequired(UserPwCheck->Checked());
    extra1.SetPasswordForEverything(AnyPwCheck->Checked());
    extra1.SetScrambledAdminPassword(ScramblePassword(adminPassword_));
    extra1.SetScrambledUserPassword(ScramblePassword(userPassword_));

    takeCaptionSettings();
    SaveGlobalCaptionRecord(JoinPath(ProgramFolder(), GlobalCaptionFileName), captions_);
    if (drawnCaptions)
        *drawnCaptions = captions_;

    // A list with no host picked (none listed) leaves the stored name.
    if (HostCombo->Style() == TComboBoxStyle::csDropDown || HostCombo->ItemIndex() >= 0)
        config.SetSelectedHostName(HostCombo->Text());
    config.SetHostAddress(AddressEdit->Text());
    config.SetHostPort(ParsePort(PortEdit->Text()).value_or(0)); // checked by OK
    config.SetConnectWithMonitoringOff(!MonitoringCheck->Checked());
    config.SetUserName(UserEdit->Text());
    config.SetPassword(PasswordEdit->Text());
    config.SetAutoConnect(AutoConnectCheck->Checked());
    // The track bar's position indexes kRefreshIntervals directly.
    config.SetRefreshInterval(kRefreshIntervals[static_cast<size_t>(RefreshTrackBar->Position())]);
    return true;
}

void TPreferences::OKBtnClick(QObject*)
{
    // The checks run in order and stop at the first failure. The port is checked first, then the
    // host texts, then the caption. Each failure shows its own message and keeps the dialog open.
    if (checkPort() && hostTextsFit() && captionTextFits())
        SetModalResult(mrOk);
}

bool TPreferences::hostTextsFit()
{
    return textsFit(RemoteHostSheet, {{HostCombo, "Host Name"},
                                      {AddressEdit, "Address"},
                                      {UserEdit, "User Name"},
                                      {PasswordEdit, "Password"}});
}

bool TPreferences::captionTextFits() { return textsFit(CaptionsSheet, {{CaptionEdit, "Custom Caption"}}); }

// Every refused field brings up the same page before StoredTextsFit judges the whole list.
bool TPreferences::textsFit(TTabSheet* page, const std::vector<StoredTextField>& fields)
{
    // The page of a field that is refused shows, so that it can take the focus.
    for (const StoredTextField& f : fields)
        if (!StoredTextFits(f.control))
            PageControl1->SetActivePage(page);
    return StoredTextsFit(fields);
}

// ----- hosts

void TPreferences::HostComboChange(QObject*) { fillFromHost(HostCombo->ItemIndex()); }

// OnChange is detached first so that changing the style and text does not refill the fields from a
// host. The combo then holds kNewHostText for the user to overwrite, with the default port filled
// in.
void TPreferences::NewBtnClick(QObject*)
{
    HostCombo->OnChange = nullptr;
    HostCombo->SetStyle(TComboBoxStyle::csDropDown);
    AddressEdit->SetText("");
    UserEdit->SetText("");
    PasswordEdit->SetText("");
    PortEdit->SetText(kDefaultPortText);
    HostCombo->SetText(kNewHostText);
    HostCombo->setFocus();
}

// The host texts must fit and the port must parse before anything is written. A bad port shows the
// same error that OK gives.
void TPreferences::SaveBtnClick(QObject*)
{
    if (!hostTextsFit())
        return;
    const std::optional<int32_t> port = ParsePort(PortEdit->Text());
    if (!port) { // as OK checks it: nothing is saved
        checkPort();
        return;
    }
    HostFileRecord record;
    record.SetHostName(HostCombo->Text());
    record.SetAddress(AddressEdit->Text());
    record.SetPort(*port);
    record.SetUserName(UserEdit->Text());
    record.SetPassword(PasswordEdit->Text());
    const std::string name = record.HostName();
    // A host with the same name is replaced rather than duplicated, keeping that record's reserved
    // data.
    const int old = hosts_.IndexOf(name);
    if (old >= 0) {
        record.CopyReservedFrom(hosts_.Object(old).Record);
        hosts_.Delete(old);
    }
    hosts_.Add(record);
    // The file is written at once and read back, so the list shows what was stored. The saved name
    // is then picked again in list style.
    SaveHosts();
    LoadHosts();
    setHostComboListStyle();
    HostCombo->SetItemIndex(hosts_.IndexOf(name));
}

void TPreferences::DeleteBtnClick(QObject*)
{
    // An empty list has nothing to delete, and the last host is refused, so Delete never empties
    // the list.
    if (hosts_.Count() == 0)
        return;
    if (hosts_.Count() == 1) {
        ShowMessage(LoadResString(msg::OnlyOneRecordLeft));
        return;
    }
    int index = HostCombo->ItemIndex();
    // In editable mode no item may be picked, so the typed name is looked up instead.
    if (index < 0)
        index = hosts_.IndexOf(HostCombo->Text());
    if (index < 0)
        return; // a name being typed that is not in the list: nothing to delete
    const std::string question = "Delete " + hosts_.Name(index) + " - Are you sure?";
    // Only Yes deletes. No and Cancel both leave the list as it is.
    if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel) != mrYes)
        return;
    hosts_.Delete(index);
    SaveHosts();
    LoadHosts();
    // After a delete, the first host is picked and shown.
    HostCombo->SetItemIndex(0);
    fillFromHost(0);
}

void TPreferences::RefreshTrackBarChange(QObject*)
{
    RefreshLabel->SetCaption(RefreshSpeedText(RefreshTrackBar->Position()));
}

void TPreferences::RestartCheckClick(QObject*) { restartNeeded_ = true; }

// ----- passwords

void TPreferences::changePassword(bool administrator)
{
    Tgetpwstring& prompt = FormRegistry::Instance().Get<Tgetpwstring>();
    // When an administrator password exists it must be entered first, for either password. With
    // none set, no check is made.
    if (!adminPassword_.empty()
        && prompt.AskPassword(LoadResString(msg::EnterExistingAdministratorPassword)) != adminPassword_) {
        ShowMessage(LoadResString(msg::IncorrectAdministratorPassword));
        return;
    }
    const std::string first = prompt.AskPassword(
        LoadResString(administrator ? msg::EnterNewAdministratorPassword : msg::EnterNewUserPassword));
    const std::string second = prompt.AskPassword(
        LoadResString(administrator ? msg::ConfirmNewAdministratorPassword : msg::ConfirmNewUserPassword));
    // An empty answer to either prompt ends silently, so a password cannot be cleared here.
    if (first.empty() || second.empty())
        return;
    // A match changes only the member copy. It is written to extra1, scrambled, only if the dialog
    // ends with OK.
    if (first != second) {
        ShowMessage(LoadResString(msg::ConfirmationFailed));
        return;
    }
    (administrator ? adminPassword_ : userPassword_) = first;
    ShowMessage(LoadResString(administrator ? msg::AdministratorPasswordChanged : msg::UserPasswordChanged));
}

void TPreferences::SetAdminPwBtnClick(QObject*) { changePassword(true); }
void TPreferences::SetUserPwBtnClick(QObject*) { changePassword(false); }

// ----- captions

void TPreferences::showCaptionSettings()
{
    (captions_.CaptionsOn() ? CustomCaptionRadio : NoCaptionRadio)->SetChecked(true);
    CaptionEdit->SetText(FromQString(captions_.CaptionTemplate()));
    WriteLastPicCheck->SetChecked(captions_.WriteOnLastPicture());
    (captions_.TransparentBackground() ? TransparentRadio : ColorRadio)->SetChecked(true);
    (captions_.VerticalPosition() == GlobalCaptionRecord::PositionTop ? TopRadio : BottomRadio)->SetChecked(true);
    // Any alignment other than right or centre shows as left.
    switch (captions_.Alignment()) {
    case GlobalCaptionRecord::AlignRight: RightRadio->SetChecked(true); break;
    case GlobalCaptionRecord::AlignCentre: CenterRadio->SetChecked(true); break;
    default: LeftRadio->SetChecked(true); break;
    }
    // The swatch and the field buttons are brought in line with the settings just shown.
    fillSwatch();
    enableFieldButtons();
}

void TPreferences::takeCaptionSettings()
{
    captions_.SetCaptionsOn(CustomCaptionRadio->Checked());
    captions_.SetCaptionTemplate(ToQString(CaptionEdit->Text()));
    captions_.SetWriteOnLastPicture(WriteLastPicCheck->Checked());
    captions_.SetTransparentBackground(TransparentRadio->Checked());
    // Bottom unless the Bottom radio is off, which counts as Top.
    captions_.SetVerticalPosition(BottomRadio->Checked() ? GlobalCaptionRecord::PositionBottom
                                                         : GlobalCaptionRecord::PositionTop);
    // Neither Right nor Center counts as Left.
    captions_.SetAlignment(RightRadio->Checked()    ? GlobalCaptionRecord::AlignRight
                           : CenterRadio->Checked() ? GlobalCaptionRecord::AlignCentre
                                                    : GlobalCaptionRecord::AlignLeft);
}

void TPreferences::enableFieldButtons()
{
    const bool on = CustomCaptionRadio->Checked();
    AddFieldLabel->setEnabled(on);
    for (TButton* b : FieldButtons)
        b->setEnabled(on);
}

void TPreferences::CaptionRadioClick(QObject*)
{
    enableFieldButtons();
    if (CustomCaptionRadio->Checked())
        CaptionEdit->setFocus();
}

// Each edit goes straight into captions_, so the template there always matches the edit box.
void TPreferences::CaptionEditChange(QObject*) { captions_.SetCaptionTemplate(ToQString(CaptionEdit->Text())); }

void TPreferences::FieldButtonClick(QObject* sender)
{
    // Appends the field in angle brackets with a trailing space: clicking Short Date on "Cam "
    // gives "Cam <SHORTDATE> ".
    for (size_t i = 0; i < FieldButtons.size(); ++i)
        if (sender == FieldButtons[i])
            CaptionEdit->SetText(CaptionEdit->Text() + "<" + kFieldButtons[i].field + "> ");
}

void TPreferences::SelectFontBtnClick(QObject*)
{
    TFont font;
    font.Name = FromQString(captions_.FontName());
    font.Size = captions_.FontSize();
    font.Color = captions_.FontColor();
    font.Style = captions_.FontStyle();
    if (!FontDialog(font))
        return;
    captions_.SetFontName(ToQString(font.Name)); // cut to 32 characters
    captions_.SetFontColor(font.Color);
    // The size is limited to 0..32767 to fit the int16_t field.
    captions_.SetFontSize(static_cast<int16_t>(std::clamp(font.Size, 0, int(INT16_MAX))));
    captions_.SetFontStyle(font.Style);
}

void TPreferences::SelectColorBtnClick(QObject*)
{
    TColor color = captions_.BackgroundColor();
    if (!ColorDialog(color))
        return;
    // The colour and swatch change only when the dialog is accepted.
    captions_.SetBackgroundColor(color);
    fillSwatch();
}

void TPreferences::fillSwatch()
{
    QImage& swatch = ColorSwatch->Picture().Image();
    swatch.fill(ColorFromColorValue(captions_.BackgroundColor()));
    ColorSwatch->update();
}

bool TPreferences::drawPreview(std::string* error)
{
    QImage& image = PreviewImage->Picture().Image();
    // The preview is cleared to the background first, so a failed expansion leaves it blank.
    image.fill(ToQColor(kPreviewBackground));
    PreviewImage->update();
    QString caption;
    try {
        // The template is expanded with the sample camera, sample address and current time. A
        // CaptionError becomes the returned message.
        caption = ExpandCaption(captions_.CaptionTemplate(), kPreviewCamera, kPreviewAddress, Now());
    } catch (const CaptionError& e) {
        if (error)
            *error = e.what();
        return false;
    }
    // The text is padded with two spaces on each side. The box is sized from the font's metrics
    // for that padded text, and its background is painted unless transparent is chosen.
    const QString text = "  " + caption + "  ";
    const QFont font = CaptionFont(captions_);
    QPainter p(&image);
    p.setFont(font);
    const QFontMetrics metrics(font);
    const QRect box(kPreviewX, kPreviewY, metrics.horizontalAdvance(text), metrics.height());
    if (!captions_.TransparentBackground())
        p.fillRect(box, ColorFromColorValue(captions_.BackgroundColor()));
    p.setPen(ColorFromColorValue(captions_.FontColor()));
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    return true;
}

void TPreferences::PreviewBtnClick(QObject*)
{
    // The preview uses the radios and edit as they are now, which are copied into captions_ first.
    takeCaptionSettings();
    std::string error;
    if (!drawPreview(&error))
        ShowMessage(error);
}

} // namespace orv
