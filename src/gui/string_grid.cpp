/*
 * Implements the grid widget from three pieces of state. Cell texts sit in a column-major vector
 * of vectors. Column widths sit in a vector where -1 means the default width. The selection is a
 * current cell plus an anchor cell. Pixel geometry comes from summing column widths and grid lines
 * from the left, and from a fixed row pitch downward. Count and fixed-count setters pass through
 * resizeCells, which resizes the storage and clamps both cells into the non-fixed area. Mouse and
 * key handlers turn pixels and keys into moveTo calls. moveTo and SetSelection repaint and fire
 * OnSelectionChange.
 */
#include "gui/string_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace orv::gui {

namespace {
// Text sits this far inside its cell.
constexpr int kTextInset = 2;
} // namespace

TStringGrid::TStringGrid(QWidget* parent) : QWidget(parent)
{
    // Strong focus lets a click or Tab give the grid the keyboard, which keyPressEvent and the
    // focus rectangle depend on.
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills its whole rectangle itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Builds storage for the default 5 by 5 grid; without it Cells and ColWidths would index empty
    // vectors.
    resizeCells();
}

void TStringGrid::resizeCells()
{
    // New columns get -1, the default width; existing columns keep theirs, and shrinking drops the
    // cells beyond the new count.
    colWidths_.resize(static_cast<size_t>(colCount_), -1);
    cells_.resize(static_cast<size_t>(colCount_));
    for (auto& column : cells_)
        column.resize(static_cast<size_t>(rowCount_));
    // The cells are clamped after resizing so both stay inside the non-fixed area; shrinking from
    // 5 columns to 3 moves a current column 4 to 2.
    col_ = clampCol(col_);
    row_ = clampRow(row_);
    anchorCol_ = clampCol(anchorCol_);
    anchorRow_ = clampRow(anchorRow_);
    updateGeometry();
    update();
}

void TStringGrid::SetColCount(int n)
{
    colCount_ = std::max(1, n);
    // Keeping at least one non-fixed column keeps clampCol's range non-empty, as std::clamp needs
    // low <= high; SetColCount(1) with one fixed column leaves none fixed.
    fixedCols_ = std::min(fixedCols_, colCount_ - 1);
    resizeCells();
}

void TStringGrid::SetRowCount(int n)
{
    rowCount_ = std::max(1, n);
    fixedRows_ = std::min(fixedRows_, rowCount_ - 1);
    resizeCells();
}

void TStringGrid::SetFixedCols(int n)
{
    fixedCols_ = std::clamp(n, 0, colCount_ - 1);
    resizeCells();
}

void TStringGrid::SetFixedRows(int n)
{
    fixedRows_ = std::clamp(n, 0, rowCount_ - 1);
    resizeCells();
}

void TStringGrid::SetDefaultColWidth(int w)
{
    defaultColWidth_ = std::max(0, w);
    updateGeometry();
    update();
}

void TStringGrid::SetDefaultRowHeight(int h)
{
    rowHeight_ = std::max(0, h);
    updateGeometry();
    update();
}

int TStringGrid::ColWidths(int col) const
{
    if (col < 0 || col >= colCount_)
        return 0;
    const int w = colWidths_[static_cast<size_t>(col)];
    return w < 0 ? defaultColWidth_ : w;
}

void TStringGrid::SetColWidths(int col, int w)
{
    if (col < 0 || col >= colCount_)
        return;
    colWidths_[static_cast<size_t>(col)] = std::max(0, w);
    updateGeometry();
    update();
}

std::string TStringGrid::Cells(int col, int row) const
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return "";
    return cells_[static_cast<size_t>(col)][static_cast<size_t>(row)];
}

void TStringGrid::SetCells(int col, int row, const std::string& text)
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return;
    cells_[static_cast<size_t>(col)][static_cast<size_t>(row)] = text;
    update(CellRect(col, row).ToQRect());
}

// The lower bound fixedCols_ keeps the current cell and the anchor out of the headings.
int TStringGrid::clampCol(int col) const { return std::clamp(col, fixedCols_, colCount_ - 1); }
int TStringGrid::clampRow(int row) const { return std::clamp(row, fixedRows_, rowCount_ - 1); }

TGridRect TStringGrid::Selection() const
{
    return {std::min(anchorCol_, col_), std::min(anchorRow_, row_), std::max(anchorCol_, col_),
            std::max(anchorRow_, row_)};
}

void TStringGrid::SetSelection(const TGridRect& rect)
{
    // The anchor takes the larger corner and the current cell the smaller; Selection() recombines
    // them with min and max. Left 4, Right 2 gives anchor 4, current 2 and a selection from 2 to
    // 4. The event fires even when nothing changed.
    anchorCol_ = clampCol(std::max(rect.Left, rect.Right));
    anchorRow_ = clampRow(std::max(rect.Top, rect.Bottom));
    col_ = clampCol(std::min(rect.Left, rect.Right));
    row_ = clampRow(std::min(rect.Top, rect.Bottom));
    update();
    Fire(OnSelectionChange, this);
}

void TStringGrid::moveTo(int col, int row, bool extend)
{
    // Snapshot taken so the event fires only on a real change, such as a move against a clamped
    // edge.
    const TGridRect before = Selection();
    col_ = clampCol(col);
    row_ = clampRow(row);
    if (!extend) {
        anchorCol_ = col_;
        anchorRow_ = row_;
    }
    if (Selection() == before)
        return;
    update();
    Fire(OnSelectionChange, this);
}

// Each earlier column adds its width plus the line after it; with widths of 64 and a line of 1,
// colLeft(2) is 130, and colLeft(colCount_) is the total width.
int TStringGrid::colLeft(int col) const
{
    int x = 0;
    for (int c = 0; c < col; ++c)
        x += ColWidths(c) + lineWidth_;
    return x;
}

// Walks cumulative right edges, so the line after a column belongs to it: x 64 gives column 0, x
// 65 column 1.
int TStringGrid::colAt(int x) const
{
    if (x < 0)
        return -1;
    int left = 0;
    for (int c = 0; c < colCount_; ++c) {
        left += ColWidths(c) + lineWidth_;
        if (x < left)
            return c;
    }
    return -1;
}

int TStringGrid::rowAt(int y) const
{
    // Rows share one pitch, so a division finds the row; the pitch check keeps that division
    // defined.
    const int pitchY = rowHeight_ + lineWidth_;
    if (y < 0 || pitchY <= 0 || y / pitchY >= rowCount_)
        return -1;
    return y / pitchY;
}

void TStringGrid::MouseToCell(int x, int y, int& col, int& row) const
{
    col = colAt(x);
    row = rowAt(y);
    if (col < 0 || row < 0)
        col = row = -1;
}

TRect TStringGrid::CellRect(int col, int row) const
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return {};
    return Bounds(colLeft(col), row * (rowHeight_ + lineWidth_), ColWidths(col), rowHeight_);
}

QSize TStringGrid::sizeHint() const
{
    return QSize(colLeft(colCount_), rowCount_ * (rowHeight_ + lineWidth_));
}

void TStringGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TCanvas canvas(&painter);
    const QSize used = sizeHint();
    // Grid lines: black between headings, silver between the other cells.
    painter.fillRect(rect(), ToQColor(clBtnFace));
    painter.fillRect(QRect(QPoint(0, 0), used), ToQColor(clSilver));
    const int fixedRight = colLeft(fixedCols_);
    const int fixedBottom = fixedRows_ * (rowHeight_ + lineWidth_);
    painter.fillRect(QRect(0, 0, used.width(), fixedBottom), ToQColor(clBlack));
    painter.fillRect(QRect(0, 0, fixedRight, used.height()), ToQColor(clBlack));
    const TGridRect selection = Selection();
    for (int c = 0; c < colCount_; ++c) {
        for (int r = 0; r < rowCount_; ++r) {
            const TRect cell = CellRect(c, r);
            const bool fixed = c < fixedCols_ || r < fixedRows_;
            const bool selected = !fixed && selection.Contains(c, r);
            canvas.Brush.Style = TBrushStyle::bsSolid;
            canvas.Brush.Color = fixed ? clBtnFace : selected ? clHighlight : clWindow;
            canvas.Font.Color = selected ? clHighlightText : clWindowText;
            // The cell is filled with the brush, then the text is drawn inset.
            canvas.TextRect(cell, cell.Left + kTextInset, cell.Top + kTextInset, Cells(c, r));
            if (fixed)
                canvas.Frame3D(cell, clBtnHighlight, clBtnShadow);
            else if (c == col_ && r == row_ && hasFocus())
                canvas.DrawFocusRect(cell);
        }
    }
}

void TStringGrid::mousePressEvent(QMouseEvent* e)
{
    // Focus is taken for any button, so keys reach the grid after a right click too.
    setFocus(Qt::MouseFocusReason);
    if (e->button() != Qt::LeftButton)
        return;
    int c, r;
    const QPoint p = e->position().toPoint();
    MouseToCell(p.x(), p.y(), c, r);
    // MouseToCell's -1 is below any fixed count, so a miss returns here as well as a heading.
    if (c < fixedCols_ || r < fixedRows_)
        return; // a heading, or no cell
    // Tracking starts only on a selectable cell, so a drag begun on a heading selects nothing.
    tracking_ = true;
    moveTo(c, r, e->modifiers() & Qt::ShiftModifier);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* e)
{
    if (!tracking_ || !(e->buttons() & Qt::LeftButton))
        return;
    // Beyond the cells, or over a heading, the nearest cell is taken.
    const QPoint p = e->position().toPoint();
    int c = colAt(p.x());
    int r = rowAt(p.y());
    // Left of the grid goes to the first non-fixed column, right of it to the last; moveTo then
    // clamps heading columns.
    if (c < 0)
        c = p.x() < 0 ? fixedCols_ : colCount_ - 1;
    if (r < 0)
        r = p.y() < 0 ? fixedRows_ : rowCount_ - 1;
    moveTo(c, r, true);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        tracking_ = false;
}

void TStringGrid::keyPressEvent(QKeyEvent* e)
{
    const bool extend = e->modifiers() & Qt::ShiftModifier;
    switch (e->key()) {
    case Qt::Key_Left: moveTo(col_ - 1, row_, extend); return;
    case Qt::Key_Right: moveTo(col_ + 1, row_, extend); return;
    case Qt::Key_Up: moveTo(col_, row_ - 1, extend); return;
    case Qt::Key_Down: moveTo(col_, row_ + 1, extend); return;
    // Home and End move along the current row only; other keys go to the base class.
    case Qt::Key_Home: moveTo(fixedCols_, row_, extend); return;
    case Qt::Key_End: moveTo(colCount_ - 1, row_, extend); return;
    default: QWidget::keyPressEvent(e);
    }
}

} // namespace orv::gui
