// The Help menu: the user manual and a second window open on launcher
// threads; the version check, the mailing list and the About box.
#include "app/dialogs/aboutbox.h"
#include "app/dialogs/checknew.h"
#include "app/dialogs/joinmail.h"
#include "app/form_registry.h"
#include "app/launcher/launcher_thread.h"
#include "app/main/orvmain.h"
#include "gui/services.h"
#include "platform/files/join_path.h"
#include "platform/files/path_text.h"
#include "remote/messages/messages.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace orv {

using namespace gui;

void Torvmain::Contents1Click(QObject*)
{
    const std::string file = JoinPath(programFolder_, "userman.pdf");
    if (!QFileInfo::exists(PathToQString(file))) {
        ShowMessage(file + " - " + LoadResString(msg::FileNotFound));
        return;
    }
    tddestdthread::Start(file, &Torvmain::ShellOpen);
}

void Torvmain::Checkfornewversion1Click(QObject*)
{
    ConfirmActionPassword();
    auto& dialog = FormRegistry::Instance().Get<Tchecknew>();
    if (dialog.Checking()) {
        // The check already runs (its wait lets the menu through): the
        // dialog it fills is brought forward.
        dialog.raise();
        return;
    }
    dialog.CheckForNewVersion = [this](std::string& text) { return CheckForNewVersion(text); };
    dialog.Execute(LoadResString(msg::VersionTag));
}

void Torvmain::JoinMailingList1Click(QObject*)
{
    ConfirmActionPassword();
    FormRegistry::Instance().Get<Tjoinmail>().Execute(Tjoinmail::JoinList);
}

void Torvmain::Leavemailinglist1Click(QObject*)
{
    ConfirmActionPassword();
    FormRegistry::Instance().Get<Tjoinmail>().Execute(Tjoinmail::LeaveList);
}

void Torvmain::Sendusacomment1Click(QObject*)
{
    ConfirmActionPassword();
    FormRegistry::Instance().Get<Tjoinmail>().Execute(Tjoinmail::JustComment);
}

void Torvmain::About1Click(QObject*) { FormRegistry::Instance().Get<TAboutBox>().Execute(); }

void Torvmain::NewRemoteControlWindow1Click(QObject*)
{
    tddestdthread::Start(QCoreApplication::applicationFilePath().toStdString(), &Torvmain::StartProgramCopy);
}

} // namespace orv
