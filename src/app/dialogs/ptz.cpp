/*
 * Lays out the camera-type editor's PTZ page and moves a record's command URLs, preset URL and
 * preset count into the controls and back. BuildForm makes one labelled edit row for each
 * kPtzCommands entry, so UrlEdits shares that table's order with Execute. OK closes the page only
 * when every URL text fits.
 */
#include "app/dialogs/ptz.h"

#include "app/dialogs/ok_cancel_buttons.h"
#include "app/dialogs/ptz_commands.h"
#include "app/dialogs/stored_text_check.h"

namespace orv {

using namespace gui;

namespace {

// Each row is kRowHeight tall, and the edits start just right of the kLabelWidth label column.
constexpr int kRowHeight = 26, kLabelWidth = 120, kEditWidth = 360;

TEdit* UrlRow(QWidget* parent, const char* name, const char* caption, int y)
{
    auto* edit = Named(new TEdit(parent), name);
    edit->setMaxLength(255);
    edit->setGeometry(8 + kLabelWidth, y, kEditWidth, 22);
    auto* label = new TLabel(parent, caption);
    label->SetFocusControl(edit);
    label->setGeometry(8, y + 2, kLabelWidth, 20);
    return edit;
}

} // namespace

void Tptz::BuildForm()
{
    setObjectName("ptz");
    SetCaption("Pan/Tilt/Zoom Functions");
    int y = 8;
    // Ten rows from y = 8 put the preset URL row at 8 + 10 * 26 = 268 and the preset count at 294.
    for (size_t i = 0; i < kPtzCommands.size(); ++i, y += kRowHeight)
        UrlEdits[i] = UrlRow(this, kPtzCommands[i].urlName, kPtzCommands[i].urlCaption, y);
    PresetUrlEdit = UrlRow(this, "PresetUrlEdit", "Preset URL :", y);
    y += kRowHeight;
    PresetCountSpin = Named(new TSpinEdit(this, 0, 255, 0), "PresetCountSpin");
    PresetCountSpin->setGeometry(8 + kLabelWidth, y, 70, 22);
    auto* label = new TLabel(this, "Number of Presets");
    label->SetFocusControl(PresetCountSpin);
    label->setGeometry(8, y + 2, kLabelWidth, 20);
    // The extra 8 px separates the buttons from the last row.
    y += kRowHeight + 8;

    // 8 + 120 + 360 = 488, the right edge of the edits, where the buttons align; the form is 496
    // wide.
    const int right = 8 + kLabelWidth + kEditWidth;
    AddOkCancelButtons(this, OKBtn, CancelBtn, right, y);
    // With mrNone, OK does not close the form by itself. The handler sets mrOk only when
    // StoredTextsFit accepts every field, so a text that does not fit keeps the page open.
    OKBtn->ModalResult = mrNone;
    OKBtn->OnClick = [this](QObject*) {
        std::vector<StoredTextField> fields;
        for (size_t i = 0; i < kPtzCommands.size(); ++i)
            fields.push_back({UrlEdits[i], FieldNameOf(kPtzCommands[i].urlCaption)});
        fields.push_back({PresetUrlEdit, "Preset URL"});
        if (StoredTextsFit(fields))
            SetModalResult(mrOk);
    };
    resize(right + 8, y + 33);
}

bool Tptz::Execute(CameraTypeRecord& record)
{
    for (size_t i = 0; i < kPtzCommands.size(); ++i)
        UrlEdits[i]->SetText(record.Text(kPtzCommands[i].url));
    PresetUrlEdit->SetText(record.Text(CameraTypeLayout::PresetUrl));
    PresetCountSpin->SetValue(record.PresetCount());
    if (ShowModal() != mrOk)
        return false;
    for (size_t i = 0; i < kPtzCommands.size(); ++i)
        record.SetText(kPtzCommands[i].url, UrlEdits[i]->Text());
    record.SetText(CameraTypeLayout::PresetUrl, PresetUrlEdit->Text());
    // The spin is limited to 0..255, so the cast to uint8_t keeps the value.
    record.SetPresetCount(static_cast<uint8_t>(PresetCountSpin->Value()));
    return true;
}

} // namespace orv
