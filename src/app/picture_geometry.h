// The arithmetic of the main window's pictures, apart from any widget: zoom
// sizes, fitting a picture into the picture box, centring, the two frame
// bevels, the thumbnail grid's columns and rows, and the 2 x 2 rotation.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <functional>
#include <optional>
#include <string>

namespace orv {

// Zoom modes: -2 always fit (stretch), -1 fit if too large, 1..7 fixed
// zooms (25, 50, 75, 100, 150, 200, 300 per cent); 0 is not a mode.
inline constexpr int kZoomStretch = -2;
inline constexpr int kZoomFit = -1;
inline constexpr int kZoomActual = 4;
bool IsZoomMode(int mode);
int ZoomInMode(int mode);  // 1 or more: mode + 1; else 150 %
int ZoomOutMode(int mode); // 2 or more: mode - 1; else 75 %
// The label of the mode, blanks included (" (Fit)", " (50%) ", ...).
std::string ZoomModeLabel(int mode);

// The largest side a displayed picture may take: a zoomed picture beyond it
// is shown smaller, keeping its shape, rather than allocating without bound.
inline constexpr int kMaxDisplaySide = 16384;

// The size a picture is displayed at in a picture box of the given size.
// nullopt when the box leaves no room (8 pixels or less across or down, as
// when the window is minimised or the picture pages are hidden).
std::optional<QSize> DisplaySize(QSize picture, QSize box, int mode);

// Where a displayed picture sits in the box: centred, never left of or
// above the box's origin.
QPoint CentredOrigin(QSize box, QSize display);

struct BevelPlacement {
    bool shown = false;
    QRect inner; // 4 pixels around the picture
    QRect outer; // 10 pixels around the picture
};
// The two frame bevels around a picture centred in the box; hidden when the
// picture comes within 11 pixels of the box's left or top edge.
BevelPlacement PlaceBevels(QSize box, QSize display);

// Columns of the thumbnail grid: as many whole cells as fit across when all
// shown cameras then fit; else leave 20 pixels for a scroll bar. At least 1.
int ThumbnailColumns(int gridWidth, int gridHeight, int cellWidth, int cellHeight, int shownCount);
// Rows for the shown cameras: ceiling(shown / columns); 0 without cameras.
int ThumbnailRows(int shownCount, int columns);

// One rotation step of the 2 x 2 page: starting from the camera of cell 3,
// each cell in turn takes the next camera (1 after the last), skipping
// cameras that are not enabled. The search is bounded: a cell for which no
// enabled camera is found keeps its camera. Nothing changes without cameras.
std::array<int, 4> RotateQuadCells(const std::array<int, 4>& cells, int cameraCount,
                                   const std::function<bool(int camera)>& enabled);

} // namespace orv
