// The tick scale drawn beside a slider's groove: TickCount ticks spread
// evenly along the longer side of its area, every EnlargeEvery-th one Size
// long and the others half as long, growing from the edge that Origin and
// the scale's side of the track choose, optionally joined by a line.
#pragma once

#include "gui/canvas.h"
#include "gui/color.h"

#include <functional>
#include <stdexcept>

namespace orv::media {

class EMMScaleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TMMScaleStyle { stColor, stLowered, stRaised };
enum class TMMScaleOrigin { soInner, soOuter };
// Which side of the track a scale area lies on.
enum class TMMScaleSide { AboveOrLeft, BelowOrRight };

class TMMCustomScale {
public:
    TMMCustomScale() = default;
    TMMCustomScale(const TMMCustomScale&) = delete;
    TMMCustomScale& operator=(const TMMCustomScale&) = delete;

    bool Visible() const { return visible_; }
    void SetVisible(bool v) { set(visible_, v); }
    gui::TColor Color() const { return color_; }
    void SetColor(gui::TColor v) { set(color_, v); }
    TMMScaleStyle Style() const { return style_; }
    void SetStyle(TMMScaleStyle v) { set(style_, v); }
    int TickCount() const { return tickCount_; }
    void SetTickCount(int v) { set(tickCount_, v < 2 ? 2 : v); }
    int EnlargeEvery() const { return enlargeEvery_; }
    void SetEnlargeEvery(int v) { set(enlargeEvery_, v < 1 ? 1 : v); }
    int Size() const { return size_; }
    void SetSize(int v) { set(size_, v < 1 ? 1 : v); }
    TMMScaleOrigin Origin() const { return origin_; }
    void SetOrigin(TMMScaleOrigin v) { set(origin_, v); }
    bool Connect() const { return connect_; }
    void SetConnect(bool v) { set(connect_, v); }

    // Draws the scale in area, which lies on side of the track. Throws
    // EMMScaleError without a canvas.
    void Draw(gui::TCanvas* canvas, const gui::TRect& area, TMMScaleSide side) const;

    // The position of tick i along a length (rounded when horizontal,
    // truncated when vertical).
    int TickOffset(int i, int length, bool horizontal) const;
    // The length of tick i.
    int TickLength(int i) const { return i % enlargeEvery_ == 0 ? size_ : size_ / 2; }

    // The owner's notification: runs after every change.
    std::function<void()> OnChange;

private:
    template <class T> void set(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        if (OnChange) {
            const auto handler = OnChange;
            handler();
        }
    }

    bool visible_ = true;
    gui::TColor color_ = gui::clBlack;
    TMMScaleStyle style_ = TMMScaleStyle::stColor;
    int tickCount_ = 11;
    int enlargeEvery_ = 5;
    int size_ = 7;
    TMMScaleOrigin origin_ = TMMScaleOrigin::soInner;
    bool connect_ = false;
};

class TMMScale : public TMMCustomScale {};

} // namespace orv::media
