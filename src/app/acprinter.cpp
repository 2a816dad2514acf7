/*
 * Places pictures into a grid of rows by columns cells, one target document per page. AddPicture
 * opens a page through BeginPage when none is open, counts the picture in count_, draws it with
 * DrawCell at the cell of that count, and calls EndPage once the last cell is filled. PrintPicture
 * only chooses the image source before handing over to AddPicture. EndPage and Abort reset count_,
 * so the next picture starts a new page.
 */
#include "app/acprinter.h"

#include "app/print_dib.h"
#include "app/print_layout.h"
#include "media/mm_utils.h"
#include "platform/jpeg/jpeg_codec.h"
#include "remote/messages/messages.h"

#include <utility>

namespace orv {

using namespace gui;

tacprinter::tacprinter(std::unique_ptr<TPrintTarget> target) : target_(std::move(target))
{
    if (!target_)
        throw PrintError("No printer");
}

tacprinter::~tacprinter()
{
    // A destructor that throws would end the program, so a failing Abort is swallowed here.
    try {
        Abort();
    } catch (const std::exception&) {
        // Going away: a target that fails to drop its document has nothing left to tell.
    }
}

void tacprinter::SetRows(int32_t n)
{
    if (open_)
        throw PrinterError(LoadResString(msg::CannotChangeWhilePrinting));
    rows_ = n;
}

void tacprinter::SetColumns(int32_t n)
{
    if (open_)
        throw PrinterError(LoadResString(msg::CannotChangeWhilePrinting));
    columns_ = n;
}

bool tacprinter::PrintPicture(QImage bitmap, std::string_view jpeg, int screenBitsPerPixel, std::string caption)
{
    // For example, 16 or 24 bits take the bitmap as given, while 8 bits decode the JPEG.
    if (screenBitsPerPixel >= 9)
        return AddPicture(std::move(bitmap), std::move(caption));
    // A palette screen's picture holds the screen's few colours: print from
    // the JPEG bytes instead, in full colour at full size. The bytes are
    // read here, before any page is opened.
    std::string error;
    QImage decoded = DecodeJpeg(jpeg, JpegDecodeOptions{}, &error);
    if (decoded.isNull())
        throw PrinterError("The picture cannot be printed: " + error);
    return AddPicture(std::move(decoded), std::move(caption));
}

bool tacprinter::AddPicture(QImage bitmap, std::string caption)
{
    if (!open_) {
        try {
            BeginPage();
        } catch (const PrintCancelled&) {
            return false;
        }
    }
    // count_ is the 1-based cell of this picture: with 2 rows and 3 columns it runs 1 to 6, and
    // the sixth ends the page.
    ++count_;
    if (count_ > rows_ * columns_) {
        // Not reached while the layout cannot change during a page; kept so
        // that a page never takes more pictures than it has cells.
        const int32_t next = pageNumber_ + 1;
        EndPage();
        try {
            BeginPage();
        } catch (const PrintCancelled&) {
            return false;
        }
        pageNumber_ = next;
        count_ = 1;
    }
    try {
        DrawCell(bitmap, caption);
    } catch (...) {
        --count_; // the cell stays free; the pictures already placed stay
        throw;
    }
    if (count_ == rows_ * columns_)
        EndPage();
    return true;
}

void tacprinter::BeginPage()
{
    // The cell check comes before BeginDoc, so no document is started for a page without cells.
    // open_ is set only after BeginDoc returns, so a failing or cancelled BeginDoc leaves the
    // printer closed.
    if (rows_ <= 0 || columns_ <= 0)
        throw PrinterError(LoadResString(msg::ZeroPicsPerPage));
    target_->BeginDoc("Orvalen Remote Control");
    open_ = true;
    pageNumber_ = 1;
    count_ = 0;
    ++jobs_;
}

void tacprinter::EndPage()
{
    if (!open_)
        return;
    // State is cleared before EndDoc, so a target that throws still leaves the printer closed and
    // ready for a new page.
    open_ = false;
    count_ = 0;
    pageNumber_ = 1;
    target_->EndDoc();
}

void tacprinter::Abort()
{
    if (!open_)
        return;
    open_ = false;
    count_ = 0;
    target_->Abort();
}

TFont tacprinter::captionFont() const
{
    TFont font;
    font.Name = FontName;
    font.Size = FontSize;
    font.Color = static_cast<TColor>(FontColour);
    font.Style = FontStyle;
    font.PixelsPerInch = target_->Resolution();
    return font;
}

void tacprinter::DrawCell(const QImage& bitmap, const std::string& caption)
{
    QPainter& painter = target_->Painter();
    TCanvas canvas(&painter);
    TRect r = PrintCellRect(target_->PageSize(), rows_, columns_, Margin, count_);
    TRect captionArea = r;
    if (Captions) {
        canvas.Font = captionFont();
        // Two heights of "X" are taken off the bottom for the caption, rounded half to even; a
        // text height of 40 reserves 80 units.
        r.Bottom -= static_cast<int>(media::RoundHalfEven(2.0 * canvas.TextHeight("X")));
        captionArea.Top = r.Bottom;
    }
    if (Frame)
        r = Rect(r.Left + kFrameInset, r.Top + kFrameInset, r.Right - kFrameInset, r.Bottom - kFrameInset);
    r = FitPictureInCell(r, bitmap.width(), bitmap.height());
    PrintDIB(bitmap, painter, r.Left, r.Top, r.Width(), r.Height());
    if (Frame) {
        canvas.Brush.Color = clBlack;
        canvas.Brush.Style = TBrushStyle::bsSolid;
        for (int ring = 0; ring < kFrameRings; ++ring) {
            // Each ring grows the fitted rect by one unit on every side, so five rings reach five
            // units out, inside the 14-unit inset.
            r = Rect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
            canvas.FrameRect(r);
        }
    }
    if (Captions && !caption.empty()) {
        const int textWidth = canvas.TextWidth(caption);
        const int textHeight = canvas.TextHeight(caption);
        // Centred across the area and clamped at its left edge: a width of 1000 and a text of 400
        // give Left + 300, and a text wider than the area starts at Left.
        const int x = captionArea.Left + std::max(0, (captionArea.Width() - textWidth) / 2);
        const int y = captionArea.Top + textHeight / 2;
        canvas.Brush.Color = clWhite;
        canvas.Brush.Style = TBrushStyle::bsSolid;
        canvas.TextRect(captionArea, x, y, caption);
    }
}

} // namespace orv
