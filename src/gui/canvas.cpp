/*
 * Implements TCanvas's drawing over QPainter, the Windows-1252 text conversions and TBitmap. Every
 * drawing call goes through paint, which either uses the painter passed in or opens a painter on
 * the device for that one call. It wraps the call in save and restore and applies the canvas clip.
 * Pen, Brush and Font are plain fields read at each call, so changing them affects only later
 * calls. TBitmap keeps a QImage and a canvas over it, which is what makes Pixel and SetPixel work.
 */
#include "gui/canvas.h"

#include "platform/text/windows1252.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <cstdlib>

namespace orv::gui {

QFont TFont::ToQFont() const
{
    QFont f(ToQString(Name));
    // Example: Size 8 at 96 ppi is 8 x 96 / 72 = 10.67, rounded to 11 pixels; the result is never
    // below 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(Size * PixelsPerInch / 72.0))));
    f.setBold(Style & fsBold);
    f.setItalic(Style & fsItalic);
    f.setUnderline(Style & fsUnderline);
    f.setStrikeOut(Style & fsStrikeOut);
    // No antialiasing, so text pixels are the same on every run.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

QString ToQString(const std::string& text) { return FromWindows1252(text); }

std::string FromQString(const QString& s) { return ToWindows1252(s); }

TCanvas::TCanvas(QPaintDevice* device) : device_(device) {}
// The canvas does not own the painter, which must stay active while the canvas draws with it.
TCanvas::TCanvas(QPainter* painter) : external_(painter) {}

template <class F> void TCanvas::paint(F&& f)
{
    auto run = [&](QPainter& p) {
        // save and restore keep the clip and render hints from remaining on an external painter.
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        // IntersectClip narrows any clip the painter already has rather than replacing it.
        if (!clip_.IsEmpty())
            p.setClipRect(clip_.ToQRect(), Qt::IntersectClip);
        f(p);
        p.restore();
    };
    if (external_) {
        run(*external_);
        return;
    }
    // A device of zero width or height is skipped, since a painter cannot begin on it.
    if (!device_ || device_->width() <= 0 || device_->height() <= 0)
        return;
    // The painter ends when p leaves scope, so the drawing is complete on the device before the
    // call returns.
    QPainter p(device_);
    run(p);
}

void TCanvas::applyBrush(QPainter& p) const
{
    if (Brush.Style == TBrushStyle::bsSolid)
        p.setBrush(ToQColor(Brush.Color));
    else
        p.setBrush(Qt::NoBrush);
}

void TCanvas::applyPen(QPainter& p) const
{
    if (Pen.Style == TPenStyle::psClear) {
        p.setPen(Qt::NoPen);
        return;
    }
    QPen pen(ToQColor(Pen.Color));
    pen.setWidth(std::max(1, Pen.Width));
    pen.setStyle(Pen.Style == TPenStyle::psDash ? Qt::DashLine
                 : Pen.Style == TPenStyle::psDot ? Qt::DotLine
                                                 : Qt::SolidLine);
    p.setPen(pen);
}

void TCanvas::FillRect(const TRect& r)
{
    if (r.IsEmpty())
        return;
    // Uses the brush colour even when the brush style is clear.
    paint([&](QPainter& p) { p.fillRect(r.ToQRect(), ToQColor(Brush.Color)); });
}

void TCanvas::FrameRect(const TRect& r)
{
    if (r.IsEmpty())
        return;
    paint([&](QPainter& p) {
        p.setPen(ToQColor(Brush.Color));
        p.setBrush(Qt::NoBrush);
        // A 1-pixel outline of drawRect(x, y, w, h) covers w + 1 pixels, so subtracting 1 keeps
        // the frame inside r: (0,0,10,10) gives drawRect(0,0,9,9), which covers pixels 0 through
        // 9.
        p.drawRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
    });
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    paint([&](QPainter& p) {
        applyPen(p);
        applyBrush(p);
        p.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    });
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    paint([&](QPainter& p) {
        applyPen(p);
        applyBrush(p);
        p.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    });
}

void TCanvas::LineTo(int x, int y)
{
    const TPoint from = penPos_;
    // The pen position moves even when nothing is drawn.
    penPos_ = {x, y};
    const int dx = x - from.X, dy = y - from.Y;
    // steps is the line's length along its major axis.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0)
        return;
    // The last pixel is left out: stop one step short along the major axis.
    const int ex = from.X + static_cast<int>(std::lround(dx * (steps - 1) / static_cast<double>(steps)));
    // Example: (0,0) to (10,4) gives steps 10, ex = round(90 / 10) = 9 and ey = round(36 / 10) =
    // 4.
    const int ey = from.Y + static_cast<int>(std::lround(dy * (steps - 1) / static_cast<double>(steps)));
    paint([&](QPainter& p) {
        applyPen(p);
        p.drawLine(from.X, from.Y, ex, ey);
    });
}

void TCanvas::Frame3D(const TRect& r, TColor topLeft, TColor bottomRight)
{
    if (r.IsEmpty())
        return;
    // The caller's pen is restored at the end.
    const TPen saved = Pen;
    const int right = r.Right - 1, bottom = r.Bottom - 1;
    Pen.Width = 1;
    Pen.Style = TPenStyle::psSolid;
    Pen.Color = topLeft;
    // Drawn with LineTo, so each segment stops one pixel short. Going to r.Left - 1 lets the last
    // segment reach (r.Left, bottom), repainting that corner in bottomRight.
    MoveTo(r.Left, bottom);
    LineTo(r.Left, r.Top);
    LineTo(right, r.Top);
    Pen.Color = bottomRight;
    LineTo(right, bottom);
    LineTo(r.Left - 1, bottom);
    Pen = saved;
}

void TCanvas::DrawFocusRect(const TRect& r)
{
    if (r.IsEmpty())
        return;
    paint([&](QPainter& p) {
        // XOR with white inverts each pixel, so a second identical call restores the picture.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QColor(255, 255, 255));
        auto dot = [&](int x, int y) {
            if (((x + y) & 1) == 0)
                p.drawPoint(x, y);
        };
        const int right = r.Right - 1, bottom = r.Bottom - 1;
        for (int x = r.Left; x <= right; ++x) {
            dot(x, r.Top);
            // A one-row rectangle is drawn only once, because inverting the same pixel twice would
            // cancel it.
            if (bottom != r.Top)
                dot(x, bottom);
        }
        // The side columns skip the top and bottom rows, which the loop above has already drawn.
        for (int y = r.Top + 1; y < bottom; ++y) {
            dot(r.Left, y);
            if (right != r.Left)
                dot(right, y);
        }
    });
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    const QString s = ToQString(text);
    paint([&](QPainter& p) {
        const QFont font = Font.ToQFont();
        const QFontMetrics fm(font);
        if (Brush.Style == TBrushStyle::bsSolid)
            p.fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), ToQColor(Brush.Color));
        p.setFont(font);
        p.setPen(ToQColor(Font.Color));
        // drawText takes a baseline; adding the ascent makes y the top of the cell.
        p.drawText(x, y + fm.ascent(), s);
    });
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text)
{
    if (r.IsEmpty())
        return;
    const QString s = ToQString(text);
    paint([&](QPainter& p) {
        // Narrows any canvas clip already set by paint.
        p.setClipRect(r.ToQRect(), Qt::IntersectClip);
        if (Brush.Style == TBrushStyle::bsSolid)
            p.fillRect(r.ToQRect(), ToQColor(Brush.Color));
        const QFont font = Font.ToQFont();
        p.setFont(font);
        p.setPen(ToQColor(Font.Color));
        p.drawText(x, y + QFontMetrics(font).ascent(), s);
    });
}

int TCanvas::TextWidth(const std::string& text) const
{
    return QFontMetrics(Font.ToQFont()).horizontalAdvance(ToQString(text));
}

// The height depends only on the font, not on the text.
int TCanvas::TextHeight(const std::string&) const
{
    return QFontMetrics(Font.ToQFont()).height();
}

void TCanvas::Draw(int x, int y, const QImage& image)
{
    if (image.isNull())
        return;
    paint([&](QPainter& p) { p.drawImage(x, y, image); });
}

void TCanvas::StretchDraw(const TRect& r, const QImage& image)
{
    if (image.isNull() || r.IsEmpty())
        return;
    paint([&](QPainter& p) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(r.ToQRect(), image);
    });
}

TColor TCanvas::Pixel(int x, int y) const
{
    // Only a device that is a QImage allows pixel access; a canvas built over a painter has no
    // device and reads clNone.
    const auto* image = dynamic_cast<const QImage*>(device_);
    if (!image || !image->valid(x, y))
        return clNone;
    return FromQColor(image->pixelColor(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor c)
{
    auto* image = dynamic_cast<QImage*>(device_);
    if (image && image->valid(x, y))
        image->setPixelColor(x, y, ToQColor(c));
}

TBitmap::TBitmap(int width, int height, QImage::Format format)
    : image_(std::max(0, width), std::max(0, height), format), canvas_(&image_), format_(format)
{
    if (!image_.isNull())
        image_.fill(Qt::black);
}

void TBitmap::SetSize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        // Non-positive sizes empty the bitmap; format_ is kept for the next resize.
        image_ = QImage();
        return;
    }
    // Assigning to image_ keeps the same member object, so canvas_ still points at it.
    image_ = QImage(width, height, format_);
    image_.fill(Qt::black);
}

void TBitmap::Assign(const QImage& image)
{
    image_ = image;
    // Assigning a null image keeps the previous format.
    if (!image_.isNull())
        format_ = image_.format();
}

} // namespace orv::gui
