/*
 * Lays out printed picture pages in integer device coordinates. PrintCellRect places picture
 * number count on a rows x columns grid whose gaps are proportional to the page. FitPictureInCell
 * shrinks that cell to the picture's shape. SketchPage draws the same kind of grid at small scale
 * with fixed 5-pixel gaps. Rounding goes through media::RoundHalfEven.
 */
#include "app/print_layout.h"

#include "media/mm_utils.h"

namespace orv {

namespace {

int Round(double value) { return static_cast<int>(media::RoundHalfEven(value)); }

constexpr int kSketchGap = 5;

} // namespace

gui::TRect PrintCellRect(QSize page, int rows, int columns, double margin, int count)
{
    if (rows <= 0 || columns <= 0 || count <= 0)
        return {};
    // count starts at 1: count 1 is row 0, column 0, and with 3 columns count 5 is row 1, column
    // 1.
    const int i = count - 1;
    const int col = i % columns;
    const int row = i / columns;
    const int gapX = Round(page.width() * margin);
    const int gapY = Round(page.height() * margin);
    // The cells share what the columns + 1 gaps leave. For example, a page 4800 wide with 2
    // columns and margin 0.02 gives gapX = 96 and cellW = Round((4800 - 288) / 2) = 2256, so
    // column 1 starts at 2 * 96 + 2256 = 2448.
    const int cellW = Round(double(page.width() - (columns + 1) * gapX) / columns);
    const int cellH = Round(double(page.height() - (rows + 1) * gapY) / rows);
    const int left = (col + 1) * gapX + col * cellW;
    const int top = (row + 1) * gapY + row * cellH;
    return gui::Rect(left, top, left + cellW, top + cellH);
}

gui::TRect FitPictureInCell(const gui::TRect& r, int pictureWidth, int pictureHeight)
{
    if (r.IsEmpty() || pictureWidth <= 0 || pictureHeight <= 0)
        return r;
    gui::TRect fitted = r;
    const double cellRatio = double(r.Width()) / r.Height();
    const double pictureRatio = double(pictureWidth) / pictureHeight;
    // Only the band along the longer side is trimmed, by the same m at both ends; with an odd
    // leftover, truncating m leaves the result one pixel larger than the rounded size.
    if (pictureRatio > cellRatio) {
        const int h = Round(r.Height() * cellRatio / pictureRatio);
        const int m = (r.Height() - h) / 2;
        fitted.Top += m;
        fitted.Bottom -= m;
    } else if (pictureRatio < cellRatio) {
        const int w = Round(r.Width() * pictureRatio / cellRatio);
        const int m = (r.Width() - w) / 2;
        fitted.Left += m;
        fitted.Right -= m;
    }
    return fitted;
}

PageSketch SketchPage(QSize box, bool landscape, int rows, int columns)
{
    const int W = box.width(), H = box.height();
    int pw, ph, x0, y0;
    // The page is 3:4 in either orientation: landscape takes the box's full width, portrait takes
    // its full height, and the other side is three quarters of that.
    if (landscape) {
        pw = W;
        ph = (3 * W) / 4;
        x0 = 0;
        y0 = (W - ph) / 2;
    } else {
        pw = (3 * H) / 4;
        ph = H;
        x0 = (H - pw) / 2;
        y0 = 0;
    }
    PageSketch sketch;
    sketch.page = gui::Bounds(x0, y0, pw, ph);
    if (rows <= 0 || columns <= 0)
        return sketch;
    // Cell sizes are truncated, so leftover pixels gather at the right and bottom; each cell sits
    // after c gaps and c - 1 cells. Rows or columns of 0 give the page with no cells.
    const int cw = (pw - (columns + 1) * kSketchGap) / columns;
    const int ch = (ph - (rows + 1) * kSketchGap) / rows;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c)
            sketch.cells.push_back(
                gui::Bounds(x0 + (c - 1) * cw + kSketchGap * c, y0 + (r - 1) * ch + kSketchGap * r, cw, ch));
    return sketch;
}

} // namespace orv
