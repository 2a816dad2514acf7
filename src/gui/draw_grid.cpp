/*
 * Draws a grid of equal cells on a scroll area's viewport and lets callbacks paint, select and
 * drag them. Each column takes colWidth_ plus lineWidth_ pixels and each row rowHeight_ plus
 * lineWidth_. leftCol_ and topRow_ are the first visible column and row, and they follow the
 * scroll bars in whole cells through updateScrollBars and scrollContentsBy. Setters store a value,
 * recompute the scroll ranges and mark the whole viewport. InvalidateCell and InvalidateGrid add
 * to the pending_ region, which Update repaints at once and paintEvent shrinks by what it paints.
 * Mouse presses select through SetSelection, and user callbacks run through RunGuarded.
 */
#include "gui/draw_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace orv::gui {

// WA_OpaquePaintEvent tells Qt that paintEvent covers every pixel, so Qt skips erasing the
// background; paintEvent fills the exposed area first. updateScrollBars gives the bars their first
// ranges from the default counts.
TDrawGrid::TDrawGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    updateScrollBars();
}

TDrawGrid::~TDrawGrid()
{
    // A drag still armed or running with this grid as its source is cancelled when the grid goes
    // away.
    if (DragController::Instance().Current() && DragController::Instance().Current()->Source == this)
        DragController::Instance().Cancel();
}

void TDrawGrid::SetColCount(int n)
{
    colCount_ = std::max(0, n);
    // leftCol_ is pulled back to the new last column. With leftCol_ 8 and SetColCount(5) it
    // becomes min(8, 4) = 4; with zero columns it becomes 0.
    leftCol_ = std::min(leftCol_, std::max(0, colCount_ - 1));
    updateScrollBars();
    InvalidateGrid();
}

void TDrawGrid::SetRowCount(int n)
{
    rowCount_ = std::max(0, n);
    topRow_ = std::min(topRow_, std::max(0, rowCount_ - 1));
    updateScrollBars();
    InvalidateGrid();
}

void TDrawGrid::SetDefaultColWidth(int w)
{
    // A width change alters the column pitch, so the visible counts and scroll ranges are
    // recomputed.
    colWidth_ = std::max(0, w);
    updateScrollBars();
    InvalidateGrid();
}

void TDrawGrid::SetDefaultRowHeight(int h)
{
    rowHeight_ = std::max(0, h);
    updateScrollBars();
    InvalidateGrid();
}

void TDrawGrid::SetGridLineWidth(int w)
{
    lineWidth_ = std::max(0, w);
    updateScrollBars();
    InvalidateGrid();
}

void TDrawGrid::SetColor(TColor c)
{
    color_ = c;
    InvalidateGrid();
}

void TDrawGrid::SetScrollBars(TScrollStyle style)
{
    scrollBars_ = style;
    const bool h = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
    const bool v = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    updateScrollBars();
}

void TDrawGrid::SetSelection(int col, int row)
{
    // can starts true, so with no OnSelectCell the move is allowed; the handler vetoes it by
    // setting can to false.
    bool can = true;
    if (OnSelectCell)
        RunGuarded([&] { OnSelectCell(this, col, row, can); });
    if (can)
        SetSelectionSilently(col, row);
}

void TDrawGrid::SetSelectionSilently(int col, int row)
{
    // The same cell means there is nothing to repaint. The values are stored as given, and a cell
    // outside the view is not repainted because its CellRect is empty.
    if (col == col_ && row == row_)
        return;
    InvalidateCell(col_, row_);
    col_ = col;
    row_ = row;
    InvalidateCell(col_, row_);
}

void TDrawGrid::SetTopRow(int row)
{
    // Moving the bar makes Qt call scrollContentsBy, which reads topRow_ from it. topRow_ is still
    // assigned afterwards, so a row past the bar's maximum also takes effect. With 20 rows and 8
    // visible, the maximum is 12, and SetTopRow(15) leaves the bar as it is but sets topRow_ to
    // 15.
    row = std::clamp(row, 0, std::max(0, rowCount_ - 1));
    if (verticalScrollBar()->maximum() >= row)
        verticalScrollBar()->setValue(row);
    topRow_ = row;
    InvalidateGrid();
}

int TDrawGrid::ClientWidth() const { return viewport()->width(); }
int TDrawGrid::ClientHeight() const { return viewport()->height(); }

int TDrawGrid::VisibleRowCount() const
{
    return pitchY() > 0 ? std::max(0, (ClientHeight() + lineWidth_) / pitchY()) : 0;
}

int TDrawGrid::VisibleColCount() const
{
    return pitchX() > 0 ? std::max(0, (ClientWidth() + lineWidth_) / pitchX()) : 0;
}

void TDrawGrid::MouseToCell(int x, int y, int& col, int& row) const
{
    // Both outputs start at -1 and are only overwritten for a point inside an existing cell.
    col = row = -1;
    if (x < 0 || y < 0 || pitchX() <= 0 || pitchY() <= 0)
        return;
    const int c = leftCol_ + x / pitchX();
    const int r = topRow_ + y / pitchY();
    if (c < colCount_ && r < rowCount_) {
        col = c;
        row = r;
    }
}

TRect TDrawGrid::CellRect(int col, int row) const
{
    // Cells scrolled off to the left or top, or outside the counts, give an empty rectangle.
    if (col < leftCol_ || row < topRow_ || col >= colCount_ || row >= rowCount_)
        return {};
    const int x = (col - leftCol_) * pitchX();
    const int y = (row - topRow_) * pitchY();
    // Only a cell that starts past the right or bottom edge is empty. A partly visible cell keeps
    // its full size: column 4 at pitch 65 starts at x = 260 and spans 64 pixels even in a
    // 300-pixel viewport.
    if (x >= ClientWidth() || y >= ClientHeight())
        return {};
    return Bounds(x, y, colWidth_, rowHeight_);
}

void TDrawGrid::InvalidateCell(int col, int row)
{
    const TRect r = CellRect(col, row);
    if (r.IsEmpty())
        return;
    // pending_ records the area for Update, while viewport()->update still schedules Qt's ordinary
    // deferred paint.
    pending_ += r.ToQRect();
    viewport()->update(r.ToQRect());
}

void TDrawGrid::InvalidateGrid()
{
    pending_ += viewport()->rect();
    viewport()->update();
}

void TDrawGrid::Update()
{
    if (pending_.isEmpty())
        return;
    // pending_ is copied and cleared before painting, so anything invalidated during the paint
    // starts a fresh region. A hidden viewport drops the region; Qt paints it when the viewport is
    // shown.
    const QRegion region = pending_;
    pending_ = QRegion();
    if (viewport()->isVisible())
        viewport()->repaint(region);
}

void TDrawGrid::Repaint()
{
    InvalidateGrid();
    Update();
}

TCanvas& TDrawGrid::Canvas()
{
    // Inside paintEvent this returns the canvas on the live painter; elsewhere it returns a lazily
    // made canvas with no paint device.
    if (paintCanvas_)
        return *paintCanvas_;
    // Outside a paint nothing reaches the screen; the next paint draws.
    if (!idleCanvas_)
        idleCanvas_ = std::make_unique<TCanvas>(static_cast<QPaintDevice*>(nullptr));
    return *idleCanvas_;
}

void TDrawGrid::paintEvent(QPaintEvent* e)
{
    // The area Qt is painting now is removed from pending_, so a later Update does not paint it
    // twice.
    pending_ -= e->region();
    QPainter painter(viewport());
    TCanvas canvas(&painter);
    // paintCanvas_ points at a stack object for this paint and is reset at the end, so Canvas()
    // then falls back to the idle canvas.
    paintCanvas_ = &canvas;
    const QRect area = e->rect();
    // Grid lines show where the cells leave a gap.
    painter.fillRect(area, ToQColor(lineWidth_ > 0 ? clBtnFace : color_));
    if (pitchX() > 0 && pitchY() > 0) {
        for (int r = topRow_; r < rowCount_; ++r) {
            const int y = (r - topRow_) * pitchY();
            // Rows are laid out top to bottom, so the first one starting below the client area
            // ends the loop.
            if (y >= ClientHeight())
                break;
            for (int c = leftCol_; c < colCount_; ++c) {
                const TRect cell = CellRect(c, r);
                // An empty rectangle here means this column starts past the right edge, and so do
                // all later ones in the row.
                if (cell.IsEmpty())
                    break;
                // Cells outside the exposed region are skipped, so repainting one invalidated cell
                // calls OnDrawCell for that cell alone.
                if (!e->region().intersects(cell.ToQRect()))
                    continue;
                TGridDrawState state;
                state.Selected = c == col_ && r == row_;
                state.Focused = state.Selected && hasFocus();
                // The clip keeps the default fill and OnDrawCell inside the cell's rectangle, off
                // the grid lines; it is cleared before the next cell.
                canvas.SetClipRect(cell);
                if (DefaultDrawing) {
                    canvas.Brush.Color = state.Selected ? clHighlight : color_;
                    canvas.Brush.Style = TBrushStyle::bsSolid;
                    canvas.FillRect(cell);
                }
                if (OnDrawCell)
                    RunGuarded([&] { OnDrawCell(this, c, r, cell, state); });
                canvas.SetClipRect({});
            }
        }
        // Past the last column and row: the grid colour.
        const int usedW = (colCount_ - leftCol_) * pitchX();
        // With 5 columns, leftCol_ 2 and pitch 65, usedW is 195. In a 300-pixel viewport the strip
        // from x = 195 onward, including the last column's trailing line, gets the grid colour.
        const int usedH = (rowCount_ - topRow_) * pitchY();
        if (usedW < ClientWidth())
            painter.fillRect(QRect(std::max(0, usedW), 0, ClientWidth(), ClientHeight()), ToQColor(color_));
        if (usedH < ClientHeight())
            painter.fillRect(QRect(0, std::max(0, usedH), ClientWidth(), ClientHeight()), ToQColor(color_));
    }
    paintCanvas_ = nullptr;
}

void TDrawGrid::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The visible counts depend on the viewport size, so the scroll ranges and page steps are
    // recomputed after every resize.
    updateScrollBars();
}

void TDrawGrid::updateScrollBars()
{
    // At least 1, so a viewport smaller than one cell still gives a page step of 1.
    const int visibleRows = std::max(1, VisibleRowCount());
    const int visibleCols = std::max(1, VisibleColCount());
    QScrollBar* v = verticalScrollBar();
    // The range ends where the last rows just fill the view. With 20 rows and 8 visible, the range
    // is 0 to 12, and position 12 shows rows 12 to 19.
    v->setRange(0, std::max(0, rowCount_ - visibleRows));
    v->setPageStep(visibleRows);
    v->setSingleStep(1);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, colCount_ - visibleCols));
    h->setPageStep(visibleCols);
    h->setSingleStep(1);
    // When the range shrinks, the first row and column are pulled back inside it.
    topRow_ = std::min(topRow_, v->maximum());
    leftCol_ = std::min(leftCol_, h->maximum());
}

void TDrawGrid::scrollContentsBy(int, int)
{
    // The pixel offsets are ignored. Position is read from the bars in whole rows and columns, and
    // the whole grid repaints instead of scrolling pixels.
    topRow_ = verticalScrollBar()->value();
    leftCol_ = horizontalScrollBar()->value();
    InvalidateGrid();
}

void TDrawGrid::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    // The global press position is kept as the start point that BeginDrag hands to the drag
    // controller.
    lastPressGlobal_ = e->globalPosition().toPoint();
    setFocus(Qt::MouseFocusReason);
    if (e->button() == Qt::LeftButton) {
        // Qt sends a double click's second press as MouseButtonDblClick through
        // mouseDoubleClickEvent into this method. So clickPending_ stays false, and that release
        // fires no OnClick.
        clickPending_ = e->type() == QEvent::MouseButtonPress;
        int c, r;
        MouseToCell(p.x(), p.y(), c, r);
        if (c >= 0)
            SetSelection(c, r);
        // Update paints the changed selection now, before OnMouseDown runs.
        Update();
    }
    if (OnMouseDown)
        RunGuarded([&] { OnMouseDown(this, MouseButtonOf(e->button()), ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
}

void TDrawGrid::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (OnMouseUp)
        RunGuarded([&] { OnMouseUp(this, MouseButtonOf(e->button()), ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
    // OnMouseUp runs first, then OnClick, and only for the release of a single left press.
    if (e->button() == Qt::LeftButton && clickPending_) {
        clickPending_ = false;
        Fire(OnClick, this);
    }
}

void TDrawGrid::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (OnMouseMove)
        RunGuarded([&] { OnMouseMove(this, TMouseButton::mbLeft, ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
}

void TDrawGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A double click is handled as a press (selection, OnMouseDown) followed by OnDblClick.
    mousePressEvent(e);
    Fire(OnDblClick, this);
}

void TDrawGrid::keyPressEvent(QKeyEvent* e)
{
    if (OnKeyDown) {
        int key = e->key();
        // The handler receives key by reference. Setting it to 0 consumes the key, so the scroll
        // area's own keyboard scrolling is skipped.
        RunGuarded([&] { OnKeyDown(this, key, KeyShiftState(*e)); });
        if (key == 0)
            return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

void TDrawGrid::keyReleaseEvent(QKeyEvent* e)
{
    if (OnKeyUp) {
        int key = e->key();
        RunGuarded([&] { OnKeyUp(this, key, KeyShiftState(*e)); });
        if (key == 0)
            return;
    }
    QAbstractScrollArea::keyReleaseEvent(e);
}

void TDrawGrid::BeginDrag(bool immediate, int threshold)
{
    // The drag starts from the last recorded press, so this belongs in a press handler such as
    // OnMouseDown.
    DragController::Instance().BeginDrag(this, lastPressGlobal_, OnStartDrag, OnEndDrag, immediate, threshold);
}

bool TDrawGrid::SinkDragOver(TDragObject& object, QPoint local)
{
    bool accept = false;
    // With no OnDragOver, accept stays false and the grid refuses the drop.
    if (OnDragOver)
        OnDragOver(this, &object, local.x(), local.y(), accept);
    return accept;
}

void TDrawGrid::SinkDragDrop(TDragObject& object, QPoint local)
{
    if (OnDragDrop)
        OnDragDrop(this, &object, local.x(), local.y());
}

// The viewport is the client area, the same coordinate space as MouseToCell and CellRect.
QWidget* TDrawGrid::SinkClientWidget() { return viewport(); }

} // namespace orv::gui
