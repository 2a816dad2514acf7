/*
 * Docks child widgets along the edges of their parent. Add records each widget with its side and
 * extent. setGeometry walks the entries in the order they were added: top, bottom, left and right
 * pieces each cut a strip off the remaining rectangle, and client pieces take what is left.
 * Extents live only in entries_, so Extent, SetExtent, AlignOf and MaxExtent find a widget by
 * pointer with a linear scan. TSplitter reads and changes these extents through the layout while
 * the user drags it, bounded by MaxExtent, and calls OnMoved on release.
 */
#include "gui/align_layout.h"

#include "gui/canvas.h"
#include "platform/guard.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdint>

namespace orv::gui {

TAlignLayout::TAlignLayout(QWidget* parent) : QLayout(parent)
{
    // No margins or spacing, so docked pieces touch the parent's edges and each other; setGeometry
    // adds no gaps of its own.
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

TAlignLayout::~TAlignLayout()
{
    // The layout deletes every item it still holds, whether Add allocated it or addItem received
    // it; takeAt removes an entry without deleting its item.
    for (Entry& e : entries_)
        delete e.item;
}

void TAlignLayout::Add(QWidget* w, TAlign align, int extent)
{
    addChildWidget(w);
    if (extent < 0) {
        const QSize hint = w->sizeHint();
        // For example, a left-docked panel whose hint is 200 x 50 gets extent 200, while a top bar
        // with the same hint gets 50.
        extent = (align == TAlign::alLeft || align == TAlign::alRight) ? hint.width() : hint.height();
    }
    // Negative extents are stored as 0.
    entries_.push_back({new QWidgetItem(w), align, std::max(0, extent)});
    // Marks the layout dirty so the next layout pass places the new entry.
    invalidate();
}

TAlignLayout::Entry* TAlignLayout::find(const QWidget* w)
{
    for (Entry& e : entries_)
        if (e.item->widget() == w)
            return &e;
    return nullptr;
}

const TAlignLayout::Entry* TAlignLayout::find(const QWidget* w) const
{
    // The const overload reuses the scan, which only reads entries_.
    return const_cast<TAlignLayout*>(this)->find(w);
}

int TAlignLayout::Extent(const QWidget* w) const
{
    const Entry* e = find(w);
    // A widget that was never added reports 0.
    return e ? e->extent : 0;
}

int TAlignLayout::MaxExtent(const QWidget* w, int keep) const
{
    const Entry* target = find(w);
    if (!target)
        return 0;
    const bool across = target->align == TAlign::alLeft || target->align == TAlign::alRight;
    // Uses the parent's contents rectangle when there is a parent, otherwise the rectangle last
    // given to setGeometry.
    const QRect area = parentWidget() ? parentWidget()->contentsRect() : geometry();
    int64_t room = across ? area.width() : area.height();
    for (const Entry& e : entries_) {
        // Hidden widgets take no room in setGeometry, so they are not subtracted here.
        if (&e == target || e.item->isEmpty())
            continue;
        const bool sameAxis = across ? (e.align == TAlign::alLeft || e.align == TAlign::alRight)
                                     : (e.align == TAlign::alTop || e.align == TAlign::alBottom);
        // Only controls on the same axis reduce the room; client and alNone entries are never
        // subtracted. Example: width 800, another left panel of 200, a right panel of 150 and keep
        // 30 give 800 - 200 - 150 - 30 = 420.
        if (sameAxis)
            room -= e.extent;
    }
    // The 64-bit sum cannot overflow while many extents are subtracted; the result is clamped to 0
    // .. INT32_MAX.
    return static_cast<int>(std::clamp<int64_t>(room - keep, 0, INT32_MAX));
}

void TAlignLayout::SetExtent(QWidget* w, int extent)
{
    if (Entry* e = find(w)) {
        e->extent = std::max(0, extent);
        // Laid out at once, over the rectangle Qt gives the layout (below
        // the form's menu bar), so that what is measured next is final.
        invalidate();
        activate();
    }
}

TAlign TAlignLayout::AlignOf(const QWidget* w) const
{
    const Entry* e = find(w);
    return e ? e->align : TAlign::alNone;
}

// Items added through the QLayout interface are docked as client with extent 0.
void TAlignLayout::addItem(QLayoutItem* item) { entries_.push_back({item, TAlign::alClient, 0}); }

QLayoutItem* TAlignLayout::itemAt(int index) const
{
    // Out-of-range indices return nullptr, which is how Qt ends its walk over the items.
    return index >= 0 && index < static_cast<int>(entries_.size()) ? entries_[static_cast<size_t>(index)].item
                                                                    : nullptr;
}

QLayoutItem* TAlignLayout::takeAt(int index)
{
    if (index < 0 || index >= static_cast<int>(entries_.size()))
        return nullptr;
    QLayoutItem* item = entries_[static_cast<size_t>(index)].item;
    // Erasing shifts every later entry down by one, and with it the docking order.
    entries_.erase(entries_.begin() + index);
    return item;
}

int TAlignLayout::count() const { return static_cast<int>(entries_.size()); }

QSize TAlignLayout::sizeHint() const
{
    int64_t w = 0, h = 0; // extents come from stored settings: no overflow
    for (const Entry& e : entries_) {
        if (e.item->isEmpty())
            continue;
        if (e.align == TAlign::alTop || e.align == TAlign::alBottom)
            h += e.extent;
        else if (e.align == TAlign::alLeft || e.align == TAlign::alRight)
            w += e.extent;
    }
    // Each side is clamped to 100 .. QWIDGETSIZE_MAX; a single 30-pixel top bar with nothing on
    // the sides gives 100 x 100.
    const auto side = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 100, QWIDGETSIZE_MAX)); };
    return QSize(side(w), side(h));
}

// A zero minimum lets the parent shrink freely; setGeometry clips each piece to the space that is
// left.
QSize TAlignLayout::minimumSize() const { return QSize(0, 0); }

int TAlignLayout::heightAcross(const Entry& e, int width)
{
    // A wrapping bar takes the height it reports for this width, never below 0; any other item
    // uses its stored extent.
    return e.item->hasHeightForWidth() ? std::max(0, e.item->heightForWidth(width)) : e.extent;
}

void TAlignLayout::setGeometry(const QRect& rect)
{
    // Stores rect so that geometry() returns it when MaxExtent has no parent widget.
    QLayout::setGeometry(rect);
    int left = rect.left(), top = rect.top();
    // right and bottom are exclusive edges.
    int right = rect.left() + rect.width(), bottom = rect.top() + rect.height();
    for (Entry& e : entries_) {
        if (e.item->isEmpty()) // hidden widgets take no room
            continue;
        // Recomputed for each entry from the shrinking rectangle; once the space is used up, later
        // pieces get 0.
        const int w = std::max(0, right - left), h = std::max(0, bottom - top);
        QRect r;
        switch (e.align) {
        case TAlign::alTop:
            // Example: in 800 x 600, a 30-pixel top bar gets (0,0,800,30) and top becomes 30; a
            // 20-pixel bottom bar then gets y 580; a 200-pixel left panel then gets
            // (0,30,200,550).
            r = QRect(left, top, w, std::min(heightAcross(e, w), h));
            top += r.height();
            break;
        case TAlign::alBottom:
            r = QRect(left, bottom - std::min(heightAcross(e, w), h), w, std::min(heightAcross(e, w), h));
            bottom -= r.height();
            break;
        case TAlign::alLeft:
            r = QRect(left, top, std::min(e.extent, w), h);
            left += r.width();
            break;
        case TAlign::alRight:
            r = QRect(right - std::min(e.extent, w), top, std::min(e.extent, w), h);
            right -= r.width();
            break;
        case TAlign::alClient:
            // A client piece leaves the edges where they are, so any entry after it is still cut
            // from the same remaining area.
            r = QRect(left, top, w, h);
            break;
        case TAlign::alNone:
            // alNone entries are given no geometry and use no room.
            continue;
        }
        // Items without a widget still move the edges but place nothing.
        if (QWidget* widget = e.item->widget())
            widget->setGeometry(r);
    }
}

TSplitter::TSplitter(QWidget* parent, TAlignLayout* layout, QWidget* resized, int minExtent)
    : QWidget(parent), layout_(layout), resized_(resized), minExtent_(minExtent)
{
    // The cursor is chosen once, so resized must already be added to the layout; if it is not,
    // AlignOf gives alNone and the vertical-split cursor is used.
    const TAlign a = layout_->AlignOf(resized_);
    const bool vertical = a == TAlign::alLeft || a == TAlign::alRight;
    setCursor(vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void TSplitter::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    const TAlign a = layout_->AlignOf(resized_);
    const bool vertical = a == TAlign::alLeft || a == TAlign::alRight;
    // Global coordinates stay steady while the splitter itself moves with the layout during the
    // drag.
    pressPos_ = vertical ? e->globalPosition().toPoint().x() : e->globalPosition().toPoint().y();
    // Each drag measures from the extent at the press, not from the previous move.
    pressExtent_ = layout_->Extent(resized_);
}

void TSplitter::mouseMoveEvent(QMouseEvent* e)
{
    if (!dragging_)
        return;
    const TAlign a = layout_->AlignOf(resized_);
    const bool vertical = a == TAlign::alLeft || a == TAlign::alRight;
    const int pos = vertical ? e->globalPosition().toPoint().x() : e->globalPosition().toPoint().y();
    const int delta = pos - pressPos_;
    // Left and top controls grow as the mouse moves right or down, right and bottom controls as it
    // moves left or up. Example: a right panel of 200 pressed at x 500 and moved to x 460 gives
    // delta -40 and wanted 240.
    const bool growsWithDelta = a == TAlign::alLeft || a == TAlign::alTop;
    const int64_t wanted = int64_t(pressExtent_) + (growsWithDelta ? delta : -delta);
    const int64_t largest = layout_->MaxExtent(resized_, minExtent_);
    // Clamped to minExtent .. MaxExtent(keep = minExtent), with minExtent taking precedence: a
    // largest of 20 with minExtent 30 gives 30.
    layout_->SetExtent(resized_, static_cast<int>(std::max<int64_t>(minExtent_, std::min(wanted, largest))));
}

void TSplitter::mouseReleaseEvent(QMouseEvent*)
{
    if (!dragging_)
        return;
    dragging_ = false;
    // OnMoved runs once per drag, on release, through RunGuarded.
    if (OnMoved)
        RunGuarded(OnMoved);
}

void TSplitter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(clBtnFace));
}

} // namespace orv::gui
