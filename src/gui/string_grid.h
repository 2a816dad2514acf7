// A grid of text cells, as the GUI library's string grid: the first
// FixedRows rows and FixedCols columns are headings (button face, never
// selected); every column has its own width (DefaultColWidth until set);
// the selection is a rectangle of the other cells: a click selects one cell,
// a drag with the left button or a shift-click spans the rectangle from the
// cell first pressed, and the arrow keys move it (with shift, stretch it).
// The grid shows all its cells at once: it has no scroll bars.
#pragma once

#include "gui/canvas.h"
#include "gui/events.h"

#include <QWidget>
#include <string>
#include <vector>

namespace orv::gui {

// A rectangle of cells, both corners included.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool Contains(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
    bool operator==(const TGridRect&) const = default;
};

class TStringGrid : public QWidget {
public:
    explicit TStringGrid(QWidget* parent);

    int ColCount() const { return colCount_; }
    void SetColCount(int n);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int n);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int n);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);
    int DefaultColWidth() const { return defaultColWidth_; }
    // Also the width of every column whose width was not set.
    void SetDefaultColWidth(int w);
    int DefaultRowHeight() const { return rowHeight_; }
    void SetDefaultRowHeight(int h);
    int ColWidths(int col) const;
    void SetColWidths(int col, int w);
    int GridLineWidth() const { return lineWidth_; }

    // Cell texts (Windows-1252 bytes); a cell never set is "".
    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& text);

    // The current cell (where the selection was started or moved to).
    int Col() const { return col_; }
    int Row() const { return row_; }
    // The selected rectangle, always inside the non-fixed cells.
    TGridRect Selection() const;
    // Selects the rectangle (clamped to the non-fixed cells); the current
    // cell becomes its top-left corner.
    void SetSelection(const TGridRect& rect);

    // The cell under a point; -1, -1 when there is none.
    void MouseToCell(int x, int y, int& col, int& row) const;
    // The rectangle of a cell; empty for a cell outside the grid.
    TRect CellRect(int col, int row) const;

    // Width and height of all the cells with their grid lines.
    QSize sizeHint() const override;

    TNotifyEvent OnSelectionChange;
    std::string Name;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int colLeft(int col) const;
    // The column or row at a coordinate; -1 outside the cells.
    int colAt(int x) const;
    int rowAt(int y) const;
    int clampCol(int col) const;
    int clampRow(int row) const;
    // The current cell at (col, row); with `extend`, the rectangle from the
    // anchor to it, else that cell alone (which becomes the anchor).
    void moveTo(int col, int row, bool extend);
    void resizeCells();

    int colCount_ = 5, rowCount_ = 5;
    int fixedCols_ = 1, fixedRows_ = 1;
    int defaultColWidth_ = 64, rowHeight_ = 24, lineWidth_ = 1;
    std::vector<int> colWidths_; // -1: the default width
    std::vector<std::vector<std::string>> cells_; // [col][row]
    int col_ = 1, row_ = 1;
    int anchorCol_ = 1, anchorRow_ = 1;
    bool tracking_ = false;
};

} // namespace orv::gui
