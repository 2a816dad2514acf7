/*
 * Builds and runs the shared schedule editors. ScheduleGridForm creates the grid and the letter
 * buttons, mapping each button to its letter so that one click handler can fill the selection.
 * ScheduleFileForm adds the name box and the three file buttons around a kept ScheduleRecord.
 * Loading replaces that record, the grid and the paths only after the file has been read without
 * error. Saving copies the record, puts the name and the grid's cells into the copy and writes it.
 * Delete removes the last saved file, or else the last loaded one.
 */
#include "app/dialogs/schedule_form.h"

#include "app/dialogs/stored_text_check.h"
#include "platform/files/path_text.h"
#include "platform/program_folder.h"
#include "remote/messages/messages.h"

#include <QFile>

namespace orv {

using namespace gui;

namespace {
constexpr int kMargin = 8;
constexpr int kButtonHeight = 25;
} // namespace

// ----- the grid and its letters

void ScheduleGridForm::buildGrid(const char* objectName, const std::string& caption)
{
    setObjectName(objectName);
    SetCaption(caption);
    StringGrid1 = new TScheduleGrid(this);
    StringGrid1->move(kMargin, kMargin);
    // Set here so that every showing of the form writes the headings into the grid created above.
    OnShow = [this](QObject* s) { FormShow(s); };
}

TButton* ScheduleGridForm::addLetterButton(const ScheduleLetter& letter, int x, int y, int w)
{
    auto* b = Named(new TButton(this, letter.caption), letter.name);
    b->setGeometry(x, y, w, kButtonHeight);
    b->OnClick = [this](QObject* s) { LetterButtonClick(s); };
    // Keyed by the button itself, so LetterButtonClick can look up its sender; a sender that is
    // not in the map does nothing.
    letters_[b] = letter.letter;
    LetterButtons.push_back(b);
    return b;
}

void ScheduleGridForm::FormShow(QObject*)
{
    StringGrid1->WriteHeadings();
    // File forms pass BlankCells, so each showing starts from blank cells; KeepCells forms show
    // the grid as it was left.
    if (showing_ == OnShowing::BlankCells)
        StringGrid1->BlankCells();
}

void ScheduleGridForm::LetterButtonClick(QObject* sender)
{
    const auto found = letters_.find(sender);
    if (found != letters_.end())
        StringGrid1->FillSelection(found->second);
}

// ----- files

void ScheduleFileForm::buildFileControls(int y)
{
    NameEdit = Named(new TEdit(this), "NameEdit");
    NameLabel = Named(new TLabel(this, kind_.nameCaption), "NameLabel");
    NameLabel->SetFocusControl(NameEdit);
    NameLabel->setGeometry(kMargin, y + 4, 130, 18);
    NameEdit->setGeometry(kMargin + 134, y, 300, 24);
    y += 34;
    LoadBtn = Named(new TButton(this, "Load schedule..."), "LoadBtn");
    LoadBtn->setGeometry(kMargin, y, 120, kButtonHeight);
    LoadBtn->OnClick = [this](QObject* s) { LoadBtnClick(s); };
    SaveBtn = Named(new TButton(this, "Save schedule..."), "SaveBtn");
    SaveBtn->setGeometry(kMargin + 128, y, 120, kButtonHeight);
    SaveBtn->OnClick = [this](QObject* s) { SaveBtnClick(s); };
    DeleteBtn = Named(new TButton(this, "Delete schedule"), "DeleteBtn");
    DeleteBtn->setGeometry(kMargin + 256, y, 120, kButtonHeight);
    DeleteBtn->OnClick = [this](QObject* s) { DeleteBtnClick(s); };
    // Enabled only after a load or save, when there is a path to delete.
    DeleteBtn->setEnabled(false);
    // The width is the grid plus a margin on each side; the height ends one margin below the row
    // of file buttons.
    resize(StringGrid1->width() + 2 * kMargin, y + kButtonHeight + kMargin);
}

void ScheduleFileForm::Execute() { ShowModal(); }

FileDialogRequest ScheduleFileForm::fileDialog() const
{
    FileDialogRequest request;
    request.filter = kind_.filter;
    request.defaultExt = kind_.defaultExt;
    request.initialDir = ProgramFolder();
    return request;
}

void ScheduleFileForm::LoadBtnClick(QObject*)
{
    std::string path;
    if (!OpenFileDialog(fileDialog(), path))
        return;
    ScheduleRecord loaded;
    try {
        // Loaded into a local first, so a ScheduleFileError leaves record_, the grid, the name and
        // loadedFile_ as they were.
        loaded = LoadScheduleFile(path);
    } catch (const ScheduleFileError& e) {
        MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
        return;
    }
    record_ = loaded;
    loadedFile_ = path;
    NameEdit->SetText(record_.Name());
    StringGrid1->ShowRecord(record_);
    DeleteBtn->setEnabled(true);
}

void ScheduleFileForm::SaveBtnClick(QObject*)
{
    if (NameEdit->Text().empty()) {
        ShowMessage(LoadResString(msg::EnterScheduleName));
        return;
    }
    // Stops when StoredTextsFit rejects the name box; the field is named from the label's caption.
    if (!StoredTextsFit({{NameEdit, FieldNameOf(kind_.nameCaption)}}))
        return;
    FileDialogRequest request = fileDialog();
    // Proposes the file loaded last, otherwise the kind's default file such as "schedule.sch"; the
    // last saved file is not proposed.
    request.fileName = loadedFile_.empty() ? kind_.defaultFile : loadedFile_;
    std::string path;
    if (!SaveFileDialog(request, path))
        return;
    // Works on a copy, so saving never changes record_, while bytes the grid does not show still
    // come from the loaded record.
    ScheduleRecord record = record_;
    record.SetName(NameEdit->Text()); // cut to 255 characters
    StringGrid1->StoreCells(record);
    try {
        SaveScheduleFile(path, record);
    } catch (const ScheduleFileError& e) {
        MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
        return;
    }
    // The saved file becomes the one Delete removes first.
    savedFile_ = path;
    DeleteBtn->setEnabled(true);
}

void ScheduleFileForm::DeleteBtnClick(QObject*)
{
    const std::string& path = !savedFile_.empty() ? savedFile_ : loadedFile_;
    if (path.empty()) {
        ShowMessage(LoadResString(msg::LoadFileToDelete));
        return;
    }
    const std::string question = LoadResString(msg::ConfirmDeleteFile) + NameEdit->Text() + "\"";
    // Any answer but Yes, Cancel included, leaves the file in place.
    if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel) != mrYes)
        return;
    // A failed removal only shows a message; the paths and the Delete button stay as they were.
    if (!QFile::remove(PathToQString(path)))
        ShowMessage(LoadResString(msg::ProblemDeletingFile));
}

} // namespace orv
