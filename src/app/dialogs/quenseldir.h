// "Select folder": a folder tree and a "Folder name" box that follows it
// (and may be typed in); a button beside the box creates a subfolder of the
// folder shown. OK with a folder that does not exist asks to create it.
#pragma once

#include "gui/controls.h"
#include "gui/folder_tree.h"
#include "gui/form.h"

#include <string>

namespace orv {

class tquenseldir : public gui::TForm {
public:
    void BuildForm() override;

    // Starts at the folder; true with folder := the chosen folder (created
    // when it did not exist). False when cancelled, or when the chosen
    // folder cannot be created (the error is shown; folder unchanged).
    bool Execute(std::string& folder);

    // The folder the user has chosen (the "Folder name" box).
    std::string ChosenFolder() const;

    void FolderTreeChange(QObject* sender);
    void NewFolderBtnClick(QObject* sender);
    void OKBtnClick(QObject* sender);

    gui::TFolderTree* FolderTree = nullptr;
    gui::TEdit* FolderNameEdit = nullptr;
    gui::TSpeedButton* NewFolderBtn = nullptr;
    gui::TButton* OKBtn = nullptr;
    gui::TButton* CancelBtn = nullptr;
};

} // namespace orv
