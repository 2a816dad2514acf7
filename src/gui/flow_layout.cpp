/*
 * Lays out owned layout items in rows that wrap at the available width. One pass, arrange, both
 * measures (for heightForWidth) and places (for setGeometry), so the reported height matches what
 * is placed. sizeHint assumes everything on one row, and minimumSize is the widest single item.
 * Horizontal spacers take no width while rows are measured and share the row's spare width when
 * items are placed.
 */
#include "gui/flow_layout.h"

#include <QWidget>
#include <algorithm>

namespace orv::gui {

namespace {
bool IsStretch(QLayoutItem* item)
{
    // A stretch is any spacer that expands horizontally, as addStretch makes.
    return item->spacerItem() && (item->spacerItem()->expandingDirections() & Qt::Horizontal);
}

// The width an item asks for: its hint, never below its minimum.
QSize Preferred(QLayoutItem* item)
{
    return item->sizeHint().expandedTo(item->minimumSize());
}
} // namespace

FlowLayout::FlowLayout(QWidget* parent) : QLayout(parent)
{
    // Margins and spacing start at zero, so items sit edge to edge until setSpacing or
    // setContentsMargins changes them.
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items and deletes them here; deleting a QWidgetItem does not delete its
    // widget.
    for (QLayoutItem* item : items_)
        delete item;
}

void FlowLayout::insertWidget(int index, QWidget* w)
{
    // addChildWidget makes the widget a child of the layout's parent widget before it is wrapped
    // in an item.
    addChildWidget(w);
    auto* item = new QWidgetItem(w);
    // -1 and any other index outside 0..count() append.
    if (index < 0 || index > count())
        items_.push_back(item);
    else
        items_.insert(items_.begin() + index, item);
    invalidate();
}

void FlowLayout::addStretch()
{
    items_.push_back(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? items_[static_cast<size_t>(index)] : nullptr;
}

// The removed item passes to the caller, who must delete it.
QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = items_[static_cast<size_t>(index)];
    items_.erase(items_.begin() + index);
    return item;
}

int FlowLayout::count() const { return static_cast<int>(items_.size()); }

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

// The height is measured with a zero-height rectangle of the given width, without moving any item.
int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::sizeHint() const
{
    // One row of everything.
    int w = 0, h = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const QSize s = Preferred(item);
        // Spacing is added after every item, the last included.
        w += s.width() + spacing();
        h = std::max(h, s.height());
    }
    const QMargins m = contentsMargins();
    return QSize(w + m.left() + m.right(), h + m.top() + m.bottom());
}

QSize FlowLayout::minimumSize() const
{
    // The widest item on a row of its own.
    QSize s;
    // Stretches are left out because their preferred size says nothing about the room they need.
    for (QLayoutItem* item : items_)
        if (!item->isEmpty() && !IsStretch(item))
            s = s.expandedTo(Preferred(item));
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // A negative spacing is treated as zero.
    const int gap = std::max(0, spacing());
    int y = area.y();

    // Rows: consecutive items whose preferred widths fit the area's width
    // (an item wider than the area stands alone).
    size_t first = 0;
    while (first < items_.size()) {
        size_t end = first;
        int used = 0, rowHeight = 0, stretches = 0;
        for (; end < items_.size(); ++end) {
            QLayoutItem* item = items_[end];
            // Stretches and hidden items take no width while a row is measured. A stretch just
            // before a wrapped item stays on the earlier row.
            if (IsStretch(item)) {
                ++stretches;
                continue;
            }
            if (item->isEmpty())
                continue;
            const QSize s = Preferred(item);
            const int needed = (used > 0 ? used + gap : 0) + s.width();
            // The first item of a row is placed even if it is wider than the area. With an area of
            // 200, gap 4 and items 80 wide, used goes 80, 164, then 248 > 200, so the third item
            // starts the next row.
            if (used > 0 && needed > area.width())
                break;
            used = needed;
            rowHeight = std::max(rowHeight, s.height());
        }
        if (apply) {
            const int spare = std::max(0, area.width() - used);
            int x = area.x(), shared = 0;
            bool placedAny = false;
            for (size_t i = first; i < end; ++i) {
                QLayoutItem* item = items_[i];
                if (IsStretch(item)) {
                    // The stretches share what is left of the row.
                    const int share = spare / stretches + (shared < spare % stretches ? 1 : 0);
                    ++shared;
                    x += share;
                    continue;
                }
                if (item->isEmpty())
                    continue;
                const QSize s = Preferred(item);
                if (placedAny)
                    x += gap;
                // Each item gets its preferred width and the full row height.
                item->setGeometry(QRect(x, y, s.width(), rowHeight));
                x += s.width();
                placedAny = true;
            }
        }
        y += rowHeight;
        first = end;
        // A row of height 0, made only of stretches or hidden items, adds no gap below it.
        if (first < items_.size() && rowHeight > 0)
            y += gap;
    }
    const QMargins m = contentsMargins();
    // The returned height includes the top and bottom margins, matching what heightForWidth must
    // report.
    return y - area.y() + m.top() + m.bottom();
}

} // namespace orv::gui
