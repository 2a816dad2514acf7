// "Edit Screensaver Webcam List": the cameras of the screensaver list and
// the cameras available; ">" and "<" move the selected names across, ">>"
// and "<<" move them all, the selection staying at the same position.
// Created with the other forms; no command opens it.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"
#include "gui/list_box.h"

#include <string>
#include <vector>

namespace orv {

class Tslistedit : public gui::TForm {
public:
    void BuildForm() override;

    // Edits the two lists; true (with both lists as left) on OK.
    bool Execute(std::vector<std::string>& current, std::vector<std::string>& available);

    void ToAvailableBtnClick(QObject* sender);    // ">"
    void AllToAvailableBtnClick(QObject* sender); // ">>"
    void ToCurrentBtnClick(QObject* sender);      // "<"
    void AllToCurrentBtnClick(QObject* sender);   // "<<"

    gui::TListBox* CurrentList = nullptr;
    gui::TListBox* AvailableList = nullptr;
    gui::TButton* ToAvailableBtn = nullptr;
    gui::TButton* AllToAvailableBtn = nullptr;
    gui::TButton* ToCurrentBtn = nullptr;
    gui::TButton* AllToCurrentBtn = nullptr;
    gui::TButton* OKBtn = nullptr;
    gui::TButton* CancelBtn = nullptr;
};

// Moves the selected lines (all of them when `all`) from one list to the end
// of the other; the source then selects the line now at the first moved
// line's position (the last line when that is past the end).
void MoveListItems(gui::TListBox& from, gui::TListBox& to, bool all);

} // namespace orv
