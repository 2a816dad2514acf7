// A canvas with the GUI library's drawing rules, over QPainter:
// - rectangles, ellipses and fills exclude their right and bottom edges;
// - LineTo draws up to, not including, its end point;
// - 1-pixel pens, no antialiasing;
// - text is positioned by the top-left of its cell; with a solid brush the
//   cell is filled first;
// - colours are TColor values (system colours through the fixed table).
// Text is single-byte (Windows-1252), as the settings records hold it.
#pragma once

#include "gui/color.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <cstdint>
#include <string>

class QPainter;
class QPaintDevice;

namespace orv::gui {

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    static TRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
    bool operator==(const TRect&) const = default;
};

inline TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
inline TRect Bounds(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

enum class TPenStyle { psSolid, psDash, psDot, psClear };
enum class TBrushStyle { bsSolid, bsClear };

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::psSolid;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

struct TFont {
    std::string Name = "MS Sans Serif";
    int Size = 8;        // points
    TColor Color = clWindowText;
    uint8_t Style = 0;   // TFontStyle bits
    int PixelsPerInch = 96; // the device's: a printer's canvas sets its own
    // The Qt font: pixel size = points x PixelsPerInch / 72, rounded.
    QFont ToQFont() const;
};

// The program's texts (records, captions, messages) are single-byte
// Windows-1252 strings (platform/text/windows1252.h); a character no byte
// holds becomes "?", so dialogs that store what was typed check it first.
QString ToQString(const std::string& text);
std::string FromQString(const QString& s);

class TCanvas {
public:
    // Draws on a device; every call opens and closes its own painter.
    explicit TCanvas(QPaintDevice* device);
    // Draws with a painter already running (a paint event).
    explicit TCanvas(QPainter* painter);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;

    void FillRect(const TRect& r);               // brush colour, pen unused
    void FrameRect(const TRect& r);              // 1-pixel frame in the brush colour
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int x1, int y1, int x2, int y2);
    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    void LineTo(int x, int y);
    TPoint PenPos() const { return penPos_; }

    // A 1-pixel 3-D frame inside r: left and top edges in topLeft, right and
    // bottom edges in bottomRight (which also takes the two far corners).
    void Frame3D(const TRect& r, TColor topLeft, TColor bottomRight);

    // The focus rectangle: every second pixel of r's outline (those whose
    // x + y is even) inverted, so drawing it twice restores the picture.
    void DrawFocusRect(const TRect& r);

    void TextOut(int x, int y, const std::string& text);
    // Text at (x, y) clipped to r; a solid brush fills all of r first.
    void TextRect(const TRect& r, int x, int y, const std::string& text);
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;

    void Draw(int x, int y, const QImage& image);
    void StretchDraw(const TRect& r, const QImage& image);

    // Clips every later drawing to r (empty rect = no clip).
    void SetClipRect(const TRect& r) { clip_ = r; }

    // Pixel access; only on a canvas over a QImage.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor c);

private:
    template <class F> void paint(F&& f);
    void applyPen(QPainter& p) const;
    void applyBrush(QPainter& p) const; // solid brushes fill, others leave the inside

    QPaintDevice* device_ = nullptr;
    QPainter* external_ = nullptr;
    TPoint penPos_;
    TRect clip_;
};

// A bitmap with its canvas: the off-screen drawing surface of the forms.
class TBitmap {
public:
    TBitmap() : canvas_(&image_) {}
    TBitmap(int width, int height, QImage::Format format = QImage::Format_RGB32);
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool Empty() const { return image_.isNull() || image_.width() == 0 || image_.height() == 0; }
    // A new, black bitmap of this size (0 x 0 empties it).
    void SetSize(int width, int height);
    void Assign(const QImage& image);

    TCanvas& Canvas() { return canvas_; }
    const QImage& Image() const { return image_; }
    QImage& Image() { return image_; }

private:
    QImage image_;
    TCanvas canvas_;
    QImage::Format format_ = QImage::Format_RGB32;
};

} // namespace orv::gui
