/*
 * Implements the track-bar's behaviour: position and range, layout, cursor, focus blinking and
 * input. Geometry comes from the media:: functions fed by layout(). Each change to the position or
 * to a layout input ends in setInternalPosition or relayout, which recompute thumbRect_ and
 * repaint. Orientation and the thumb rectangle are refreshed lazily through followShape whenever
 * they are read. One process-wide blink timer belongs to the focused slider. Keys and the left
 * mouse button raise OnTrack and then OnTrackEnd, and user handlers run through RunGuarded.
 */
#include "media/mm_slider.h"

#include "media/bitmap_cache.h"
#include "media/mm_resources.h"
#include "media/mm_utils.h"
#include "platform/ttimer.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>

namespace orv::media {

namespace {
// One blink timer for all sliders, held by the slider that has the focus.
struct SharedBlink {
    // Exists only while some slider owns the blink; stopBlink destroys it.
    std::unique_ptr<TTimer> timer;
    TMMCustomSlider* owner = nullptr;
};

SharedBlink& Blink()
{
    // A function-local static, created on the first call.
    static SharedBlink blink;
    return blink;
}

// faAll blinks the thumb as well as doing its other focus marks.
bool BlinksThumb(TMMFocusAction a) { return a == TMMFocusAction::faFocusThumb || a == TMMFocusAction::faAll; }
} // namespace

TMMCustomSlider::TMMCustomSlider(QWidget* parent) : TMMCustomControl(parent)
{
    Bevel().SetBorderWidth(5);
    // Groove changes only repaint, while scale changes can move the thumb's layout and so
    // relayout.
    groove_.OnChange = [this](TMMObject*) { update(); };
    scale_.SetVisible(false);
    scale_.SetOrigin(TMMScaleOrigin::soOuter);
    scale_.SetConnect(true);
    scale_.OnChange = [this] { relayout(); };
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    resize(200, 40);
    // Computes the first thumb rectangle from the defaults above.
    relayout();
}

TMMCustomSlider::~TMMCustomSlider()
{
    // Stopping the blink first drops the shared timer, whose callback captures this, and the
    // handlers are cleared so later changes to the members do not call back into a dying slider.
    stopBlink();
    groove_.OnChange = nullptr;
    scale_.OnChange = nullptr;
    TBitmapCache::Release(offscreen_);
}

void TMMCustomSlider::followShape() const
{
    // With the size unchanged nothing happens, so an orientation set by SetOrientation survives
    // until the next size change. A square shape counts as horizontal.
    if (size() == shapeSeen_)
        return;
    // Must come before the ThumbRect call: layout() reaches TrackRect, which calls followShape
    // again, and only the stored size ends that nested call at once.
    shapeSeen_ = size();
    orientation_ = height() > width() ? TMMOrientation::orVertical : TMMOrientation::orHorizontal;
    thumbRect_ = media::ThumbRect(layout(), position_);
}

TMMOrientation TMMCustomSlider::Orientation() const
{
    followShape();
    return orientation_;
}

gui::TRect TMMCustomSlider::ThumbRect() const
{
    followShape();
    return thumbRect_;
}

SliderLayout TMMCustomSlider::layout() const
{
    // A snapshot of every input the geometry functions need; it reads orientation_ directly,
    // relying on TrackRect to have run followShape.
    SliderLayout l;
    l.track = TrackRect();
    l.orientation = orientation_;
    l.thumbWidth = thumbWidth_;
    l.thumbHeight = thumbHeight_;
    l.minValue = minValue_;
    l.maxValue = maxValue_;
    l.scaleVisible = scale_.Visible();
    l.scalePosition = scalePosition_;
    return l;
}

gui::TRect TMMCustomSlider::TrackRect() const
{
    followShape();
    gui::TRect t = ClientRect();
    const bool vertical = orientation_ == TMMOrientation::orVertical;
    // The end pictures shorten the track along its length: the top and bottom when vertical, the
    // left and right when horizontal.
    if (!picLeft_.isNull()) {
        if (vertical)
            t.Top += picLeft_.height();
        else
            t.Left += picLeft_.width();
    }
    if (!picRight_.isNull()) {
        if (vertical)
            t.Bottom -= picRight_.height();
        else
            t.Right -= picRight_.width();
    }
    return t;
}

gui::TRect TMMCustomSlider::GrooveRect() const { return media::GrooveRect(layout(), grooveSize_, groove_.TotalWidth()); }

void TMMCustomSlider::relayout()
{
    thumbRect_ = media::ThumbRect(layout(), position_);
    update();
}

void TMMCustomSlider::BevelChanged() { relayout(); }

bool TMMCustomSlider::setInternalPosition(int64_t value, bool force)
{
    // The wide parameter lets callers pass sums such as position plus page size that may leave
    // int32 range, since the value is clamped before it is narrowed.
    const auto v = static_cast<int32_t>(Clamp(value, minValue_, maxValue_));
    if (v == position_ && !force)
        return false;
    position_ = v;
    // In design mode only the value is stored, with no new thumb, no repaint and no OnChange.
    if (Designing())
        return true;
    // ThumbRect() runs followShape first, so the old rectangle matches the current shape.
    const gui::TRect old = ThumbRect();
    thumbRect_ = media::ThumbRect(layout(), position_);
    if (!(old == thumbRect_))
        update();
    // Fires whenever the value changed or force was set, even if the thumb did not move a pixel.
    gui::Fire(OnChange, this);
    return true;
}

void TMMCustomSlider::SetRange(int32_t minValue, int32_t maxValue)
{
    // Without this, minValue + 1 below would overflow.
    if (minValue == INT32_MAX)
        minValue = INT32_MAX - 1; // leaves room for MinValue + 1
    minValue_ = minValue;
    maxValue_ = std::max(maxValue, minValue + 1);
    // force makes OnChange fire even when the clamped position stays the same.
    setInternalPosition(Clamp(position_, minValue_, maxValue_), true);
    // Also covers design mode, where setInternalPosition leaves the thumb alone.
    relayout();
}

int32_t TMMCustomSlider::Position() const
{
    const auto p = static_cast<int32_t>(Clamp(position_, minValue_, maxValue_));
    // In logarithmic mode 0 passes through unmapped.
    if (!logarithmic_ || p == 0)
        return p;
    return LogPositionToValue(p, minValue_, maxValue_, sensitivity_);
}

void TMMCustomSlider::SetPosition(int32_t value)
{
    if (!logarithmic_ || value == 0)
        setInternalPosition(value);
    else
        setInternalPosition(LogValueToPosition(value, minValue_, maxValue_, sensitivity_));
}

void TMMCustomSlider::SetLogarithmic(bool v)
{
    if (v == logarithmic_)
        return;
    // The value is read under the old mapping and written back under the new one, so the value
    // stays while the thumb moves.
    const int32_t value = Position();
    logarithmic_ = v;
    SetPosition(value);
}

void TMMCustomSlider::SetSensitivity(int32_t v)
{
    // Clamped before the comparison, so out-of-range requests that clamp to the current value
    // change nothing.
    v = static_cast<int32_t>(Clamp(v, -96, -20));
    if (v == sensitivity_)
        return;
    const int32_t value = Position();
    sensitivity_ = v;
    SetPosition(value);
}

void TMMCustomSlider::SetOrientation(TMMOrientation v)
{
    // Applies any pending size change first, so it cannot later overwrite the new orientation.
    followShape();
    if (v == orientation_)
        return;
    orientation_ = v;
    if (Designing()) {
        // In design mode the thumb's sides swap, and the control is turned on its side unless it
        // is square or already shaped to suit.
        std::swap(thumbWidth_, thumbHeight_);
        const bool wantsTall = v == TMMOrientation::orVertical;
        if ((height() > width()) != wantsTall && height() != width())
            resize(height(), width()); // the resize keeps the new orientation: the shape now suits it
    }
    relayout();
}

void TMMCustomSlider::SetThumbWidth(uint8_t v)
{
    if (v == thumbWidth_)
        return;
    thumbWidth_ = v;
    relayout();
}

void TMMCustomSlider::SetThumbHeight(uint8_t v)
{
    if (v == thumbHeight_)
        return;
    thumbHeight_ = v;
    relayout();
}

void TMMCustomSlider::SetScalePosition(TMMScalePosition v)
{
    if (v == scalePosition_)
        return;
    scalePosition_ = v;
    relayout();
}

void TMMCustomSlider::SetPicLeft(const QImage& picture)
{
    picLeft_ = picture;
    relayout();
}

void TMMCustomSlider::SetPicRight(const QImage& picture)
{
    picRight_ = picture;
    relayout();
}

void TMMCustomSlider::SetHandCursor(bool v)
{
    handCursor_ = v;
    updateCursor();
}

void TMMCustomSlider::SetThumbCursor(gui::TCursor v)
{
    thumbCursor_ = v;
    updateCursor();
}

void TMMCustomSlider::SetCursor(gui::TCursor v)
{
    cursor_ = v;
    updateCursor();
}

void TMMCustomSlider::updateCursor()
{
    gui::TCursor shown = cursor_;
    Qt::CursorShape shape = gui::CursorShapeOf(cursor_);
    // Over the thumb the hand cursor wins over ThumbCursor; crDefault shows no own cursor at all.
    if (thumbHover_) {
        if (handCursor_) {
            setCursor(QCursor(LibraryCursorShape(kCursorHand)));
            return;
        }
        shown = thumbCursor_;
        shape = gui::CursorShapeOf(thumbCursor_);
    }
    if (shown == gui::TCursor::crDefault)
        unsetCursor();
    else
        setCursor(QCursor(shape));
}

// Focus and blinking

void TMMCustomSlider::SetFocusAction(TMMFocusAction v)
{
    if (v == focusAction_)
        return;
    focusAction_ = v;
    // Stopping also clears a lit blink when the new action no longer blinks.
    if (hasFocus() && BlinksThumb(v))
        startBlink();
    else
        stopBlink();
    update();
}

bool TMMCustomSlider::Blinking() const { return Blink().owner == this; }

void TMMCustomSlider::startBlink()
{
    SharedBlink& blink = Blink();
    // Taking the blink from another slider stops it, which destroys the timer, so a fresh one is
    // made below.
    if (blink.owner && blink.owner != this)
        blink.owner->stopBlink();
    blink.owner = this;
    if (!blink.timer)
        blink.timer = std::make_unique<TTimer>();
    blink.timer->SetInterval(kBlinkInterval);
    // Each tick toggles the lit state and repaints only the thumb.
    blink.timer->SetOnTimer([this] {
        blinkOn_ = !blinkOn_;
        update(thumbRect_.ToQRect());
    });
    blink.timer->SetEnabled(true);
}

void TMMCustomSlider::stopBlink()
{
    SharedBlink& blink = Blink();
    // Only the owner destroys the timer, but any slider clears its own lit state.
    if (blink.owner == this) {
        blink.owner = nullptr;
        blink.timer.reset();
    }
    if (blinkOn_) {
        blinkOn_ = false;
        update(thumbRect_.ToQRect());
    }
}

void TMMCustomSlider::focusInEvent(QFocusEvent* e)
{
    TMMCustomControl::focusInEvent(e);
    // The full repaint shows or hides the focus rectangle and focus colour.
    if (BlinksThumb(focusAction_))
        startBlink();
    update();
    gui::Fire(OnGetFocus, this);
}

void TMMCustomSlider::focusOutEvent(QFocusEvent* e)
{
    TMMCustomControl::focusOutEvent(e);
    stopBlink();
    update();
    gui::Fire(OnLostFocus, this);
}

void TMMCustomSlider::changeEvent(QEvent* e)
{
    TMMCustomControl::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        // A disabled slider does not blink; its thumb is hatched instead.
        if (!isEnabled())
            stopBlink();
        update();
    }
}

// Size

void TMMCustomSlider::resizeEvent(QResizeEvent* e)
{
    TMMCustomControl::resizeEvent(e);
    followShape();
    // The bitmap of the old size is released here; paintEvent acquires one of the new size.
    TBitmapCache::Release(offscreen_);
    relayout();
}

// Keys

void TMMCustomSlider::keyPressEvent(QKeyEvent* e)
{
    // KeyPosition yields a position only for the slider's keys; tracking starts only if that
    // position actually changed.
    const auto next = KeyPosition(layout(), e->key(), position_, lineSize_, pageSize_);
    if (next && setInternalPosition(*next)) {
        tracking_ = true;
        gui::Fire(OnTrack, this);
    }
    int key = e->key();
    if (OnKeyDown)
        RunGuarded([&] { OnKeyDown(this, key, gui::ShiftStateOf(e->modifiers())); });
    // A key of 0 after the handler is accepted as well.
    if (next || key == 0)
        e->accept();
    else
        TMMCustomControl::keyPressEvent(e); // not the slider's: the form may take it
}

void TMMCustomSlider::keyReleaseEvent(QKeyEvent* e)
{
    // Auto-repeat releases are swallowed, so holding a key keeps one tracking run going.
    if (e->isAutoRepeat()) {
        e->accept();
        return;
    }
    if (tracking_) {
        tracking_ = false;
        gui::Fire(OnTrackEnd, this);
    }
    int key = e->key();
    if (OnKeyUp)
        RunGuarded([&] { OnKeyUp(this, key, gui::ShiftStateOf(e->modifiers())); });
    TMMCustomControl::keyReleaseEvent(e);
}

// Mouse

void TMMCustomSlider::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint at = e->position().toPoint();
    if (e->button() == Qt::LeftButton) {
        // Dragging starts only on the thumb. The start coordinate and position let DragPosition
        // move relative to the grab point rather than jump.
        dragging_ = ThumbRect().Contains(at.x(), at.y());
        dragStartCoordinate_ = orientation_ == TMMOrientation::orVertical ? at.y() : at.x();
        dragStartPosition_ = position_;
        if (dragging_) {
            update(thumbRect_.ToQRect()); // pressed
        } else {
            // A click off the thumb jumps to that point; when nothing moves, the full repaint
            // still redraws the control.
            const auto value = PointToValue(layout(), at.x(), at.y());
            if (!value || !setInternalPosition(*value))
                update();
        }
        // Only the left button tracks: only its release ends tracking.
        tracking_ = true;
        gui::Fire(OnTrack, this);
    }
    if (OnMouseDown)
        RunGuarded([&] {
            OnMouseDown(this, gui::MouseButtonOf(e->button()), gui::ShiftStateOf(e->modifiers(), e->buttons()), at.x(),
                        at.y());
        });
}

void TMMCustomSlider::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    // Hover is not updated while dragging, so the cursor does not change mid-drag.
    if (!dragging_) {
        const bool over = ThumbRect().Contains(at.x(), at.y());
        if (over != thumbHover_) {
            thumbHover_ = over;
            updateCursor();
        }
    } else if (e->buttons() & Qt::LeftButton) {
        const auto next = DragPosition(layout(), dragStartCoordinate_, dragStartPosition_, at.x(), at.y());
        if (next && setInternalPosition(*next))
            gui::Fire(OnTrack, this);
    }
    if (OnMouseMove)
        RunGuarded([&] {
            // The button reported is mbLeft whatever buttons are down.
            OnMouseMove(this, gui::TMouseButton::mbLeft, gui::ShiftStateOf(e->modifiers(), e->buttons()), at.x(), at.y());
        });
}

void TMMCustomSlider::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    if (e->button() == Qt::LeftButton) {
        dragging_ = false;
        // A full repaint draws the thumb no longer pressed.
        update();
        if (tracking_) {
            tracking_ = false;
            gui::Fire(OnTrackEnd, this);
        }
    }
    if (OnMouseUp)
        RunGuarded([&] {
            OnMouseUp(this, gui::MouseButtonOf(e->button()), gui::ShiftStateOf(e->modifiers(), e->buttons()), at.x(),
                      at.y());
        });
}

void TMMCustomSlider::enterEvent(QEnterEvent* e)
{
    TMMCustomControl::enterEvent(e);
    gui::Fire(OnMouseEnter, this);
}

void TMMCustomSlider::leaveEvent(QEvent* e)
{
    TMMCustomControl::leaveEvent(e);
    // Leaving clears the hover state so the control's own cursor returns.
    if (thumbHover_) {
        thumbHover_ = false;
        updateCursor();
    }
    gui::Fire(OnMouseLeave, this);
}

} // namespace orv::media
