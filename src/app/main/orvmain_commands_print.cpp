// The printing commands of the File menu. Each runs its password check and
// its own test here; the picture printer, the page-setup and print-status
// dialogs carry them out (the lines marked "printer:" are where they go).
#include "app/main/orvmain.h"
#include "remote/messages/messages.h"

namespace orv {

using namespace gui;

void Torvmain::Print2Click(QObject*)
{
    beginCommand();
    ConfirmActionPassword();
    if (!currentPicture_ || currentPicture_->Empty()) {
        ShowMessage(LoadResString(msg::NothingOnDisplay));
        return;
    }
    // printer: print the current picture at the screen's colour depth.
}

void Torvmain::Printselectedpictures1Click(QObject*)
{
    beginCommand();
    ConfirmActionPassword();
    // The recordings grid keeps no selection to print.
    MessageDlg(LoadResString(msg::NoPicturesToPrint), TMsgDlgType::mtWarning, mbOK);
}

void Torvmain::PageSetup1Click(QObject*)
{
    beginCommand();
    ConfirmActionPassword();
    // printer: the page-setup dialog on EXTRA1's print rows and columns; on OK they go to the printer.
}

void Torvmain::PrinterSetup1Click(QObject*)
{
    beginCommand();
    ConfirmActionPassword();
    // printer: the system's printer-setup dialog.
}

void Torvmain::PrintStatus1Click(QObject*)
{
    beginCommand();
    ConfirmActionPassword();
    // printer: the print-status dialog on the printer.
}

void Torvmain::Sendcurrentpagetoprinter1Click(QObject*)
{
    beginCommand();
    ConfirmActionPassword();
    // printer: send the page being filled.
}

void Torvmain::CancelPrinting1Click(QObject*)
{
    beginCommand();
    ConfirmActionPassword();
    // printer: cancel the document.
}

} // namespace orv
