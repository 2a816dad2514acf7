// The arithmetic of printed picture pages, apart from any printer: the cell
// of each picture on a page of rows x columns, a picture fitted into its cell
// keeping its shape, and the page sketch of the print-status dialog.
// Rectangles exclude their right and bottom edges.
#pragma once

#include "gui/canvas.h"

#include <QSize>
#include <vector>

namespace orv {

// The cell of picture number `count` (from 1, row by row) on a page of
// page.width() x page.height() device pixels; margin is the gap between
// cells and at the edges, as a fraction of the page's width (horizontal gaps)
// and height (vertical gaps). Coordinates are ints: a page of any printer
// resolution fits.
gui::TRect PrintCellRect(QSize page, int rows, int columns, double margin, int count);

// The part of r a picture of that size takes keeping its shape: a wider
// picture leaves equal bands above and below, a narrower one left and right.
// An empty r or picture gives r.
gui::TRect FitPictureInCell(const gui::TRect& r, int pictureWidth, int pictureHeight);

// The sketch of a page in a box of box.width() x box.height(): the page, 3:4
// upright (portrait) or lying (landscape), centred across the box; inside it
// rows x columns cells 5 pixels apart, numbered row by row.
struct PageSketch {
    gui::TRect page;
    std::vector<gui::TRect> cells;
};
PageSketch SketchPage(QSize box, bool landscape, int rows, int columns);

} // namespace orv
