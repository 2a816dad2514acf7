/*
 * The Print Status dialog: BuildForm lays out five caption/value label rows, the sketch picture
 * and three buttons. Execute fills the values from a tacprinter, enables Cancel and Send only when
 * at least one image is placed, draws the sketch and runs the dialog modally. It holds the printer
 * pointer only for that modal run, so that the two button handlers can act on it. DrawSketch
 * paints the page grey and its cells, the first Count() of them green.
 */
#include "app/dialogs/printstatus.h"

#include "app/acprinter.h"
#include "app/print_layout.h"
#include "remote/messages/messages.h"

namespace orv {

using namespace gui;

namespace {

constexpr TColor kPageGrey = RGB(128, 128, 128);
constexpr TColor kTakenGreen = RGB(0, 128, 0);

// For example, 6 gives ": 6", the value text beside its caption label.
std::string ValueText(int value) { return ": " + std::to_string(value); }

} // namespace

void Tprintstatus::BuildForm()
{
    setObjectName("printstatus");
    SetCaption("Print Status");
    resize(330, 196);
    struct Row {
        TLabel** value;
        const char* name;
        const char* caption;
    };
    const Row rows[] = {
        {&OrientationValue, "OrientationValue", "Orientation"},
        {&ColumnsValue, "ColumnsValue", "Columns"},
        {&RowsValue, "RowsValue", "Rows"},
        {&TotalValue, "TotalValue", "Total per page"},
        {&CurrentValue, "CurrentValue", "Current images"},
    };
    // Rows sit 22 pixels apart from y = 12, so the fifth starts at 100 and the rows end above the
    // buttons at 160.
    int y = 12;
    for (const Row& r : rows) {
        auto* caption = new TLabel(this, r.caption);
        caption->setGeometry(164, y, 96, 20);
        *r.value = Named(new TLabel(this), r.name);
        (*r.value)->setGeometry(262, y, 62, 20);
        y += 22;
    }
    Image1 = Named(new TImage(this), "Image1");
    Image1->SetBounds(12, 12, kSketchSide, kSketchSide);
    CancelBtn = Named(new TButton(this, "Cancel Printing"), "CancelBtn");
    CancelBtn->setGeometry(12, 160, 100, 25);
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };
    SendBtn = Named(new TButton(this, "Send to Printer"), "SendBtn");
    SendBtn->setGeometry(118, 160, 100, 25);
    SendBtn->OnClick = [this](QObject* s) { SendBtnClick(s); };
    CloseBtn = Named(new TButton(this, "Close"), "CloseBtn");
    // Close only ends the modal run and never touches the printer; default and cancel let both
    // Enter and Escape trigger it.
    CloseBtn->ModalResult = mrOk;
    CloseBtn->SetDefault(true);
    CloseBtn->SetCancel(true);
    CloseBtn->setGeometry(236, 160, 80, 25);
}

void Tprintstatus::Execute(tacprinter& printer)
{
    printer_ = &printer;
    OrientationValue->SetCaption(
        LoadResString(printer.Target().Landscape() ? msg::Landscape : msg::Portrait));
    ColumnsValue->SetCaption(ValueText(printer.Columns()));
    RowsValue->SetCaption(ValueText(printer.Rows()));
    TotalValue->SetCaption(ValueText(printer.Rows() * printer.Columns()));
    CurrentValue->SetCaption(ValueText(printer.Count()));
    // With no image placed, there is no page to cancel or send.
    const bool placed = printer.Count() >= 1;
    CancelBtn->setEnabled(placed);
    SendBtn->setEnabled(placed);
    DrawSketch(printer);
    ShowModal();
    // Cleared so that handler calls after the dialog closes skip the printer through their null
    // checks.
    printer_ = nullptr;
}

void Tprintstatus::DrawSketch(const tacprinter& printer)
{
    const QSize box(Image1->width(), Image1->height());
    TCanvas& canvas = Image1->Canvas();
    canvas.Brush.Color = clBtnFace;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect(Rect(0, 0, box.width(), box.height()));
    const PageSketch sketch = SketchPage(box, printer.Target().Landscape(), printer.Rows(), printer.Columns());
    canvas.Pen = TPen{clBlack, 1, TPenStyle::psSolid};
    canvas.Brush.Color = kPageGrey;
    canvas.Rectangle(sketch.page);
    for (size_t i = 0; i < sketch.cells.size(); ++i) {
        // Cells fill in index order: with Count() at 3, cells 0 to 2 are green and solid, and the
        // rest are grey and dotted.
        const bool taken = static_cast<int>(i) + 1 <= printer.Count();
        canvas.Brush.Color = taken ? kTakenGreen : kPageGrey;
        canvas.Pen.Style = taken ? TPenStyle::psSolid : TPenStyle::psDot;
        canvas.Rectangle(sketch.cells[i]);
    }
    Image1->update();
}

void Tprintstatus::CancelBtnClick(QObject*)
{
    SetModalResult(mrOk); // closes even when the printer fails
    if (printer_)
        printer_->Abort();
}

void Tprintstatus::SendBtnClick(QObject*)
{
    SetModalResult(mrOk);
    if (printer_)
        printer_->EndPage();
}

} // namespace orv
