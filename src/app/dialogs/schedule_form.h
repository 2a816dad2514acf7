// What the three schedule editors share: the week grid with its letter
// buttons (each sets every selected cell to its letter), and for the two
// editors that keep files, the schedule name with "Load schedule...",
// "Save schedule..." and "Delete schedule".
#pragma once

#include "app/dialogs/schedule_grid.h"
#include "gui/controls.h"
#include "gui/form.h"
#include "remote/schedules/schedule_record.h"

#include <map>
#include <string>
#include <vector>

namespace orv {

// A letter button: its caption, the text it puts in the cells, its object name.
struct ScheduleLetter {
    const char* caption;
    const char* letter;
    const char* name;
};

class ScheduleGridForm : public gui::TForm {
public:
    // Writes the headings and, unless the form keeps its cells, blanks them.
    void FormShow(QObject* sender);
    void LetterButtonClick(QObject* sender);

    TScheduleGrid* StringGrid1 = nullptr;
    std::vector<gui::TButton*> LetterButtons;

protected:
    enum class OnShowing { BlankCells, KeepCells };
    explicit ScheduleGridForm(OnShowing showing) : showing_(showing) {}

    // The caption and the grid at the top of the form.
    void buildGrid(const char* objectName, const std::string& caption);
    // A letter button at (x, y), width w.
    gui::TButton* addLetterButton(const ScheduleLetter& letter, int x, int y, int w);

private:
    OnShowing showing_;
    std::map<const QObject*, std::string> letters_;
};

// The files of one kind of schedule.
struct ScheduleFileKind {
    const char* nameCaption; // the name box's label
    const char* filter;      // "Schedules|*.sch"
    const char* defaultExt;  // "sch"
    const char* defaultFile; // proposed when no file was loaded
};

class ScheduleFileForm : public ScheduleGridForm {
public:
    // Shows the editor modally.
    void Execute();

    void LoadBtnClick(QObject* sender);
    void SaveBtnClick(QObject* sender);
    void DeleteBtnClick(QObject* sender);

    // The last file loaded and the last file saved ("" for none).
    const std::string& LoadedFile() const { return loadedFile_; }
    const std::string& SavedFile() const { return savedFile_; }

    gui::TLabel* NameLabel = nullptr;
    gui::TEdit* NameEdit = nullptr;
    gui::TButton* LoadBtn = nullptr;
    gui::TButton* SaveBtn = nullptr;
    gui::TButton* DeleteBtn = nullptr;

protected:
    explicit ScheduleFileForm(const ScheduleFileKind& kind)
        : ScheduleGridForm(OnShowing::BlankCells), kind_(kind)
    {
    }
    // The name box and the three file buttons from y down; the form's size.
    void buildFileControls(int y);

private:
    gui::FileDialogRequest fileDialog() const;

    ScheduleFileKind kind_;
    // The last record loaded (zero before): bytes the editor does not show,
    // such as those past the name's length, are written back as they were.
    ScheduleRecord record_;
    std::string loadedFile_, savedFile_;
};

} // namespace orv
