// The slider's arithmetic without a widget: thumb placement with halves
// rounded to even, the logarithmic mapping, clicks, drags and keys.
#include "media/slider_geometry.h"

#include <gtest/gtest.h>

using namespace orv::media;
using orv::gui::Rect;

namespace {
SliderLayout Horizontal(int trackWidth, int32_t minValue = 0, int32_t maxValue = 100)
{
    SliderLayout l;
    l.track = Rect(6, 6, 6 + trackWidth, 34);
    l.minValue = minValue;
    l.maxValue = maxValue;
    return l;
}

SliderLayout Vertical(int trackHeight, int32_t minValue = 0, int32_t maxValue = 100)
{
    SliderLayout l;
    l.track = Rect(6, 6, 34, 6 + trackHeight);
    l.orientation = TMMOrientation::orVertical;
    l.minValue = minValue;
    l.maxValue = maxValue;
    return l;
}
} // namespace

TEST(SliderGeometry, ThumbPositionAlongTheTrack)
{
    const SliderLayout h = Horizontal(200);
    struct { int32_t p; int x; } across[] = {{0, 0}, {50, 94}, {100, 189}, {1, 2}, {-5, 0}, {150, 189}};
    for (const auto& c : across)
        EXPECT_EQ(ThumbRect(h, c.p).Left, 6 + c.x) << c.p; // 50 * 1.89 = 94.5 rounds to 94

    // Vertical: the minimum sits at the bottom, the maximum at the top.
    const SliderLayout v = Vertical(200);
    struct { int32_t p; int y; } down[] = {{0, 177}, {100, 0}, {50, 89}};
    for (const auto& c : down)
        EXPECT_EQ(ThumbRect(v, c.p).Top, 6 + c.y) << c.p;
    EXPECT_EQ(ThumbRect(v, 0).Bottom, 6 + 200);
}

TEST(SliderGeometry, ThumbSitsBesideAVisibleScale)
{
    SliderLayout h = Horizontal(200); // track 28 high, thumb 23
    struct { bool visible; TMMScalePosition at; int top; } cases[] = {
        {false, TMMScalePosition::spBelowOrRight, 6 + 14 - 11},
        {true, TMMScalePosition::spBelowOrRight, 6},
        {true, TMMScalePosition::spAboveOrLeft, 6 + 28 - 23},
        {true, TMMScalePosition::spBoth, 6 + 14 - 11},
    };
    for (const auto& c : cases) {
        h.scaleVisible = c.visible;
        h.scalePosition = c.at;
        EXPECT_EQ(ThumbRect(h, 0).Top, c.top) << c.visible << " " << static_cast<int>(c.at);
        EXPECT_EQ(ThumbRect(h, 0).Height(), 23);
    }
    // The groove lies across the thumb's middle: 3 + 2 x 1 thick.
    h.scaleVisible = false;
    EXPECT_EQ(GrooveRect(h, 3, 1), Rect(6, 18, 206, 23));
    h.scaleVisible = true;
    h.scalePosition = TMMScalePosition::spBelowOrRight;
    EXPECT_EQ(GrooveRect(h, 3, 1), Rect(6, 6 + 11 - 1 - 1, 206, 6 + 11 - 1 - 1 + 5));
    h.scalePosition = TMMScalePosition::spAboveOrLeft;
    EXPECT_EQ(GrooveRect(h, 3, 1).Top, 34 - 11 - 1 - 1 - 1);
}

TEST(SliderGeometry, LogarithmicMapping)
{
    EXPECT_EQ(LogValueToPosition(100, 0, 100, -24), 100);
    EXPECT_EQ(LogValueToPosition(10, 0, 100, -24), 17); // -20 dB: 100 * 4 / 24
    EXPECT_EQ(LogPositionToValue(17, 0, 100, -24), 10);
    EXPECT_EQ(LogPositionToValue(100, 0, 100, -24), 100);
    EXPECT_EQ(LogPositionToValue(0, 0, 100, -24), 0);
    EXPECT_EQ(LogValueToPosition(1, 0, 100, -24), 0);    // -40 dB is below the scale
    EXPECT_EQ(LogValueToPosition(1000, 0, 100, -24), 100); // above the range
    // No logarithm of nothing or less: the bottom of the scale.
    EXPECT_EQ(LogValueToPosition(0, 0, 100, -24), 0);
    EXPECT_EQ(LogValueToPosition(-7, 0, 100, -24), 0);
    EXPECT_EQ(LogValueToPosition(-7, 5, 100, -24), 5);
}

TEST(SliderGeometry, ClickAndDrag)
{
    const SliderLayout h = Horizontal(200);
    EXPECT_EQ(PointToValue(h, 6 + 5 + 94, 20), 50);  // 94 / 189 * 100 = 49.7
    EXPECT_EQ(PointToValue(h, 0, 20), 0);
    EXPECT_EQ(PointToValue(h, 500, 20), 100);
    const SliderLayout v = Vertical(200);
    EXPECT_EQ(PointToValue(v, 20, 6 + 11), 100); // the top is the maximum
    EXPECT_EQ(PointToValue(v, 20, 6 + 11 + 177), 0);

    // MulDiv of the pointer's way: 10 * 100 / 189 = 5.3, -10 -> -5.
    EXPECT_EQ(DragPosition(h, 100, 50, 110, 0), 55);
    EXPECT_EQ(DragPosition(h, 100, 50, 90, 0), 45);
    EXPECT_EQ(DragPosition(h, 100, 50, 1000, 0), 100);
    EXPECT_EQ(DragPosition(v, 100, 50, 0, 90), 56); // up is more: 10 * 100 / 177 = 5.6

    // A way that lands exactly half-way between two values rounds away from
    // zero: 20 pixels of travel over 0 .. 10 make each pixel half a value.
    const SliderLayout h20 = Horizontal(31, 0, 10), v20 = Vertical(43, 0, 10);
    struct { int way; int32_t want; } halves[] = {
        {1, 6}, {-1, 4}, {3, 7}, {-3, 3}, {5, 8}, {-5, 2}, {2, 6}, {-2, 4},
    };
    for (const auto& c : halves) {
        EXPECT_EQ(DragPosition(h20, 100, 5, 100 + c.way, 0), c.want) << c.way;
        EXPECT_EQ(DragPosition(v20, 100, 5, 0, 100 - c.way), c.want) << c.way;
    }

    // A track no longer than the thumb has no travel: nothing to map to.
    for (int w : {11, 5, 0}) {
        EXPECT_EQ(PointToValue(Horizontal(w), 10, 20), std::nullopt) << w;
        EXPECT_EQ(DragPosition(Horizontal(w), 10, 3, 40, 0), std::nullopt) << w;
    }
    EXPECT_EQ(PointToValue(Vertical(23), 10, 20), std::nullopt);
}

TEST(SliderGeometry, KeysMoveByLinesAndPages)
{
    const SliderLayout h = Horizontal(200, 10, 50);
    const SliderLayout v = Vertical(200, 10, 50);
    struct { const SliderLayout* l; int key; int32_t from; int64_t want; } cases[] = {
        {&h, Qt::Key_PageUp, 20, 25}, {&h, Qt::Key_PageUp, 48, 50},
        {&h, Qt::Key_PageDown, 12, 10}, // MinValue + 2 with PageSize 5
        {&h, Qt::Key_PageDown, 30, 25},
        {&h, Qt::Key_End, 20, 50}, {&h, Qt::Key_Home, 20, 10},
        {&v, Qt::Key_End, 20, 10}, {&v, Qt::Key_Home, 20, 50}, // swapped when vertical
        {&h, Qt::Key_Right, 20, 21}, {&h, Qt::Key_Up, 20, 21}, {&h, Qt::Key_Up, 50, 50},
        {&h, Qt::Key_Left, 20, 19}, {&h, Qt::Key_Down, 20, 19}, {&h, Qt::Key_Down, 10, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyPosition(*c.l, c.key, c.from, 1, 5), c.want) << c.key << " from " << c.from;
    EXPECT_EQ(KeyPosition(h, Qt::Key_A, 20, 1, 5), std::nullopt);
}
