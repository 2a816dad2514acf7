#include "app/dialogs/ptzctl.h"

#include "app/dialogs/ptz_commands.h"
#include "gui/theme_icon.h"
#include "platform/text/latin1_case.h"

#include <Qt>

namespace orv {

using namespace gui;

namespace {

// The buttons' faces, in the order of kPtzCommands: a theme icon, else the
// text.
struct Face {
    const char* icon;
    const char* text;
};
constexpr std::array<Face, 10> kFaces = {{
    {"go-previous", "<"},
    {"go-next", ">"},
    {"go-up", "^"},
    {"go-down", "v"},
    {"go-home", "Home"},
    {"zoom-in", "+"},
    {"zoom-out", "-"},
    {nullptr, "Near"},
    {nullptr, "Far"},
    {nullptr, "Auto"},
}};

// Where each button sits on a 3 x 3 pad and the row of zoom and focus
// buttons below it (column, row).
constexpr std::array<QPoint, 10> kCells = {{
    {0, 1}, {2, 1}, {1, 0}, {1, 2}, {1, 1}, {0, 3}, {1, 3}, {0, 4}, {1, 4}, {2, 4},
}};
constexpr int kCell = 40, kGap = 4, kPad = 8;

// The arrow keys and the button (index into kPtzCommands) each stands for.
constexpr std::array<std::pair<int, size_t>, 4> kArrowKeys = {{
    {Qt::Key_Left, 0}, {Qt::Key_Right, 1}, {Qt::Key_Up, 2}, {Qt::Key_Down, 3},
}};

} // namespace

void Tptzctl::BuildForm()
{
    setObjectName("ptzctl");
    SetCaption("Pan/Tilt/Zoom");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    for (size_t i = 0; i < kPtzCommands.size(); ++i) {
        auto* b = new TSpeedButton(this);
        b->setObjectName(QLatin1String(kPtzCommands[i].name));
        b->SetHint(kPtzCommands[i].hint);
        const QIcon icon = kFaces[i].icon ? ThemeIcon(kFaces[i].icon) : QIcon();
        if (icon.isNull())
            b->SetCaption(kFaces[i].text);
        else
            b->setIcon(icon);
        b->setGeometry(kPad + kCells[i].x() * (kCell + kGap), kPad + kCells[i].y() * (kCell + kGap), kCell, kCell);
        b->OnClick = [this, i](QObject*) { PtzButtonClick(i); };
        PtzButtons[i] = b;
    }
    const int padWidth = 3 * kCell + 2 * kGap;
    const int listX = kPad + padWidth + 2 * kGap;
    PresetList = Named(new TListBox(this), "PresetList");
    PresetList->setGeometry(listX, kPad, 80, 4 * (kCell + kGap) - kGap);
    GotoPreset = Named(new TButton(this, "Goto Preset"), "GotoPreset");
    GotoPreset->setGeometry(listX, kPad + 4 * (kCell + kGap), 80, kCell);
    GotoPreset->OnClick = [this](QObject* s) { GotoPresetClick(s); };
    KeyPreview = true;
    OnKeyDown = [this](QObject* s, int& key, TShiftState shift) { FormKeyDown(s, key, shift); };
    OnShow = [this](QObject*) { Setup(); };
    OnClose = [this](QObject* s, TCloseAction& action) { FormClose(s, action); };
    resize(listX + 80 + kPad, kPad + 5 * (kCell + kGap) - kGap + kPad);
    Setup();
}

void Tptzctl::Setup()
{
    for (TSpeedButton* b : PtzButtons)
        b->setEnabled(false);
    PresetList->Clear();
    typeIndex_ = -1;
    typeName_.clear();
    const std::optional<std::string> type = CurrentCameraType ? CurrentCameraType() : std::nullopt;
    const CameraTypeList* types = CameraTypes ? CameraTypes() : nullptr;
    if (!type || !types)
        return; // no camera: nothing to drive
    typeName_ = Latin1LowerCase(*type);
    typeIndex_ = types->Find(typeName_);
    if (typeIndex_ < 0)
        return;
    const CameraTypeRecord& record = types->At(size_t(typeIndex_));
    for (size_t i = 0; i < kPtzCommands.size(); ++i)
        PtzButtons[i]->setEnabled(!record.Text(kPtzCommands[i].url).empty());
    const int presets = record.PresetCount();
    for (int n = 1; n <= presets; ++n)
        PresetList->AddItem(std::to_string(n));
    if (presets > 0)
        PresetList->SetItemIndex(0);
}

void Tptzctl::PtzButtonClick(size_t index)
{
    if (SendPtzCommand && index < kPtzCommands.size())
        SendPtzCommand(kPtzCommands[index].code);
}

void Tptzctl::GotoPresetClick(QObject*)
{
    // With no preset listed the position is -1: preset 0 goes out, and the
    // host answers it.
    if (SendPtzPreset)
        SendPtzPreset(PresetList->ItemIndex() + 1);
}

void Tptzctl::FormKeyDown(QObject*, int& key, TShiftState)
{
    // An arrow acts as its button: a button that is off sends nothing. The
    // key goes on to the focused control (the preset list still moves).
    for (const auto& [arrow, index] : kArrowKeys)
        if (key == arrow) {
            PtzButtons[index]->Click();
            return;
        }
}

void Tptzctl::FormClose(QObject*, TCloseAction&)
{
    if (OnPanelClosed)
        OnPanelClosed();
}

} // namespace orv
