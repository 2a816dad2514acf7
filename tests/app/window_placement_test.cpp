// Where the main window opens: a stored size that fits the screen's
// available area is kept, any other gives way to the default, centred.
#include "app/main/window_placement.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(WindowPlacement, AStoredSizeThatDoesNotFitGivesWayToTheDefaultCentred)
{
    const QSize fallback(640, 480);
    const QRect screen(0, 0, 1024, 768);
    const QRect offset(100, 30, 1024, 738); // a panel above the area
    struct {
        QSize stored;
        QRect available;
        WindowPlacement want;
    } cases[] = {
        {{700, 500}, screen, {{700, 500}, std::nullopt}},
        {{1024, 768}, screen, {{1024, 768}, std::nullopt}},
        {{160, 120}, screen, {{160, 120}, std::nullopt}},
        {{1025, 768}, screen, {{640, 480}, QPoint(192, 144)}},
        {{1024, 769}, screen, {{640, 480}, QPoint(192, 144)}},
        {{1, 16384}, screen, {{640, 480}, QPoint(192, 144)}},
        {{16384, 19}, screen, {{640, 480}, QPoint(192, 144)}},
        {{159, 400}, screen, {{640, 480}, QPoint(192, 144)}},
        {{400, 119}, screen, {{640, 480}, QPoint(192, 144)}},
        {{0, 0}, screen, {{640, 480}, QPoint(192, 144)}},
        {{-5, -5}, screen, {{640, 480}, QPoint(192, 144)}},
        {{INT32_MAX, INT32_MAX}, screen, {{640, 480}, QPoint(192, 144)}},
        {{1024, 768}, offset, {{640, 480}, QPoint(100 + 192, 30 + 129)}},
        // A screen smaller than the default: the default cut to the area.
        {{800, 600}, QRect(0, 0, 600, 400), {{600, 400}, QPoint(0, 0)}},
        // No screen known: only the sides are checked.
        {{1, 16384}, QRect(), {{640, 480}, std::nullopt}},
        {{2000, 1500}, QRect(), {{2000, 1500}, std::nullopt}},
    };
    for (const auto& k : cases) {
        const WindowPlacement got = PlaceNormalWindow(k.stored, fallback, k.available);
        EXPECT_EQ(got.size, k.want.size) << k.stored.width() << " x " << k.stored.height();
        EXPECT_EQ(got.topLeft, k.want.topLeft) << k.stored.width() << " x " << k.stored.height();
    }
}
