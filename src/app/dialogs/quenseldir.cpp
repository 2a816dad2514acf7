/*
 * Runs the folder picker. Execute seeds both the tree and the name box from the given folder, and
 * FolderTreeChange keeps the box in step with the tree. The box's text, without a trailing slash,
 * is the answer. OKBtnClick asks before accepting a folder that is missing; Execute then creates
 * it with one mkdir, shows an error if that fails and leaves the caller's folder untouched.
 */
#include "app/dialogs/quenseldir.h"

#include "app/dialogs/createdirdlg.h"
#include "app/form_registry.h"
#include "platform/files/path_text.h"
#include "remote/messages/messages.h"

#include <QDir>
#include <QFileInfo>

namespace orv {

using namespace gui;

namespace {
// isDir is also false for a plain file of that name, so such a path counts as missing and goes to
// mkdir.
bool FolderExists(const std::string& folder) { return QFileInfo(PathToQString(folder)).isDir(); }
} // namespace

void tquenseldir::BuildForm()
{
    setObjectName("quenseldir");
    SetCaption("Select folder");
    resize(360, 400);
    FolderTree = Named(new TFolderTree(this), "FolderTree");
    FolderTree->setGeometry(8, 8, 344, 300);
    FolderTree->OnChange = [this](QObject* s) { FolderTreeChange(s); };
    FolderNameEdit = Named(new TEdit(this), "FolderNameEdit");
    FolderNameEdit->setGeometry(90, 318, 232, 24);
    auto* label = new TLabel(this, "Folder name");
    label->SetFocusControl(FolderNameEdit);
    label->setGeometry(8, 320, 80, 20);
    NewFolderBtn = Named(new TSpeedButton(this, "+"), "NewFolderBtn");
    NewFolderBtn->SetHint("Create Subfolder");
    NewFolderBtn->setGeometry(326, 318, 26, 24);
    NewFolderBtn->OnClick = [this](QObject* s) { NewFolderBtnClick(s); };
    OKBtn = Named(new TButton(this, "OK"), "OKBtn");
    OKBtn->SetDefault(true);
    OKBtn->setGeometry(196, 364, 75, 25);
    OKBtn->OnClick = [this](QObject* s) { OKBtnClick(s); };
    CancelBtn = Named(new TButton(this, "Cancel"), "CancelBtn");
    CancelBtn->ModalResult = mrCancel;
    CancelBtn->SetCancel(true);
    CancelBtn->setGeometry(277, 364, 75, 25);
}

// The box may have been typed in, so it, not the tree, decides the result.
std::string tquenseldir::ChosenFolder() const { return WithoutTrailingSlash(PathFromQString(FolderNameEdit->text())); }

bool tquenseldir::Execute(std::string& folder)
{
    const std::string start = WithoutTrailingSlash(folder);
    FolderTree->SetFolder(start);
    FolderNameEdit->setText(PathToQString(start)); // also when the tree kept its folder
    if (ShowModal() != mrOk)
        return false;
    const std::string chosen = ChosenFolder();
    // QDir::mkdir makes only the last level, so a folder whose parent is also missing ends here
    // with the error message.
    if (!FolderExists(chosen) && !QDir().mkdir(PathToQString(chosen))) {
        ShowMessage(LoadResString(msg::ErrorCreatingDirectory) + chosen);
        return false;
    }
    folder = chosen;
    return true;
}

void tquenseldir::FolderTreeChange(QObject*) { FolderNameEdit->setText(PathToQString(FolderTree->Folder())); }

void tquenseldir::NewFolderBtnClick(QObject*)
{
    std::string folder = FolderTree->Folder();
    // The create dialog edits folder in place; the tree moves to the new folder only when it
    // reports success.
    if (FormRegistry::Instance().Get<Tcreatedirdlg>().Execute(folder))
        FolderTree->SetFolder(folder);
}

void tquenseldir::OKBtnClick(QObject*)
{
    // Only a missing folder needs the confirmation; an existing one closes the dialog at once with
    // mrOk.
    if (!FolderExists(ChosenFolder())
        && MessageDlg(LoadResString(msg::CreateFolder), TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return; // stays open
    SetModalResult(mrOk);
}

} // namespace orv
