// The printing commands of the File menu. Each runs its password check and
// its own test here; the picture printer (made by Init), the page-setup and
// print-status dialogs carry them out. The printer's refusals and the print
// target's failures reach the application's error box.
#include "app/dialogs/pagesetup.h"
#include "app/dialogs/printstatus.h"
#include "app/form_registry.h"
#include "app/main/orvmain.h"
#include "remote/messages/messages.h"

#include <string_view>

namespace orv {

using namespace gui;

namespace {
// Where "Printer Setup..." has no system dialog to open.
constexpr char kPagesGoToPdf[] =
    "No printer is installed on this computer: each printed page is saved as a PDF file, "
    "whose name is asked for when the page is begun.";
} // namespace

void Torvmain::Print2Click(QObject*)
{
    beginCommand();
    ConfirmActionPassword();
    if (!currentPicture_ || currentPicture_->Empty()) {
        ShowMessage(LoadResString(msg::NothingOnDisplay));
        return;
    }
    // Copies of the command's own: opening the page may run the file dialog,
    // whose loop goes on delivering pictures that replace the one on show.
    const QImage picture = currentPicture_->Bitmap();
    const std::vector<uint8_t> jpeg = currentPicture_->Jpeg();
    printer_->PrintPicture(picture, std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()),
                           colorDepth_, "");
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
    int32_t rows = EXTRA1.PrintRows(), columns = EXTRA1.PrintColumns();
    if (!FormRegistry::Instance().Get<Tpagesetup>().Execute(rows, columns))
        return;
    // Stored only once the printer took them: while a page is open it
    // refuses, and the stored layout stays the one in use.
    printer_->SetRows(rows);
    printer_->SetColumns(columns);
    EXTRA1.SetPrintRows(rows);
    EXTRA1.SetPrintColumns(columns);
    writeSettingsNow(kExtra1Record);
}

void Torvmain::PrinterSetup1Click(QObject*)
{
    beginCommand();
    ConfirmActionPassword();
    if (!printer_->Target().Queue()) {
        ShowMessage(kPagesGoToPdf);
        return;
    }
    if (printer_->Open()) // the page being filled keeps the printer it began on
        throw PrinterError(LoadResString(msg::CannotChangeWhilePrinting));
    PrinterSetupDialog(printer_->Target());
}

void Torvmain::PrintStatus1Click(QObject*)
{
    beginCommand();
    ConfirmActionPassword();
    FormRegistry::Instance().Get<Tprintstatus>().Execute(*printer_);
}

void Torvmain::Sendcurrentpagetoprinter1Click(QObject*)
{
    beginCommand();
    ConfirmActionPassword();
    printer_->EndPage();
}

void Torvmain::CancelPrinting1Click(QObject*)
{
    beginCommand();
    ConfirmActionPassword();
    printer_->Abort();
}

void Torvmain::sendOpenPage()
{
    if (!printer_ || !printer_->Open())
        return;
    try {
        printer_->EndPage();
    } catch (const std::exception& e) {
        MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
    }
}

} // namespace orv
