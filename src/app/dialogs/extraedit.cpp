/*
 * Builds a grid of kRows function rows, each with a numbered enabled box, name, URL and hint
 * edits, and a browse box, under column headings. Execute copies table entries 1..kRows into rows
 * 0..kRows-1, runs the dialog modally and, on OK, writes every row back through SetEntry. OK
 * closes the dialog only once every text fits its stored size.
 */
#include "app/dialogs/extraedit.h"

#include "app/dialogs/ok_cancel_buttons.h"
#include "app/dialogs/stored_text_check.h"

#include <string>

namespace orv {

using namespace gui;

namespace {

// Columns: x and width; the check box's column carries the row number.
constexpr int kEnabledX = 8, kEnabledWidth = 40;
constexpr int kNameX = 50, kNameWidth = 140;
constexpr int kUrlX = 194, kUrlWidth = 220;
constexpr int kHintX = 418, kHintWidth = 160;
constexpr int kBrowseX = 590, kBrowseWidth = 60;
// Row i's top is 28 + i * 25, below the headings at y 8; for example, row 16 (i = 15) starts at
// 403.
constexpr int kTop = 28, kRowHeight = 25;

TEdit* RowEdit(QWidget* parent, const std::string& name, int x, int width, int y)
{
    auto* edit = new TEdit(parent);
    edit->setObjectName(QString::fromStdString(name));
    edit->setMaxLength(255);
    edit->setGeometry(x, y, width, 22);
    return edit;
}

} // namespace

void Textraedit::BuildForm()
{
    setObjectName("extraedit");
    SetCaption("Extra Function Editor");
    const struct {
        const char* caption;
        int x, width;
    } headings[] = {{"Name", kNameX, kNameWidth}, {"URL", kUrlX, kUrlWidth}, {"Hint", kHintX, kHintWidth},
                    {"Browse to", kBrowseX, kBrowseWidth}};
    for (const auto& h : headings)
        (new TLabel(this, h.caption))->setGeometry(h.x, 8, h.width, 18);

    for (int i = 0; i < kRows; ++i) {
        // Object names and captions are 1-based to match the table's entry numbers.
        const std::string n = std::to_string(i + 1);
        const int y = kTop + i * kRowHeight;
        EnabledChecks[i] = new TCheckBox(this, n);
        EnabledChecks[i]->setObjectName(QString::fromStdString("EnabledCheck" + n));
        EnabledChecks[i]->setGeometry(kEnabledX, y, kEnabledWidth, 22);
        NameEdits[i] = RowEdit(this, "NameEdit" + n, kNameX, kNameWidth, y);
        UrlEdits[i] = RowEdit(this, "UrlEdit" + n, kUrlX, kUrlWidth, y);
        HintEdits[i] = RowEdit(this, "HintEdit" + n, kHintX, kHintWidth, y);
        BrowseChecks[i] = new TCheckBox(this);
        BrowseChecks[i]->setObjectName(QString::fromStdString("BrowseCheck" + n));
        // The browse box is indented 20 pixels within its 60-pixel column, at x 610.
        BrowseChecks[i]->setGeometry(kBrowseX + 20, y, kBrowseWidth - 20, 22);
    }

    // Buttons go 8 pixels below the last row: 28 + 16 * 25 + 8 = 436 when kRows is 16.
    const int y = kTop + kRows * kRowHeight + 8;
    const int right = kBrowseX + kBrowseWidth;
    AddOkCancelButtons(this, OKBtn, CancelBtn, right, y);
    // OK gets no modal result of its own, so the dialog closes with OK only through the handler
    // below.
    OKBtn->ModalResult = mrNone;
    OKBtn->OnClick = [this](QObject*) {
        std::vector<StoredTextField> fields;
        for (int i = 0; i < kRows; ++i) {
            // Names such as "URL 3" say which row holds the text that does not fit.
            const std::string n = " " + std::to_string(i + 1);
            fields.push_back({NameEdits[i], "Name" + n});
            fields.push_back({UrlEdits[i], "URL" + n});
            fields.push_back({HintEdits[i], "Hint" + n});
        }
        if (StoredTextsFit(fields))
            SetModalResult(mrOk);
    };
    resize(right + 8, y + 33);
}

bool Textraedit::Execute(UserFunctionTable& table)
{
    for (int i = 0; i < kRows; ++i) {
        // Table entries are numbered from 1, and row i holds entry i + 1.
        const UserFunction f = table.Entry(i + 1);
        EnabledChecks[i]->SetChecked(f.enabled);
        NameEdits[i]->SetText(f.name);
        UrlEdits[i]->SetText(f.url);
        HintEdits[i]->SetText(f.hint);
        BrowseChecks[i]->SetChecked(f.browse);
    }
    if (ShowModal() != mrOk)
        return false;
    // Every row is written back, including rows the user did not touch.
    for (int i = 0; i < kRows; ++i)
        table.SetEntry(i + 1, {EnabledChecks[i]->Checked(), NameEdits[i]->Text(), HintEdits[i]->Text(),
                               BrowseChecks[i]->Checked(), UrlEdits[i]->Text()});
    return true;
}

} // namespace orv
