// "Create Subfolder": creates a subfolder of a given folder; a failure is
// shown and the dialog stays open.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"

#include <string>

namespace orv {

class Tcreatedirdlg : public gui::TForm {
public:
    void BuildForm() override;

    // True with folder := the new subfolder; false when cancelled or when
    // OK was pressed with an empty name.
    bool Execute(std::string& folder);

    void OKBtnClick(QObject* sender);

    gui::TLabel* FolderLabel = nullptr;
    gui::TEdit* NameEdit = nullptr;
    gui::TButton* OKBtn = nullptr;
    gui::TButton* CancelBtn = nullptr;

private:
    std::string folder_, created_;
};

} // namespace orv
