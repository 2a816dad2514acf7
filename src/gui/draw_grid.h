// An owner-drawn grid of equal cells, as the GUI library's draw grid:
// OnDrawCell paints each visible cell through a canvas; MouseToCell and
// CellRect map between points and cells; InvalidateCell marks one cell and
// Update paints what is marked at once. A click selects the cell under it
// (asking OnSelectCell) before OnMouseDown runs, and a left button let go
// after a single press is a click (OnClick, after OnMouseUp; the release
// that ends a double click is none); SetSelectionSilently moves the
// selection without asking. Rows scroll whole (TopRow).
#pragma once

#include "gui/canvas.h"
#include "gui/drag.h"
#include "gui/events.h"

#include <QAbstractScrollArea>
#include <QRegion>
#include <memory>

namespace orv::gui {

struct TGridDrawState {
    bool Selected = false;
    bool Focused = false;
};

using TDrawCellEvent = std::function<void(QObject* sender, int col, int row, const TRect& rect, TGridDrawState state)>;
using TSelectCellEvent = std::function<void(QObject* sender, int col, int row, bool& canSelect)>;

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TDrawGrid : public QAbstractScrollArea, public TDragSink {
public:
    explicit TDrawGrid(QWidget* parent);
    ~TDrawGrid() override;

    int ColCount() const { return colCount_; }
    void SetColCount(int n);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int n);
    int DefaultColWidth() const { return colWidth_; }
    void SetDefaultColWidth(int w);
    int DefaultRowHeight() const { return rowHeight_; }
    void SetDefaultRowHeight(int h);
    int GridLineWidth() const { return lineWidth_; }
    void SetGridLineWidth(int w);
    TColor Color() const { return color_; }
    void SetColor(TColor c);
    void SetScrollBars(TScrollStyle style);
    // Fill each cell with the grid colour (or clHighlight when selected)
    // before OnDrawCell.
    bool DefaultDrawing = true;

    int Col() const { return col_; }
    int Row() const { return row_; }
    // As a click would: asks OnSelectCell.
    void SetSelection(int col, int row);
    void SetSelectionSilently(int col, int row);

    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    int VisibleRowCount() const; // rows wholly visible
    int VisibleColCount() const;

    // Client width and height (the drawing area without scroll bars).
    int ClientWidth() const;
    int ClientHeight() const;

    // The cell under a client point; -1, -1 when there is none.
    void MouseToCell(int x, int y, int& col, int& row) const;
    // The client rectangle of a cell; empty when it is not visible.
    TRect CellRect(int col, int row) const;
    void InvalidateCell(int col, int row);
    void InvalidateGrid();
    // Paints the marked cells now.
    void Update();
    // Marks everything and paints now.
    void Repaint();

    // The canvas of the paint in progress (valid inside OnDrawCell).
    TCanvas& Canvas();

    // Arms a drag from this grid (from OnMouseDown): OnStartDrag makes the
    // drag object once the mouse moves past the threshold.
    void BeginDrag(bool immediate, int threshold = 5);

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    TMouseEvent OnMouseDown, OnMouseUp, OnMouseMove;
    TNotifyEvent OnClick, OnDblClick;
    TKeyEvent OnKeyDown, OnKeyUp;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TStartDragEvent OnStartDrag;
    TEndDragEvent OnEndDrag;
    std::string Name;

    // TDragSink
    bool SinkDragOver(TDragObject& object, QPoint local) override;
    void SinkDragDrop(TDragObject& object, QPoint local) override;
    QWidget* SinkClientWidget() override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBars();
    int pitchX() const { return colWidth_ + lineWidth_; }
    int pitchY() const { return rowHeight_ + lineWidth_; }

    int colCount_ = 5, rowCount_ = 5;
    int colWidth_ = 64, rowHeight_ = 24, lineWidth_ = 1;
    int col_ = 0, row_ = 0, topRow_ = 0, leftCol_ = 0;
    TColor color_ = clWindow;
    TScrollStyle scrollBars_ = TScrollStyle::ssBoth;
    QRegion pending_;
    TCanvas* paintCanvas_ = nullptr;
    std::unique_ptr<TCanvas> idleCanvas_;
    QPoint lastPressGlobal_;
    bool clickPending_ = false; // a single left press waits for its release
};

} // namespace orv::gui
