/*
 * Turns a SliderLayout into rectangles and values without any widget. Positions map linearly onto
 * the travel, which is the track length less the thumb. The functions that divide by the travel
 * return nullopt when it is not positive. Results are rounded with RoundHalfEven, or half away
 * from zero in DragPosition, and then clamped to the value range.
 */
#include "media/slider_geometry.h"

#include "media/mm_utils.h"

#include <Qt>

namespace orv::media {

int32_t LogPositionToValue(int32_t p, int32_t minValue, int32_t maxValue, int32_t sensitivity)
{
    // Position 0 is answered directly, so the bottom of the scale is exactly 0.
    if (p == 0)
        return 0;
    // At p = range the exponent is 0 and the value equals range. With range 100 and sensitivity
    // -40, s is 40, and p = 50 gives 100 x 10^((20 - 40) / 20) = 10.
    const double range = static_cast<double>(int64_t{maxValue} - minValue);
    const double s = -static_cast<double>(sensitivity);
    const double value = range * static_cast<double>(Power(10.0L, (s * p / range - s) / 20.0));
    return static_cast<int32_t>(Clamp(RoundHalfEven(value), minValue, maxValue));
}

int32_t LogValueToPosition(int32_t v, int32_t minValue, int32_t maxValue, int32_t sensitivity)
{
    if (v <= 0) // log10 has no value there: the bottom of the scale
        return static_cast<int32_t>(Clamp(int64_t{0}, minValue, maxValue));
    const double range = static_cast<double>(int64_t{maxValue} - minValue);
    const double s = -static_cast<double>(sensitivity);
    // Inverse of the mapping above: v = 10, range 100 and sensitivity -40 give log10(0.1) = -1 and
    // a level of -20 + 40 = 20. The position is then 100 x 20 / 40 = 50.
    const double level = 20.0 * static_cast<double>(Log10(v / range)) + s;
    return static_cast<int32_t>(Clamp(RoundHalfEven(range * level / s), minValue, maxValue));
}

gui::TRect ThumbRect(const SliderLayout& l, int32_t position)
{
    const gui::TRect& t = l.track;
    const double range = static_cast<double>(l.range());
    const double offset = static_cast<double>(int64_t{position} - l.minValue);
    const bool scaleBelow = l.scaleVisible && l.scalePosition == TMMScalePosition::spBelowOrRight;
    const bool scaleAbove = l.scaleVisible && l.scalePosition == TMMScalePosition::spAboveOrLeft;
    int x, y;
    if (!l.vertical()) {
        const int w = t.Width();
        // Track width 111, thumb width 11, range 10 and offset 5 give 5 x (100 / 10) = 50, so the
        // thumb starts 50 pixels from the track's left.
        x = t.Left + static_cast<int>(Clamp(RoundHalfEven(offset * ((w - l.thumbWidth) / range)), 0, w - l.thumbWidth));
        // With the scale below, the thumb sits at the track's top; with the scale above, at its
        // bottom. Otherwise, including spBoth, it is centred.
        y = scaleBelow ? t.Top : scaleAbove ? t.Top + t.Height() - l.thumbHeight : t.Top + t.Height() / 2 - l.halfHeight();
    } else {
        const int h = t.Height();
        // Vertical sliders put the minimum at the bottom. With height 111, thumb height 23 and
        // range 10, position 10 gives y offset 0 and position 0 gives 88.
        y = t.Top + static_cast<int>(Clamp(h - RoundHalfEven(offset * ((h - l.thumbHeight) / range)) - l.thumbHeight, 0,
                                           h - l.thumbHeight));
        x = scaleBelow ? t.Left : scaleAbove ? t.Left + t.Width() - l.thumbWidth : t.Left + t.Width() / 2 - l.halfWidth();
    }
    return {x, y, x + l.thumbWidth, y + l.thumbHeight};
}

std::optional<int32_t> PointToValue(const SliderLayout& l, int x, int y)
{
    const int travel = l.travel();
    if (travel <= 0)
        return std::nullopt;
    const double range = static_cast<double>(l.range());
    double value;
    if (!l.vertical()) {
        const int dx = x - l.track.Left - l.halfWidth();
        // Subtracting half the thumb width makes a click on the thumb's centre pick the thumb's
        // value. With travel 100 and range 10, dx 50 gives 5.
        value = static_cast<double>(dx) / travel * range + l.minValue;
    } else {
        const int dy = y - l.track.Top - l.halfHeight();
        // Measured from the bottom, matching ThumbRect's vertical layout.
        value = static_cast<double>(travel - dy) / travel * range + l.minValue;
    }
    return static_cast<int32_t>(Clamp(RoundHalfEven(value), l.minValue, l.maxValue));
}

std::optional<int32_t> DragPosition(const SliderLayout& l, int startCoordinate, int32_t startPosition, int x, int y)
{
    const int travel = l.travel();
    if (travel <= 0)
        return std::nullopt;
    // MulDiv with a 64-bit range: the range may exceed 32 bits.
    const int64_t way = l.vertical() ? int64_t{startCoordinate} - y : int64_t{x} - startCoordinate;
    const int64_t product = way * l.range();
    int64_t delta = product / travel;
    const int64_t rest = product % travel;
    // Way 15, range 10, travel 100: the product is 150, delta 1 and rest 50. Twice 50 reaches 100,
    // so delta becomes 2.
    if (2 * (rest < 0 ? -rest : rest) >= travel)
        delta += product < 0 ? -1 : 1;
    return static_cast<int32_t>(Clamp(int64_t{startPosition} + delta, l.minValue, l.maxValue));
}

std::optional<int64_t> KeyPosition(const SliderLayout& l, int key, int32_t position, int32_t lineSize, int32_t pageSize)
{
    const int64_t p = position;
    switch (key) {
    case Qt::Key_PageUp: return p + pageSize < l.maxValue ? p + pageSize : int64_t{l.maxValue};
    case Qt::Key_PageDown: return p - pageSize > l.minValue ? p - pageSize : int64_t{l.minValue};
    // End and Home trade places when vertical, because the minimum lies at the bottom there.
    case Qt::Key_End: return l.vertical() ? l.minValue : l.maxValue;
    case Qt::Key_Home: return l.vertical() ? l.maxValue : l.minValue;
    case Qt::Key_Up:
    case Qt::Key_Right: return p < l.maxValue ? p + lineSize : p;
    case Qt::Key_Down:
    case Qt::Key_Left: return p > l.minValue ? p - lineSize : p;
    default: return std::nullopt;
    }
}

gui::TRect GrooveRect(const SliderLayout& l, int grooveSize, int grooveBevelWidth)
{
    const gui::TRect& t = l.track;
    const int thickness = grooveSize + 2 * grooveBevelWidth;
    const bool scaleBelow = l.scaleVisible && l.scalePosition == TMMScalePosition::spBelowOrRight;
    const bool scaleAbove = l.scaleVisible && l.scalePosition == TMMScalePosition::spAboveOrLeft;
    if (!l.vertical()) {
        // The groove is centred on the thumb's middle. With grooveSize 4 and bevel 2 it is 8
        // thick, and its top lies 4 above that middle.
        const int top = scaleBelow   ? t.Top + l.halfHeight() - grooveBevelWidth - grooveSize / 2
                        : scaleAbove ? t.Bottom - l.halfHeight() - grooveBevelWidth - grooveSize / 2 - 1
                                     : t.Top + t.Height() / 2 - grooveBevelWidth - grooveSize / 2;
        return {t.Left, top, t.Right, top + thickness};
    }
    const int left = scaleBelow   ? t.Left + l.halfWidth() - grooveBevelWidth - grooveSize / 2
                     : scaleAbove ? t.Right - l.halfWidth() - grooveBevelWidth - grooveSize / 2 - 1
                                  : t.Left + t.Width() / 2 - grooveBevelWidth - grooveSize / 2;
    return {left, t.Top, left + thickness, t.Bottom};
}

} // namespace orv::media
