// The slider's picture: painted off-screen into the cached bitmap of its
// size, then copied to the screen at (0, 0). Frame and pictures, groove,
// scale, focus marks and the thumb, in that order.
#include "media/bitmap_cache.h"
#include "media/mm_slider.h"
#include "platform/guard.h"

#include <QPainter>

namespace orv::media {

using gui::TCanvas;
using gui::TRect;

void TMMCustomSlider::paintEvent(QPaintEvent*)
{
    // A zero-sized widget has nothing to paint and no bitmap to acquire.
    if (width() <= 0 || height() <= 0)
        return;
    // A new bitmap is acquired only when none is held or its size differs from the widget's.
    if (!offscreen_ || offscreen_->Width() != width() || offscreen_->Height() != height()) {
        TBitmapCache::Release(offscreen_);
        offscreen_ = TBitmapCache::Acquire(width(), height());
    }
    {
        // The inner scope ends the off-screen painter before its image is copied to the screen.
        QPainter p(&offscreen_->Image());
        TCanvas canvas(&p);
        RunGuarded([&] { Paint(canvas); });
    }
    QPainter screen(this);
    screen.drawImage(0, 0, offscreen_->Image());
}

void TMMCustomSlider::Paint(TCanvas& c)
{
    // Orientation() runs followShape, so a pending size change is applied before anything is
    // drawn.
    const bool vertical = Orientation() == TMMOrientation::orVertical;
    // 1. The frame, the inside and the pictures at the ends of the track.
    const TRect inside = Bevel().Paint(c, gui::Rect(0, 0, width(), height()), true);
    c.Brush.Color = Color();
    c.FillRect(inside);
    const TRect track = TrackRect();
    if (!picLeft_.isNull()) {
        // Each picture is centred across the track: the left one at the inside's start and the
        // right one at the track's far end, where TrackRect stops.
        if (vertical)
            c.Draw(inside.Left + (inside.Width() - picLeft_.width()) / 2, inside.Top, picLeft_);
        else
            c.Draw(inside.Left, inside.Top + (inside.Height() - picLeft_.height()) / 2, picLeft_);
    }
    if (!picRight_.isNull()) {
        if (vertical)
            c.Draw(inside.Left + (inside.Width() - picRight_.width()) / 2, track.Bottom, picRight_);
        else
            c.Draw(track.Right, inside.Top + (inside.Height() - picRight_.height()) / 2, picRight_);
    }

    // 2. The groove's place, 3. the scale beside it.
    const TRect groove = GrooveRect();
    // The scale is drawn before the groove, so the groove covers any overlap.
    if (scale_.Visible())
        paintScale(c, groove);

    // 4. The groove and the focus marks.
    const bool focused = hasFocus();
    const bool focusFill =
        focused && (focusAction_ == TMMFocusAction::faFocusColor || focusAction_ == TMMFocusAction::faAll);
    const bool focusRect =
        focused && (focusAction_ == TMMFocusAction::faFocusRect || focusAction_ == TMMFocusAction::faAll);
    const int grooveBevel = groove_.TotalWidth();
    if (grooveStyle_ == TMMGrooveStyle::gsRect) {
        const TRect inner = groove_.Paint(c, groove, true);
        c.Brush.Color = focusFill ? focusColor_ : grooveColor_;
        c.FillRect(inner);
    } else if (OnDrawGroove) {
        // Owner-drawn grooves get the groove's rectangle without its bevel on the two sides across
        // the track, keeping its full length.
        const TRect across = vertical ? gui::Rect(groove.Left + grooveBevel, groove.Top, groove.Right - grooveBevel, groove.Bottom)
                                      : gui::Rect(groove.Left, groove.Top + grooveBevel, groove.Right, groove.Bottom - grooveBevel);
        OnDrawGroove(this, c, across);
    }
    if (focusRect) {
        // One pixel further out where the frame leaves room for it.
        const bool room = (Bevel().BorderWidth() > 0 && Bevel().BevelInner() == TBevelCut::bvNone) ||
                          Bevel().BorderSpace() > 0;
        // With no room the rectangle falls on the groove's own edge.
        c.DrawFocusRect(room ? Shrink(groove, -1) : groove);
    }

    // 5. The thumb.
    paintThumb(c);
}

void TMMCustomSlider::paintScale(TCanvas& c, const TRect& groove) const
{
    const SliderLayout l = layout();
    const TRect& t = l.track;
    const int size = scale_.Size();
    // spAboveOrLeft draws only above and spBelowOrRight only below; any other value draws both.
    const bool below = scalePosition_ != TMMScalePosition::spAboveOrLeft;
    const bool above = scalePosition_ != TMMScalePosition::spBelowOrRight;
    // The ends lie under the thumb's centre at MinValue and at MaxValue.
    if (!l.vertical()) {
        const int first = t.Left + l.halfWidth();
        // The scale area is last - first + 1 wide, so Draw's length is last - first and its final
        // tick lands exactly on last.
        const int last = t.Right - l.thumbWidth + l.halfWidth();
        if (above)
            scale_.Draw(&c, gui::Rect(first, groove.Top - scaleDistance_ - size, last + 1, groove.Top - scaleDistance_),
                        TMMScaleSide::AboveOrLeft);
        if (below)
            scale_.Draw(&c, gui::Rect(first, groove.Bottom + scaleDistance_, last + 1, groove.Bottom + scaleDistance_ + size),
                        TMMScaleSide::BelowOrRight);
    } else {
        const int first = t.Top + l.halfHeight();
        const int last = t.Bottom - l.thumbHeight + l.halfHeight();
        if (above)
            scale_.Draw(&c, gui::Rect(groove.Left - scaleDistance_ - size, first, groove.Left - scaleDistance_, last + 1),
                        TMMScaleSide::AboveOrLeft);
        if (below)
            scale_.Draw(&c, gui::Rect(groove.Right + scaleDistance_, first, groove.Right + scaleDistance_ + size, last + 1),
                        TMMScaleSide::BelowOrRight);
    }
}

void TMMCustomSlider::paintThumb(TCanvas& c)
{
    const TRect r = ThumbRect();
    if (thumbStyle_ == TMMThumbStyle::tsOwnerDraw) {
        // Owner drawing receives the pressed and lit states so it can show them itself.
        if (OnDrawThumb)
            OnDrawThumb(this, c, r, dragging_, blinkOn_);
        return;
    }
    TRect inner = r;
    // With no border, a one-pixel dark line on the bottom and right edges only, and the face
    // shrinks on those two sides.
    if (thumbBorder_ == 0) {
        // A dark line along the bottom and the right edge only.
        c.Brush.Color = gui::clWindowFrame;
        c.FillRect(gui::Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
        c.FillRect(gui::Rect(r.Right - 1, r.Top, r.Right, r.Bottom));
        inner = gui::Rect(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
    } else {
        // inner becomes what each frame leaves, shrinking by one pixel per frame.
        inner = Frame3D(c, inner, gui::clWindowFrame, gui::clWindowFrame, 1);
    }
    inner = Frame3D(c, inner, gui::clBtnHighlight, gui::clBtnShadow, 1);
    c.Brush.Color = thumbColor_;
    c.FillRect(inner);
    // Disabled hatching takes precedence over the blink.
    if (!isEnabled())
        hatch(c, r, disabledColor_);
    else if (blinkOn_)
        hatch(c, r, gui::clBlack);
}

void TMMCustomSlider::hatch(TCanvas& c, const TRect& r, gui::TColor color) const
{
    c.Brush.Color = color;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left + ((r.Left + y) & 1); x < r.Right; x += 2) // x and y both even or both odd
            c.FillRect(gui::Rect(x, y, x + 1, y + 1));
}

} // namespace orv::media
