/*
 * Shows the version-check dialog and runs the check synchronously inside Execute. The dialog opens
 * with Close disabled and the download button hidden. The CheckForNewVersion callback then
 * supplies the verdict and the text of the newer version, and Label1 reports a newer version, the
 * latest version or a problem. Close hides and closes the form; the download button hands the
 * download page address to the shell service.
 */
#include "app/dialogs/checknew.h"

#include "remote/messages/messages.h"

#include <stdexcept>

namespace orv {

using namespace gui;

void Tchecknew::BuildForm()
{
    setObjectName("checknew");
    SetCaption("Orvalen  Remote Control - New Version Check");
    resize(440, 150);
    Label1 = Named(new TLabel(this), "Label1");
    Label1->ShowAccelChar = false;
    Label1->setGeometry(16, 16, 408, 20);
    Label2 = Named(new TLabel(this), "Label2");
    Label2->ShowAccelChar = false;
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setGeometry(16, 44, 408, 52);
    DownloadBtn = Named(new TButton(this, "Download Page..."), "DownloadBtn");
    DownloadBtn->setGeometry(216, 110, 110, 25);
    DownloadBtn->OnClick = [this](QObject* s) { DownloadBtnClick(s); };
    CloseBtn = Named(new TButton(this, "Close"), "CloseBtn");
    CloseBtn->SetDefault(true);
    CloseBtn->setGeometry(336, 110, 88, 25);
    CloseBtn->OnClick = [this](QObject* s) { CloseBtnClick(s); };
}

void Tchecknew::Execute(const std::string& tag)
{
    tag_ = tag;
    Label1->SetCaption(LoadResString(msg::CheckingForNewerVersion));
    Label2->SetCaption("");
    // Close stays disabled until the callback returns or throws, so the dialog cannot be dismissed
    // while the check runs.
    CloseBtn->setEnabled(false);
    DownloadBtn->setVisible(false);
    show();
    raise();
    // checking_ brackets only the callback, so Checking() is true just while CheckForNewVersion
    // runs.
    checking_ = true;
    std::string text;
    try {
        // A missing callback is thrown as an error so it ends in the same catch branch as a failed
        // check.
        if (!CheckForNewVersion)
            throw std::logic_error("no version check");
        if (CheckForNewVersion(text)) {
            Label1->SetCaption(LoadResString(msg::NewerVersionAvailable));
            Label2->SetCaption(text);
            DownloadBtn->setVisible(true);
        } else {
            Label1->SetCaption(LoadResString(msg::LatestVersionInstalled));
        }
    } catch (...) {
        // Whatever went wrong, the user is told to try later.
        Label1->SetCaption(LoadResString(msg::ProblemGettingVersionInfo));
    }
    // Reached on every path, because the catch swallows all exceptions; Close is always enabled
    // again.
    checking_ = false;
    CloseBtn->setEnabled(true);
}

void Tchecknew::CloseBtnClick(QObject*)
{
    hide();
    close();
}

void Tchecknew::DownloadBtnClick(QObject*) { Services().shellOpen(LoadResString(msg::DownloadPageAddress)); }

} // namespace orv
