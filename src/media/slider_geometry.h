// The slider's arithmetic, apart from any widget: the logarithmic mapping
// between a value and the thumb's position, the thumb rectangle for a
// position, the position under a point, a drag's new position, the keys'
// new positions and the groove's rectangle.
#pragma once

#include "gui/canvas.h"

#include <cstdint>
#include <optional>

namespace orv::media {

enum class TMMOrientation { orVertical, orHorizontal };
enum class TMMScalePosition { spAboveOrLeft, spBelowOrRight, spBoth };

// Logarithmic mode: the value shown at internal position p, and the internal
// position of value v, with S = -sensitivity decibels over the range. A value
// of 0 or below maps to position 0.
int32_t LogPositionToValue(int32_t p, int32_t minValue, int32_t maxValue, int32_t sensitivity);
int32_t LogValueToPosition(int32_t v, int32_t minValue, int32_t maxValue, int32_t sensitivity);

struct SliderLayout {
    gui::TRect track;             // the track rectangle T
    TMMOrientation orientation = TMMOrientation::orHorizontal;
    int thumbWidth = 11;
    int thumbHeight = 23;
    int32_t minValue = 0;
    int32_t maxValue = 10;
    bool scaleVisible = false;
    TMMScalePosition scalePosition = TMMScalePosition::spBelowOrRight;

    bool vertical() const { return orientation == TMMOrientation::orVertical; }
    int halfWidth() const { return thumbWidth / 2; }
    int halfHeight() const { return thumbHeight / 2; }
    int64_t range() const { return int64_t{maxValue} - minValue; }
    // The distance the thumb can travel: W - ThumbWidth or H - ThumbHeight.
    int travel() const { return vertical() ? track.Height() - thumbHeight : track.Width() - thumbWidth; }
};

gui::TRect ThumbRect(const SliderLayout& l, int32_t position);

// The position under a click at (x, y), within the range; nullopt when the
// track is no longer than the thumb (the position stays as it is).
std::optional<int32_t> PointToValue(const SliderLayout& l, int x, int y);

// The position while dragging: the start position moved by the pointer's
// way since the start coordinate (x or y), within the range; nullopt when the
// track is no longer than the thumb.
std::optional<int32_t> DragPosition(const SliderLayout& l, int startCoordinate, int32_t startPosition, int x, int y);

// The new position for a key (a Qt key code); nullopt for a key the slider
// does not handle.
std::optional<int64_t> KeyPosition(const SliderLayout& l, int key, int32_t position, int32_t lineSize, int32_t pageSize);

// The groove: along the track it spans T; across it is grooveSize + 2 x the
// groove bevel's width thick.
gui::TRect GrooveRect(const SliderLayout& l, int grooveSize, int grooveBevelWidth);

} // namespace orv::media
