/*
 * Paints the tick scale onto a canvas. Draw picks the tick direction from the area's shape and the
 * base edge from Origin and the scale's side, then places each tick with TickOffset and TickLength
 * and, with Connect, joins them by a base line.
 */
#include "media/mm_scale.h"

#include "media/mm_utils.h"

namespace orv::media {

using gui::TCanvas;
using gui::TColor;
using gui::TRect;

int TMMCustomScale::TickOffset(int i, int length, bool horizontal) const
{
    // The product is taken in double, so i * length cannot overflow int; tickCount_ is at least 2
    // through SetTickCount, so the divisor is never zero. For length 99 and 11 ticks, tick 5 lies
    // at 49.5, which is truncated to 49 when vertical.
    const double at = static_cast<double>(i) * length / (tickCount_ - 1);
    return horizontal ? static_cast<int>(RoundHalfEven(at)) : static_cast<int>(at);
}

void TMMCustomScale::Draw(TCanvas* canvas, const TRect& area, TMMScaleSide side) const
{
    if (!canvas)
        throw EMMScaleError("Canvas needed for this operation");
    if (area.IsEmpty())
        return;
    const bool horizontal = area.Width() >= area.Height();
    // The ticks grow from the edge next to the track (inner) or from the far
    // one (outer).
    const bool nearEdge = origin_ == TMMScaleOrigin::soInner;
    // Inner origin below or right of the track grows from the top or left edge, the one facing the
    // track; outer origin above or left does the same.
    const bool fromLowEdge = (side == TMMScaleSide::BelowOrRight) == nearEdge; // top or left edge

    // One line along the tick direction, in pixels [0, len) from the base.
    const int length = (horizontal ? area.Width() : area.Height()) - 1;
    auto line = [&](int along, int from, int len, TColor color) {
        if (len <= 0)
            return;
        canvas->Brush.Color = color;
        if (horizontal) {
            const int x = area.Left + along;
            // From the far edge the span ends at Bottom - from, which is exclusive.
            const int y0 = fromLowEdge ? area.Top + from : area.Bottom - from - len;
            canvas->FillRect(gui::Rect(x, y0, x + 1, y0 + len));
        } else {
            const int y = area.Top + along;
            const int x0 = fromLowEdge ? area.Left + from : area.Right - from - len;
            canvas->FillRect(gui::Rect(x0, y, x0 + len, y + 1));
        }
    };
    auto tick = [&](int along, int len) {
        switch (style_) {
        case TMMScaleStyle::stColor:
            line(along, 0, len, color_);
            break;
        case TMMScaleStyle::stLowered:
            line(along, 0, len, gui::clBtnShadow);
            // Lowered and raised ticks are two pixels wide, with the colours swapped between the
            // two styles.
            line(along + 1, 0, len, gui::clBtnHighlight);
            break;
        case TMMScaleStyle::stRaised:
            line(along, 0, len, gui::clBtnHighlight);
            line(along + 1, 0, len, gui::clBtnShadow);
            break;
        }
    };
    for (int i = 0; i < tickCount_; ++i)
        tick(TickOffset(i, length, horizontal), TickLength(i));
    if (connect_) {
        // The base line from the first tick to the last.
        canvas->Brush.Color = style_ == TMMScaleStyle::stColor ? color_ : gui::clBtnShadow;
        if (horizontal) {
            const int y = fromLowEdge ? area.Top : area.Bottom - 1;
            // The + 1 covers the pixel at offset length, where the last tick stands.
            canvas->FillRect(gui::Rect(area.Left, y, area.Left + length + 1, y + 1));
        } else {
            const int x = fromLowEdge ? area.Left : area.Right - 1;
            canvas->FillRect(gui::Rect(x, area.Top, x + 1, area.Top + length + 1));
        }
    }
}

} // namespace orv::media
