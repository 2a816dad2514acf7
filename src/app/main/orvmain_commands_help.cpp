// The Help menu. Its commands that reach outside the program (the user
// manual, the version check, the mailing list, a second window) come with
// the launcher thread; the lines marked "help:" are where they go.
#include "app/dialogs/aboutbox.h"
#include "app/form_registry.h"
#include "app/main/orvmain.h"

namespace orv {

void Torvmain::Contents1Click(QObject*)
{
    // help: open userman.pdf of the program folder, or say it is not found.
}

void Torvmain::Checkfornewversion1Click(QObject*)
{
    // help: the action check, then the new-version dialog.
}

void Torvmain::JoinMailingList1Click(QObject*)
{
    // help: the action check, then the mailing-list dialog in mode 1.
}

void Torvmain::Leavemailinglist1Click(QObject*)
{
    // help: the action check, then the mailing-list dialog in mode 2.
}

void Torvmain::Sendusacomment1Click(QObject*)
{
    // help: the action check, then the mailing-list dialog in mode 3.
}

void Torvmain::NewRemoteControlWindow1Click(QObject*)
{
    // help: start a second copy of the program.
}

void Torvmain::About1Click(QObject*) { FormRegistry::Instance().Get<TAboutBox>().Execute(); }

} // namespace orv
