/*
 * Computes the sizes and positions of the main window's pictures without touching any widget, and
 * keeps no state between calls. DisplaySize turns a picture size, a box size and a zoom mode into
 * a displayed size, and every result passes through Capped so that no side exceeds
 * kMaxDisplaySide. CentredOrigin and PlaceBevels place that size in the box. The thumbnail
 * functions size the grid, and RotateQuadCells advances the 2 x 2 page by one step.
 */
#include "app/picture_geometry.h"

#include "remote/messages/messages.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {
// Rounds halves to even, as the original arithmetic did.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Scales both sides by one factor so that the longer side becomes kMaxDisplaySide, truncating and
// keeping each side at least 1; for example, 20000 x 10000 gives k = 0.8192 and a result of 16384
// x 8192.
QSize Capped(QSize s)
{
    const int longest = std::max(s.width(), s.height());
    if (longest <= kMaxDisplaySide)
        return s;
    const double k = static_cast<double>(kMaxDisplaySide) / longest;
    return QSize(std::max(1, static_cast<int>(s.width() * k)), std::max(1, static_cast<int>(s.height() * k)));
}
} // namespace

// Accepts -2, -1 and 1 to 7; the mode != 0 test removes the one value between the fit modes and
// the fixed zooms.
bool IsZoomMode(int mode) { return mode >= kZoomStretch && mode <= 7 && mode != 0; }

// Any mode below 1, which means either fit mode, zooms in to 5 (150 %).
int ZoomInMode(int mode) { return mode >= 1 ? mode + 1 : 5; }
int ZoomOutMode(int mode) { return mode >= 2 ? mode - 1 : 3; }

std::string ZoomModeLabel(int mode)
{
    // The two fit modes take their labels from the message resources, the fixed zooms use literal
    // text, and any other value gives an empty label.
    switch (mode) {
    case -2: return LoadResString(msg::StretchSuffix);
    case -1: return LoadResString(msg::FitSuffix);
    case 1: return " (25%)";
    case 2: return " (50%) ";
    case 3: return " (75%)";
    case 4: return " (100%)";
    case 5: return " (150%) ";
    case 6: return " (200%) ";
    case 7: return " (300%) ";
    default: return "";
    }
}

std::optional<QSize> DisplaySize(QSize picture, QSize box, int mode)
{
    const int w = picture.width(), h = picture.height();
    // An empty picture has no display size, whatever the mode.
    if (w <= 0 || h <= 0)
        return std::nullopt;
    switch (mode) {
    // Fixed zooms divide before they multiply, so 75 % of a picture 641 wide is (641 / 4) * 3 =
    // 480; the smaller zooms keep each side at least 1 pixel.
    case 1: return Capped(QSize(std::max(1, w / 4), std::max(1, h / 4)));
    case 2: return Capped(QSize(std::max(1, w / 2), std::max(1, h / 2)));
    case 3: return Capped(QSize(std::max(1, (w / 4) * 3), std::max(1, (h / 4) * 3)));
    case 5: return Capped(QSize((w / 2) * 3, (h / 2) * 3).expandedTo(QSize(1, 1)));
    case 6: return Capped(QSize(w * 2, h * 2));
    case 7: return Capped(QSize(w * 3, h * 3));
    case kZoomFit:
    case kZoomStretch: break;
    // Mode 4 (100 %) and any unknown mode show the picture at its own size, capped.
    default: return Capped(picture);
    }
    const int W = box.width(), H = box.height();
    // The box gives up an 8-pixel margin on each axis; only the fit modes reach this point, so the
    // fixed zooms succeed even in a tiny box.
    if (W - 8 <= 0 || H - 8 <= 0)
        return std::nullopt;
    const double A = static_cast<double>(W - 8) / (H - 8);
    const double P = static_cast<double>(w) / h;
    int fw, fh;
    // Compares the picture's aspect P with the box's inner aspect A. A narrower picture takes the
    // full inner height, with its width scaled from W; a wider one takes the full inner width. For
    // example, a box of 648 x 488 gives A = 640 / 480, and a 400 x 400 picture (P = 1) is
    // narrower, so fw = RoundEven(648 * 0.75) - 8 = 478 and fh = 480.
    if (P < A) {
        fw = RoundEven(W * P / A) - 8;
        fh = H - 8;
    } else if (P > A) {
        fw = W - 8;
        fh = RoundEven(H * A / P) - 8;
    } else {
        fw = W - 8;
        fh = H - 8;
    }
    QSize fit(std::max(1, fw), std::max(1, fh));
    // Fit mode never enlarges: a picture smaller than the fitted size on both sides keeps its own
    // size, while stretch mode always takes the fitted size.
    if (mode == kZoomFit && w < fit.width() && h < fit.height())
        fit = picture;
    return Capped(fit);
}

QPoint CentredOrigin(QSize box, QSize display)
{
    // Integer halving puts an odd leftover pixel on the right or at the bottom, and a display
    // larger than the box gets origin 0 on that axis.
    return QPoint(std::max(0, (box.width() - display.width()) / 2), std::max(0, (box.height() - display.height()) / 2));
}

BevelPlacement PlaceBevels(QSize box, QSize display)
{
    BevelPlacement b;
    const QPoint o = CentredOrigin(box, display);
    // The outer bevel reaches 10 pixels out from the picture, so both gaps must be at least 11;
    // otherwise the result stays hidden with empty rectangles.
    if (o.x() < 11 || o.y() < 11)
        return b;
    b.shown = true;
    b.inner = QRect(o.x() - 4, o.y() - 4, display.width() + 8, display.height() + 8);
    b.outer = QRect(o.x() - 10, o.y() - 10, display.width() + 20, display.height() + 20);
    return b;
}

int ThumbnailColumns(int gridWidth, int gridHeight, int cellWidth, int cellHeight, int shownCount)
{
    if (cellWidth <= 0 || cellHeight <= 0)
        return 1;
    const int across = gridWidth / cellWidth;
    const int down = gridHeight / cellHeight;
    // When every shown camera fits on one screen of whole cells, the full width is used; otherwise
    // 20 pixels are held back. For example, with a 500 x 300 grid, 100 x 100 cells and 20 cameras
    // shown, 5 x 3 = 15 is less than 20, so columns = 480 / 100 = 4.
    const int columns = across * down >= shownCount ? across : (gridWidth - 20) / cellWidth;
    return std::max(1, columns);
}

int ThumbnailRows(int shownCount, int columns)
{
    if (shownCount <= 0 || columns <= 0)
        return 0;
    return (shownCount + columns - 1) / columns;
}

std::array<int, 4> RotateQuadCells(const std::array<int, 4>& cells, int cameraCount,
                                   const std::function<bool(int camera)>& enabled)
{
    std::array<int, 4> out = cells;
    if (cameraCount <= 0)
        return out;
    // The search starts after the camera in the last cell, and from advances to each camera found,
    // so the four cells take successive enabled cameras; with 6 cameras all enabled and cell 3
    // showing 4, the cells become 5, 6, 1, 2.
    int from = cells[3];
    for (int& cell : out) {
        int candidate = from;
        for (int step = 0; step < cameraCount; ++step) {
            // A number of 0 or less, or one at or beyond the count, restarts at camera 1; at most
            // cameraCount candidates are tried for each cell.
            candidate = (candidate >= cameraCount || candidate < 1) ? 1 : candidate + 1;
            if (enabled(candidate)) {
                cell = candidate;
                from = candidate;
                break;
            }
        }
    }
    return out;
}

} // namespace orv
