// The track-bar control: a bevelled frame, a groove, a movable thumb and an
// optional tick scale, horizontal or vertical (it follows its shape). Its
// position is an integer in MinValue..MaxValue; in logarithmic mode the
// thumb's position is the value's level in decibels. Keys and the mouse move
// it: OnChange reports every change, OnTrack a move by the user, OnTrackEnd
// the key or button let go.
#pragma once

#include "gui/canvas.h"
#include "gui/cursor.h"
#include "gui/events.h"
#include "media/mm_bevel.h"
#include "media/mm_control.h"
#include "media/mm_scale.h"
#include "media/slider_geometry.h"

#include <QImage>
#include <cstdint>
#include <functional>

namespace orv::media {

enum class TMMFocusAction { faNone, faFocusThumb, faFocusRect, faFocusColor, faAll };
enum class TMMThumbStyle { tsRect, tsOwnerDraw };
enum class TMMGrooveStyle { gsRect, gsOwnerDraw };

using TMMDrawThumbEvent =
    std::function<void(QObject* sender, gui::TCanvas& canvas, const gui::TRect& rect, bool dragging, bool blink)>;
using TMMDrawGrooveEvent = std::function<void(QObject* sender, gui::TCanvas& canvas, const gui::TRect& rect)>;

class TMMCustomSlider : public TMMCustomControl {
public:
    static constexpr int kBlinkInterval = 500; // ms, the focused thumb's blink

    explicit TMMCustomSlider(QWidget* parent = nullptr);
    ~TMMCustomSlider() override;

    TMMBevel& Groove() { return groove_; }
    const TMMBevel& Groove() const { return groove_; }
    void SetGroove(const TMMBevel& bevel) { groove_.Assign(bevel); }

    int32_t MinValue() const { return minValue_; }
    void SetMinValue(int32_t v) { SetRange(v, maxValue_); }
    int32_t MaxValue() const { return maxValue_; }
    void SetMaxValue(int32_t v) { SetRange(minValue_, v); }
    // Sets both bounds; MaxValue becomes at least MinValue + 1; the position
    // is clamped to the new range and OnChange fires in any case.
    void SetRange(int32_t minValue, int32_t maxValue);

    // The value (through the logarithmic mapping in that mode).
    int32_t Position() const;
    void SetPosition(int32_t value);

    int32_t LineSize() const { return lineSize_; }
    void SetLineSize(int32_t v) { lineSize_ = v; }
    int32_t PageSize() const { return pageSize_; }
    void SetPageSize(int32_t v) { pageSize_ = v; }

    TMMOrientation Orientation() const;
    void SetOrientation(TMMOrientation v);

    TMMFocusAction FocusAction() const { return focusAction_; }
    void SetFocusAction(TMMFocusAction v);
    gui::TColor FocusColor() const { return focusColor_; }
    void SetFocusColor(gui::TColor v) { setAndRepaint(focusColor_, v); }
    gui::TColor GrooveColor() const { return grooveColor_; }
    void SetGrooveColor(gui::TColor v) { setAndRepaint(grooveColor_, v); }
    gui::TColor ThumbColor() const { return thumbColor_; }
    void SetThumbColor(gui::TColor v) { setAndRepaint(thumbColor_, v); }
    int32_t ThumbBorder() const { return thumbBorder_; }
    void SetThumbBorder(int32_t v) { setAndRepaint(thumbBorder_, v); }
    gui::TColor DisabledColor() const { return disabledColor_; }
    void SetDisabledColor(gui::TColor v) { setAndRepaint(disabledColor_, v); }

    bool HandCursor() const { return handCursor_; }
    void SetHandCursor(bool v);
    gui::TCursor ThumbCursor() const { return thumbCursor_; }
    void SetThumbCursor(gui::TCursor v);
    // The control's own cursor, shown away from the thumb.
    gui::TCursor Cursor() const { return cursor_; }
    void SetCursor(gui::TCursor v);

    uint8_t GrooveSize() const { return grooveSize_; }
    void SetGrooveSize(uint8_t v) { setAndRepaint(grooveSize_, v); }
    uint8_t ThumbWidth() const { return thumbWidth_; }
    void SetThumbWidth(uint8_t v);
    uint8_t ThumbHeight() const { return thumbHeight_; }
    void SetThumbHeight(uint8_t v);
    TMMThumbStyle ThumbStyle() const { return thumbStyle_; }
    void SetThumbStyle(TMMThumbStyle v) { setAndRepaint(thumbStyle_, v); }
    TMMGrooveStyle GrooveStyle() const { return grooveStyle_; }
    void SetGrooveStyle(TMMGrooveStyle v) { setAndRepaint(grooveStyle_, v); }
    int32_t ScaleDistance() const { return scaleDistance_; }
    void SetScaleDistance(int32_t v) { setAndRepaint(scaleDistance_, v); }
    TMMScalePosition ScalePosition() const { return scalePosition_; }
    void SetScalePosition(TMMScalePosition v);
    TMMScale& Scale() { return scale_; }
    const TMMScale& Scale() const { return scale_; }

    const QImage& PicLeft() const { return picLeft_; }
    void SetPicLeft(const QImage& picture);
    const QImage& PicRight() const { return picRight_; }
    void SetPicRight(const QImage& picture);

    bool Logarithmic() const { return logarithmic_; }
    void SetLogarithmic(bool v);
    // Decibels at the bottom of the scale, kept within -96 .. -20.
    int32_t Sensitivity() const { return sensitivity_; }
    void SetSensitivity(int32_t v);

    // The state behind the picture.
    int32_t InternalPosition() const { return position_; }
    gui::TRect TrackRect() const;
    gui::TRect ThumbRect() const;
    gui::TRect GrooveRect() const;
    bool Tracking() const { return tracking_; }
    bool Dragging() const { return dragging_; }
    bool ThumbHover() const { return thumbHover_; }
    bool BlinkOn() const { return blinkOn_; }
    // True while this slider holds the shared blink timer.
    bool Blinking() const;

    gui::TNotifyEvent OnChange, OnTrack, OnTrackEnd;
    TMMDrawThumbEvent OnDrawThumb;
    TMMDrawGrooveEvent OnDrawGroove;
    gui::TNotifyEvent OnMouseEnter, OnMouseLeave, OnGetFocus, OnLostFocus;
    gui::TMouseEvent OnMouseDown, OnMouseMove, OnMouseUp;
    gui::TKeyEvent OnKeyDown, OnKeyUp;

protected:
    void BevelChanged() override;
    void Paint(gui::TCanvas& canvas) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    template <class T> void setAndRepaint(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        update();
    }
    SliderLayout layout() const;
    // The orientation follows the shape at every size change. Qt reports a
    // hidden widget's new size only when it is shown, so the shape is also
    // checked whenever the layout is read.
    void followShape() const;
    // Stores a new internal position (clamped to the range) when it differs
    // or force is set: recomputes the thumb, repaints when it moved and
    // fires OnChange. Returns whether it changed.
    bool setInternalPosition(int64_t value, bool force = false);
    void relayout();
    void updateCursor();
    void startBlink();
    void stopBlink();
    void paintScale(gui::TCanvas& canvas, const gui::TRect& groove) const;
    void paintThumb(gui::TCanvas& canvas);
    void hatch(gui::TCanvas& canvas, const gui::TRect& r, gui::TColor color) const;

    TMMBevel groove_;
    TMMScale scale_;
    int32_t minValue_ = 0, maxValue_ = 10, position_ = 0;
    int32_t lineSize_ = 1, pageSize_ = 5;
    mutable TMMOrientation orientation_ = TMMOrientation::orHorizontal;
    mutable QSize shapeSeen_;
    TMMFocusAction focusAction_ = TMMFocusAction::faFocusRect;
    gui::TColor focusColor_ = gui::clActiveCaption;
    gui::TColor grooveColor_ = gui::clBtnFace;
    gui::TColor thumbColor_ = gui::clBtnFace;
    int32_t thumbBorder_ = 1;
    gui::TColor disabledColor_ = gui::clWhite;
    bool handCursor_ = false;
    gui::TCursor thumbCursor_ = gui::TCursor::crDefault;
    gui::TCursor cursor_ = gui::TCursor::crDefault;
    uint8_t grooveSize_ = 3;
    uint8_t thumbWidth_ = 11, thumbHeight_ = 23;
    TMMThumbStyle thumbStyle_ = TMMThumbStyle::tsRect;
    TMMGrooveStyle grooveStyle_ = TMMGrooveStyle::gsRect;
    int32_t scaleDistance_ = 10;
    TMMScalePosition scalePosition_ = TMMScalePosition::spBelowOrRight;
    QImage picLeft_, picRight_;
    bool logarithmic_ = false;
    int32_t sensitivity_ = -24;

    mutable gui::TRect thumbRect_;
    bool dragging_ = false;
    int dragStartCoordinate_ = 0;
    int32_t dragStartPosition_ = 0;
    bool tracking_ = false;
    bool thumbHover_ = false;
    bool blinkOn_ = false;
    gui::TBitmap* offscreen_ = nullptr;
};

class TMMSlider : public TMMCustomSlider {
public:
    using TMMCustomSlider::TMMCustomSlider;
};

} // namespace orv::media
