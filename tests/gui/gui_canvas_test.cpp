// The canvas keeps the drawing rules of the GUI library the forms were
// written for: exclusive right and bottom edges, BGR colour values and one
// fixed table of system colours.
#include "gui/canvas.h"
#include "gui/color.h"

#include <gtest/gtest.h>

using namespace orv::gui;

namespace {
// Paints the whole bitmap white, so every later check compares against a known background. It
// leaves the brush set to clWhite, so each test that draws afterwards sets its own brush colour.
TBitmap& White(TBitmap& b)
{
    b.Canvas().Brush.Color = clWhite;
    b.Canvas().FillRect(Rect(0, 0, b.Width(), b.Height()));
    return b;
}
} // namespace

// A colour value keeps red in the low byte, green in the middle byte and blue in the high byte.
// For example, 0x0000FF is pure red, and RGB(1, 2, 3) packs to 0x030201.
TEST(GuiColor, ValuesAreBlueGreenRedWithRedInTheLowByte)
{
    EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0x00FFFF), QColor(255, 255, 0)); // yellow
    EXPECT_EQ(ToQColor(0xFF00FF), QColor(255, 0, 255)); // magenta
    EXPECT_EQ(FromQColor(QColor(0, 255, 0)), 0x00FF00u);
    EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
}

// ColorToRGB resolves each system colour to the literal values below. The last check keeps the
// button face and the button shadow distinguishable.
TEST(GuiColor, SystemColoursComeFromOneFixedTable)
{
    EXPECT_EQ(ColorToRGB(clBtnShadow), 0x808080u);
    EXPECT_EQ(ColorToRGB(clBtnHighlight), 0xFFFFFFu);
    EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFFu);
    EXPECT_EQ(ColorToRGB(clBtnText), 0x000000u);
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(212, 208, 200));
    EXPECT_EQ(ColorToRGB(clHighlight), RGB(10, 36, 106));
    EXPECT_NE(ColorToRGB(clBtnFace), ColorToRGB(clBtnShadow));
}

// Rectangle(2, 2, 6, 6) covers x and y from 2 to 5 only. Its outline is drawn in the pen colour at
// 2 and 5, the brush fills 3 to 4, and column 6 and row 6 stay untouched.
TEST(GuiCanvas, RectangleLeavesOutItsRightAndBottomEdges)
{
    TBitmap b(10, 10);
    White(b);
    TCanvas& c = b.Canvas();
    c.Pen.Color = clBlack;
    c.Brush.Color = clRed;
    c.Rectangle(2, 2, 6, 6);
    struct { int x, y; TColor want; } cases[] = {
        {2, 2, clBlack}, {5, 2, clBlack}, {2, 5, clBlack}, {5, 5, clBlack}, // outline
        {3, 3, clRed}, {4, 4, clRed},                                       // fill
        {6, 2, clWhite}, {2, 6, clWhite}, {6, 6, clWhite}, {1, 1, clWhite}, // outside
    };
    for (const auto& k : cases)
        EXPECT_EQ(c.Pixel(k.x, k.y), k.want) << k.x << "," << k.y;
}

TEST(GuiCanvas, FillRectAndEllipseStayInsideTheirBounds)
{
    TBitmap b(12, 12);
    White(b);
    TCanvas& c = b.Canvas();
    c.Brush.Color = clBlue;
    c.FillRect(Rect(1, 1, 4, 4));
    EXPECT_EQ(c.Pixel(1, 1), clBlue);
    EXPECT_EQ(c.Pixel(3, 3), clBlue);
    // FillRect(Rect(1, 1, 4, 4)) fills 1 to 3 on each axis, so x = 4 and y = 4 stay white.
    EXPECT_EQ(c.Pixel(4, 3), clWhite);
    EXPECT_EQ(c.Pixel(3, 4), clWhite);

    White(b);
    c.Brush.Color = clLime;
    c.Pen.Color = clBlack;
    // The ellipse's bounding box of 2 to 10 covers pixels 2 to 9. The loop below checks that all
    // of column 10 and row 10, across the whole 12-pixel bitmap, stay white.
    c.Ellipse(2, 2, 10, 10);
    EXPECT_EQ(c.Pixel(6, 6), clLime);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(c.Pixel(10, i), clWhite) << i;
        EXPECT_EQ(c.Pixel(i, 10), clWhite) << i;
    }
}

// LineTo paints up to its end point but not the end point itself, and then moves the pen position
// there. The next segment therefore starts on the pixel the last one left out.
TEST(GuiCanvas, LineToStopsBeforeItsEndPoint)
{
    TBitmap b(10, 10);
    White(b);
    TCanvas& c = b.Canvas();
    c.Pen.Color = clBlack;
    c.MoveTo(1, 1);
    c.LineTo(6, 1);
    EXPECT_EQ(c.Pixel(1, 1), clBlack);
    EXPECT_EQ(c.Pixel(5, 1), clBlack);
    EXPECT_EQ(c.Pixel(6, 1), clWhite);
    EXPECT_EQ(c.PenPos(), (TPoint{6, 1}));
    c.LineTo(6, 5);
    // The second segment starts at (6, 1), which the first segment left white, so that pixel is
    // now black.
    EXPECT_EQ(c.Pixel(6, 1), clBlack);
    EXPECT_EQ(c.Pixel(6, 4), clBlack);
    EXPECT_EQ(c.Pixel(6, 5), clWhite);
}

// Frame3D over 2 to 8 draws on pixels 2 to 7. The top and left edges, with the top-left corner,
// take the first colour. The right and bottom edges take the second colour, including the
// top-right and bottom-left corners.
TEST(GuiCanvas, Frame3DPaintsTopLeftThenBottomRight)
{
    TBitmap b(10, 10);
    White(b);
    TCanvas& c = b.Canvas();
    c.Frame3D(Rect(2, 2, 8, 8), clRed, clBlue);
    EXPECT_EQ(c.Pixel(2, 2), clRed);  // top-left corner
    EXPECT_EQ(c.Pixel(5, 2), clRed);  // top edge
    EXPECT_EQ(c.Pixel(2, 5), clRed);  // left edge
    EXPECT_EQ(c.Pixel(7, 2), clBlue); // top-right corner
    EXPECT_EQ(c.Pixel(7, 5), clBlue); // right edge
    EXPECT_EQ(c.Pixel(5, 7), clBlue); // bottom edge
    EXPECT_EQ(c.Pixel(2, 7), clBlue); // bottom-left corner
    EXPECT_EQ(c.Pixel(8, 8), clWhite);
    EXPECT_EQ(c.Pixel(4, 4), clWhite); // the inside is not filled
}

TEST(GuiCanvas, TextWithASolidBrushFillsItsCellAndAClearBrushDoesNot)
{
    TBitmap b(80, 40);
    White(b);
    TCanvas& c = b.Canvas();
    c.Font.Name = "Arial";
    c.Font.Size = 8;
    c.Brush.Color = clRed;
    // Two spaces are measured and drawn so that only the brush background shows. Any coloured
    // pixel then comes from the text cell, which spans w by h pixels from (3, 4).
    const int w = c.TextWidth("  ");
    const int h = c.TextHeight("  ");
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    c.TextOut(3, 4, "  ");
    EXPECT_EQ(c.Pixel(3, 4), clRed);
    EXPECT_EQ(c.Pixel(3 + w - 1, 4 + h - 1), clRed);
    EXPECT_EQ(c.Pixel(3 + w, 4), clWhite);
    EXPECT_EQ(c.Pixel(3, 4 + h), clWhite);

    White(b);
    // With a clear brush, TextOut paints no background, and spaces leave no marks at all.
    c.Brush.Style = TBrushStyle::bsClear;
    c.TextOut(3, 4, "  ");
    EXPECT_EQ(c.Pixel(3, 4), clWhite);
}

TEST(GuiCanvas, TextRectFillsAndClipsToItsRectangle)
{
    TBitmap b(60, 30);
    White(b);
    TCanvas& c = b.Canvas();
    c.Brush.Color = clYellow;
    // The text is far wider than the rectangle, whose right edge is x = 20. The loop checks that
    // nothing reaches column 20 or beyond, on any row.
    c.TextRect(Rect(5, 5, 20, 15), 5, 5, "WWWWWWWWWWWW");
    EXPECT_EQ(c.Pixel(5, 5), clYellow);
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 60; ++x)
            ASSERT_EQ(c.Pixel(x, y), clWhite) << x << "," << y;
}

// Points convert to pixels as points times 96 / 72. For example, 12 points give 16 pixels, and 7
// points give 9.33, which becomes 9.
TEST(GuiCanvas, FontPointsBecomePixelsAtNinetySixPerInch)
{
    TFont f;
    f.Size = 12;
    EXPECT_EQ(f.ToQFont().pixelSize(), 16);
    f.Size = 7;
    EXPECT_EQ(f.ToQFont().pixelSize(), 9);
}

TEST(GuiCanvas, StretchDrawFillsTheTargetRectangleOnly)
{
    QImage src(4, 4, QImage::Format_RGB32);
    src.fill(QColor(0, 0, 255));
    TBitmap b(20, 20);
    White(b);
    // The 4 by 4 source is scaled to Rect(5, 5, 15, 12), which covers x from 5 to 14 and y from 5
    // to 11. The checks probe both last pixels and the first pixel past each edge.
    b.Canvas().StretchDraw(Rect(5, 5, 15, 12), src);
    EXPECT_EQ(b.Canvas().Pixel(5, 5), clBlue);
    EXPECT_EQ(b.Canvas().Pixel(14, 11), clBlue);
    EXPECT_EQ(b.Canvas().Pixel(15, 11), clWhite);
    EXPECT_EQ(b.Canvas().Pixel(14, 12), clWhite);
}

TEST(GuiCanvas, EmptyBitmapsAndRectanglesDrawNothing)
{
    TBitmap b;
    EXPECT_TRUE(b.Empty());
    // A default bitmap has no pixels, and drawing on it must simply do nothing.
    b.Canvas().FillRect(Rect(0, 0, 10, 10)); // no device size: no crash
    TBitmap small(5, 5);
    White(small);
    small.Canvas().Brush.Color = clRed;
    // A zero-width rectangle, and a FillRect whose right and bottom lie before its left and top,
    // both draw nothing. That is why (3, 3) stays white.
    small.Canvas().Rectangle(3, 3, 3, 8);
    small.Canvas().FillRect(Rect(4, 4, 2, 2));
    EXPECT_EQ(small.Canvas().Pixel(3, 3), clWhite);
    small.SetSize(0, 0);
    EXPECT_TRUE(small.Empty());
}

// The focus outline spans x from 1 to 6 and y from 1 to 4. Only outline pixels whose x + y is even
// are inverted, so white turns black. Drawing the same rectangle a second time inverts them back.
TEST(GuiCanvas, FocusRectInvertsEverySecondOutlinePixelAndUndoesItself)
{
    TBitmap b(8, 6);
    White(b);
    TCanvas& c = b.Canvas();
    c.DrawFocusRect(Rect(1, 1, 7, 5));
    struct { int x, y; TColor want; } cases[] = {
        {1, 1, clBlack}, {2, 1, clWhite}, {3, 1, clBlack}, {6, 4, clBlack}, {5, 4, clWhite},
        {1, 3, clBlack}, {6, 2, clBlack}, {3, 3, clWhite}, {0, 0, clWhite}, {7, 5, clWhite},
    };
    for (const auto& k : cases)
        EXPECT_EQ(c.Pixel(k.x, k.y), k.want) << k.x << "," << k.y;
    c.DrawFocusRect(Rect(1, 1, 7, 5));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(c.Pixel(x, y), clWhite) << x << "," << y;
}
