/*
 * Prompts for a name and creates that subfolder under a given folder. Execute stores the parent in
 * folder_, clears created_ and runs modally. OKBtnClick joins the name onto folder_, creates the
 * directory and, only on success, stores the full path in created_ and closes with mrOk. Execute
 * then copies created_ into the caller's folder.
 */
#include "app/dialogs/createdirdlg.h"

#include "platform/files/join_path.h"
#include "platform/files/path_text.h"
#include "remote/messages/messages.h"

#include <QDir>

namespace orv {

using namespace gui;

void Tcreatedirdlg::BuildForm()
{
    setObjectName("createdirdlg");
    SetCaption("Create Subfolder");
    resize(380, 120);
    FolderLabel = Named(new TLabel(this), "FolderLabel");
    FolderLabel->setGeometry(12, 10, 356, 20);
    NameEdit = Named(new TEdit(this), "NameEdit");
    NameEdit->setGeometry(120, 40, 248, 24);
    auto* nameLabel = new TLabel(this, "Subfolder name:");
    nameLabel->SetFocusControl(NameEdit);
    nameLabel->setGeometry(12, 42, 104, 20);
    OKBtn = Named(new TButton(this, "OK"), "OKBtn");
    OKBtn->SetDefault(true);
    OKBtn->setGeometry(212, 84, 75, 25);
    OKBtn->OnClick = [this](QObject* s) { OKBtnClick(s); };
    CancelBtn = Named(new TButton(this, "Cancel"), "CancelBtn");
    CancelBtn->ModalResult = mrCancel;
    CancelBtn->SetCancel(true);
    CancelBtn->setGeometry(293, 84, 75, 25);
}

bool Tcreatedirdlg::Execute(std::string& folder)
{
    folder_ = folder;
    created_.clear();
    FolderLabel->setText("Create subfolder in : " + PathToQString(folder));
    NameEdit->clear();
    NameEdit->setFocus();
    // folder is overwritten only on mrOk, so Cancel or an empty name leaves the caller's string as
    // it was.
    if (ShowModal() != mrOk)
        return false;
    folder = created_;
    return true;
}

void Tcreatedirdlg::OKBtnClick(QObject*)
{
    const std::string name = PathFromQString(NameEdit->text());
    // An empty name ends the dialog as a cancel, and Execute returns false.
    if (name.empty()) {
        SetModalResult(mrCancel);
        return;
    }
    const std::string path = JoinPath(folder_, name);
    // QDir::mkdir creates only the last component and returns false if it already exists. The full
    // path is shown, and the dialog stays open for another name.
    if (!QDir().mkdir(PathToQString(path))) {
        ShowMessage(LoadResString(msg::ErrorCreatingDirectoryColon) + path);
        return; // stays open
    }
    created_ = path;
    SetModalResult(mrOk);
}

} // namespace orv
