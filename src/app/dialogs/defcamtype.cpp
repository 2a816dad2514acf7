/*
 * Lays out the camera-type editor from tables of rows and moves data between its controls and a
 * working CameraTypeRecord. showRecord fills the controls from a record, and RecordFromControls
 * writes them over a copy of working_. Load and Save go through the camera-type file reader and
 * writer. Control edits set modified_, and ConfirmClose, reached from the Close button and the
 * form's close query, offers to save first. The user-function and PTZ sub-dialogs edit working_
 * and mark it modified only when their result differs.
 */
#include "app/dialogs/defcamtype.h"

#include "app/dialogs/extraedit.h"
#include "app/dialogs/ptz.h"
#include "app/dialogs/stored_text_check.h"
#include "app/form_registry.h"
#include "platform/files/file_error.h"
#include "platform/program_folder.h"
#include "remote/cameras/camera_type_file.h"
#include "remote/messages/messages.h"

#include <algorithm>

namespace orv {

using namespace gui;
using L = CameraTypeLayout;

namespace {

// The controls that show a text or flag of the record, and the line of the
// dialog each stands on.
template <class Control, class Field> struct Row {
    // Member pointer to the dialog field that receives the created control, so one table drives
    // building, filling and reading it.
    Control* Tdefcamtype::*control;
    const char* name;
    const char* caption;
    // Record field the control reads and writes through Text/SetText or Flag/SetFlag.
    Field field;
    // Dialog line, from 0 to kLines - 1; its y position comes from LineY.
    int line;
};
constexpr Row<TEdit, StringField> kTextRows[] = {
    {&Tdefcamtype::TypeNameEdit, "TypeNameEdit", "Camera Type Name", L::TypeName, 0},
    {&Tdefcamtype::SnapshotUrlEdit, "SnapshotUrlEdit", "Snapshot URL", L::SnapshotUrl, 1},
    {&Tdefcamtype::MotionImageUrlEdit, "MotionImageUrlEdit", "Motion Image URL", L::MotionImageUrl, 2},
    {&Tdefcamtype::HomepageUrlEdit, "HomepageUrlEdit", "Homepage URL", L::HomepageUrl, 3},
    {&Tdefcamtype::ConfigUrlEdit, "ConfigUrlEdit", "Config URL", L::ConfigUrl, 4},
    {&Tdefcamtype::SmallSizeUrlEdit, "SmallSizeUrlEdit", "Small size URL", L::SmallSizeUrl, 6},
    {&Tdefcamtype::MediumSizeUrlEdit, "MediumSizeUrlEdit", "Medium size URL", L::MediumSizeUrl, 7},
    {&Tdefcamtype::LargeSizeUrlEdit, "LargeSizeUrlEdit", "Large size URL", L::LargeSizeUrl, 8},
    {&Tdefcamtype::LowQualityUrlEdit, "LowQualityUrlEdit", "Low quality URL", L::LowQualityUrl, 10},
    {&Tdefcamtype::NormalQualityUrlEdit, "NormalQualityUrlEdit", "Normal quality URL", L::NormalQualityUrl, 11},
    {&Tdefcamtype::HighQualityUrlEdit, "HighQualityUrlEdit", "High Quality URL", L::HighQualityUrl, 12},
    {&Tdefcamtype::ChannelSelectUrlEdit, "ChannelSelectUrlEdit", "Channel select URL", L::ChannelSelectUrl, 13},
};
constexpr Row<TCheckBox, BoolField> kFlagRows[] = {
    {&Tdefcamtype::VariableSizeCheck, "VariableSizeCheck", "Variable size images", L::VariableSizeImages, 5},
    {&Tdefcamtype::VariableQualityCheck, "VariableQualityCheck", "Variable quality images", L::VariableQualityImages,
     9},
    {&Tdefcamtype::MultiChannelCheck, "MultiChannelCheck", "Multi-channel", L::MultiChannel, 16},
};
constexpr int kChannelsLine = 14, kProtocolLine = 15, kLines = 17;

// Labels start at x 8, and controls follow the label column at kControlX = 8 + 150 = 158.
constexpr int kLineHeight = 26, kLabelWidth = 150, kControlX = 8 + kLabelWidth, kEditWidth = 380;
// Buttons form a column right of the edits at x 158 + 380 + 16 = 554.
constexpr int kButtonX = kControlX + kEditWidth + 16, kButtonWidth = 170;

int LineY(int line) { return 8 + line * kLineHeight; }

TLabel* LabelFor(QWidget* parent, const char* caption, QWidget* control, int line)
{
    auto* label = new TLabel(parent, caption);
    label->SetFocusControl(control);
    // The label sits 2 pixels below its line's top, beside the 22-pixel control.
    label->setGeometry(8, LineY(line) + 2, kLabelWidth, 20);
    return label;
}

} // namespace

void Tdefcamtype::BuildForm()
{
    setObjectName("defcamtype");
    SetCaption("Define Camera Type");
    // LoadBtnClick clears modified_ after showRecord, so change events raised while filling the
    // controls do not leave the dialog marked modified.
    for (const auto& row : kTextRows) {
        auto* edit = Named(new TEdit(this), row.name);
        edit->setMaxLength(255);
        edit->setGeometry(kControlX, LineY(row.line), kEditWidth, 22);
        edit->OnChange = [this](QObject*) { controlChanged(); };
        LabelFor(this, row.caption, edit, row.line);
        // Storing through the member pointer lets showRecord and RecordFromControls reach this
        // same control from the table.
        this->*row.control = edit;
    }
    for (const auto& row : kFlagRows) {
        auto* check = Named(new TCheckBox(this, row.caption), row.name);
        check->setGeometry(kControlX, LineY(row.line), kEditWidth, 22);
        check->OnClick = [this](QObject*) { controlChanged(); };
        this->*row.control = check;
    }
    ChannelsSpin = Named(new TSpinEdit(this, kMinChannels, kMaxChannels, kDefaultChannels), "ChannelsSpin");
    ChannelsSpin->setGeometry(kControlX, LineY(kChannelsLine), 70, 22);
    // A user edit ends keepChannels_, so the spin's value then replaces an out-of-range stored
    // count. Changes made by showRecord are skipped through filling_.
    ChannelsSpin->OnChange = [this](QObject*) {
        if (!filling_)
            keepChannels_ = false;
        controlChanged();
    };
    LabelFor(this, "Number of channels", ChannelsSpin, kChannelsLine);
    ProtocolCombo = Named(new TComboBox(this, TComboBoxStyle::csDropDownList), "ProtocolCombo");
    ProtocolCombo->SetItems(std::vector<std::string>(kProtocols.begin(), kProtocols.end()));
    ProtocolCombo->SetItemIndex(0);
    ProtocolCombo->setGeometry(kControlX, LineY(kProtocolLine), 240, 24);
    ProtocolCombo->OnChange = [this](QObject*) {
        keepProtocol_ = false; // the user's pick
        controlChanged();
    };
    LabelFor(this, "Motion Image Protocol", ProtocolCombo, kProtocolLine);

    const struct {
        TButton* Tdefcamtype::*button;
        const char* name;
        const char* caption;
        void (Tdefcamtype::*click)(QObject*);
        int line;
    } buttons[] = {
        {&Tdefcamtype::UserFunctionsBtn, "UserFunctionsBtn", "User Defined Functions...",
         &Tdefcamtype::UserFunctionsBtnClick, 0},
        {&Tdefcamtype::PtzFunctionsBtn, "PtzFunctionsBtn", "Pan/Tilt/Zoom Functions...",
         &Tdefcamtype::PtzFunctionsBtnClick, 1},
        {&Tdefcamtype::LoadBtn, "LoadBtn", "Load definition...", &Tdefcamtype::LoadBtnClick, 3},
        {&Tdefcamtype::SaveBtn, "SaveBtn", "Save definition...", &Tdefcamtype::SaveBtnClick, 4},
        {&Tdefcamtype::CloseBtn, "CloseBtn", "Close", &Tdefcamtype::CloseBtnClick, kLines - 1},
    };
    for (const auto& b : buttons) {
        auto* button = Named(new TButton(this, b.caption), b.name);
        button->setGeometry(kButtonX, LineY(b.line), kButtonWidth, 25);
        button->OnClick = [this, click = b.click](QObject* s) { (this->*click)(s); };
        this->*b.button = button;
    }
    // Close is the dialog's cancel button, so it goes through ConfirmClose like a click.
    CloseBtn->SetCancel(true);
    // Closing the window any other way asks the same question through FormCloseQuery.
    OnCloseQuery = [this](QObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    // Width is 554 + 170 + 8 = 732, and height is LineY(17) + 8 = 450 + 8 = 458.
    resize(kButtonX + kButtonWidth + 8, LineY(kLines) + 8);
}

int Tdefcamtype::Execute()
{
    // Only the flag is reset; the controls and working_ keep what the last run left.
    modified_ = false;
    return ShowModal();
}

void Tdefcamtype::controlChanged() { modified_ = true; }

void Tdefcamtype::showRecord(const CameraTypeRecord& record)
{
    // filling_ lets the spin's handler tell these programmatic changes from the user's.
    ++filling_;
    for (const auto& row : kTextRows)
        (this->*row.control)->SetText(record.Text(row.field));
    for (const auto& row : kFlagRows)
        (this->*row.control)->SetChecked(record.Flag(row.field));
    const int16_t channels = record.ChannelCount();
    // A stored count outside 1..64 is shown clamped. For example, 100 shows as 64, but
    // keepChannels_ keeps 100 in the record until the spin is edited.
    keepChannels_ = channels < kMinChannels || channels > kMaxChannels;
    ChannelsSpin->SetValue(std::clamp<int>(channels, kMinChannels, kMaxChannels));
    const int32_t protocol = record.MotionProtocol();
    const int lastProtocol = int(kProtocols.size()) - 1;
    // The same applies to the protocol: a stored 7 shows the last item, index 4.
    keepProtocol_ = protocol < 0 || protocol > lastProtocol;
    ProtocolCombo->SetItemIndex(std::clamp<int32_t>(protocol, 0, lastProtocol));
    --filling_;
}

CameraTypeRecord Tdefcamtype::RecordFromControls() const
{
    // Starting from working_ keeps the fields that have no control here, such as the user
    // functions, as they are.
    CameraTypeRecord record = working_;
    for (const auto& row : kTextRows)
        record.SetText(row.field, (this->*row.control)->Text());
    // A flag byte other than 0 and 1 stays as loaded while its box shows it.
    for (const auto& row : kFlagRows)
        if (record.Flag(row.field) != (this->*row.control)->Checked())
            record.SetFlag(row.field, (this->*row.control)->Checked());
    // Skipped while an out-of-range loaded value is untouched, so a save does not replace it with
    // the clamped one.
    if (!keepChannels_)
        record.SetChannelCount(static_cast<int16_t>(ChannelsSpin->Value()));
    if (!keepProtocol_)
        record.SetMotionProtocol(ProtocolCombo->ItemIndex());
    return record;
}

void Tdefcamtype::LoadBtnClick(QObject*)
{
    FileDialogRequest request;
    request.filter = kFilter;
    request.initialDir = ProgramFolder();
    std::string path;
    if (!OpenFileDialog(request, path))
        return;
    CameraTypeRecord record;
    try {
        record = ReadCameraTypeFile(path);
    } catch (const CameraTypeFileError&) {
        // The dialog and the working record stay as they were.
        MessageDlg(LoadResString(msg::FileReadError), TMsgDlgType::mtError, mbOK);
        return;
    }
    // working_ is replaced whole, so the user functions and the PTZ settings also come from the
    // file.
    working_ = record;
    showRecord(working_);
    modified_ = false;
}

bool Tdefcamtype::SaveDefinition()
{
    std::vector<StoredTextField> fields;
    for (const auto& row : kTextRows)
        fields.push_back({this->*row.control, row.caption});
    // A text that does not fit its stored size stops the save before working_ or any file is
    // touched.
    if (!StoredTextsFit(fields))
        return false;
    // working_ takes the controls' values even if the file dialog is cancelled or the write fails
    // afterwards.
    working_ = RecordFromControls();
    // The suggested file name comes from the type name, and an empty result is refused.
    const std::string fileName = CameraTypeFileName(working_.Name());
    if (fileName.empty()) {
        ShowMessage(LoadResString(msg::EnterCameraTypeName));
        return false;
    }
    FileDialogRequest request;
    request.filter = kFilter;
    request.initialDir = ProgramFolder();
    request.fileName = fileName;
    request.defaultExt = "CDF";
    std::string path;
    if (!SaveFileDialog(request, path))
        return false;
    try {
        WriteCameraTypeFile(path, working_);
    } catch (const FileError& e) {
        // A write error shows its message, and modified_ stays set.
        MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
        return false;
    }
    modified_ = false;
    return true;
}

void Tdefcamtype::SaveBtnClick(QObject*) { SaveDefinition(); }

bool Tdefcamtype::ConfirmClose()
{
    if (!modified_)
        return true;
    // Yes returns the save's result, so a cancelled file dialog or a failed write keeps the dialog
    // open. Cancel, or dismissing the box, also keeps it open.
    switch (MessageDlg(LoadResString(msg::DataNotSavedSaveNow), TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel)) {
    case mrYes:
        return SaveDefinition(); // a save that did not happen keeps the changes on screen
    case mrNo:
        return true;
    default:
        return false;
    }
}

void Tdefcamtype::CloseBtnClick(QObject*)
{
    if (ConfirmClose())
        SetModalResult(mrCancel);
}

void Tdefcamtype::FormCloseQuery(QObject*, bool& canClose) { canClose = ConfirmClose(); }

void Tdefcamtype::UserFunctionsBtnClick(QObject*)
{
    UserFunctionTable functions = working_.Functions();
    // A cancelled editor or an unchanged table leaves working_ and modified_ as they were.
    if (!FormRegistry::Instance().Get<Textraedit>().Execute(functions) || functions == working_.Functions())
        return;
    working_.SetFunctions(functions);
    modified_ = true;
}

void Tdefcamtype::PtzFunctionsBtnClick(QObject*)
{
    const CameraTypeRecord before = working_;
    // Tptz edits working_ in place. The copy taken before lets modified_ be set only on a real
    // change.
    if (FormRegistry::Instance().Get<Tptz>().Execute(working_) && !(working_ == before))
        modified_ = true;
}

} // namespace orv
