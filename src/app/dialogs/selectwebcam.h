// "Select Webcam": finds cameras of a camera list by a text that either of
// their two addresses contains (without regard to case) and lets the user
// pick some. Created with the other forms; no command opens it.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"
#include "gui/list_box.h"

#include <string>
#include <vector>

namespace orv {

// One camera of the list: its name and its two addresses.
struct WebcamListEntry {
    std::string name;
    std::string firstUrl;
    std::string secondUrl;
};

class Tselectwebcam : public gui::TForm {
public:
    void BuildForm() override;

    // True on OK (or a double click) with the positions in `entries` of the
    // cameras selected.
    bool Execute(const std::vector<WebcamListEntry>& entries, std::vector<int>& chosen);

    void FindBtnClick(QObject* sender);
    void SelectAllBtnClick(QObject* sender);
    void FoundListDblClick(QObject* sender);

    gui::TEdit* FindEdit = nullptr;
    gui::TButton* FindBtn = nullptr;
    gui::TListBox* FoundList = nullptr;
    gui::TButton* SelectAllBtn = nullptr;
    gui::TButton* OKBtn = nullptr;
    gui::TButton* CancelBtn = nullptr;

private:
    std::vector<WebcamListEntry> entries_;
    std::vector<int> found_; // positions in entries_ of the lines of FoundList
};

// Positions of the entries whose first or second address contains the text,
// compared without regard to case.
std::vector<int> FindWebcams(const std::vector<WebcamListEntry>& entries, const std::string& text);

} // namespace orv
