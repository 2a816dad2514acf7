// The arithmetic of the picture pane and the grids, as tables: zoom steps and
// labels, fitting into the picture box, centring and bevels, thumbnail
// columns and rows and the 2 x 2 rotation.
#include "app/picture_geometry.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace orv;

TEST(Zoom, ButtonsStepThroughTheModesAsTheirLabelsSay)
{
    // Each row steps one button in or out from a mode and gives the label of the mode reached.
    // From Fit (-1) or Stretch (-2), a step in lands on 5 and a step out lands on 3, the modes
    // just either side of 100% (4).
    struct { int from; bool in; int to; const char* label; } cases[] = {
        {-1, true, 5, " (150%) "}, {-1, false, 3, " (75%)"}, {-2, false, 3, " (75%)"}, {-2, true, 5, " (150%) "},
        {1, true, 2, " (50%) "},   {2, false, 1, " (25%)"},  {6, true, 7, " (300%) "}, {4, true, 5, " (150%) "},
        {4, false, 3, " (75%)"},
    };
    for (const auto& k : cases) {
        const int to = k.in ? ZoomInMode(k.from) : ZoomOutMode(k.from);
        EXPECT_EQ(to, k.to) << k.from << (k.in ? " in" : " out");
        EXPECT_EQ(ZoomModeLabel(to), k.label);
    }
    EXPECT_EQ(ZoomModeLabel(-1), " (Fit)");
    EXPECT_EQ(ZoomModeLabel(-2), " (Stretch)");
    EXPECT_EQ(ZoomModeLabel(4), " (100%)");
    // Modes are -2, -1 and 1 to 7, so 0, 8 and -3 are refused. A step in from the largest mode, 7,
    // must give a value that is not a mode.
    for (int bad : {0, 8, -3})
        EXPECT_FALSE(IsZoomMode(bad)) << bad;
    EXPECT_FALSE(IsZoomMode(ZoomInMode(7)));
}

TEST(Zoom, FixedModesScaleThePictureWithWholeNumberSteps)
{
    const QSize box(500, 400);
    // The 322 x 242 rows show that the size is divided before it is multiplied. At 75%, 322 / 4 =
    // 80 and 80 x 3 = 240. At 150%, 322 / 2 = 161 and 161 x 3 = 483. A 3 x 3 picture at 25% still
    // gets 1 x 1, not 0 x 0.
    struct { QSize picture; int mode; QSize shown; } cases[] = {
        {{320, 240}, 1, {80, 60}},   {{320, 240}, 2, {160, 120}}, {{320, 240}, 3, {240, 180}},
        {{320, 240}, 4, {320, 240}}, {{320, 240}, 5, {480, 360}}, {{320, 240}, 6, {640, 480}},
        {{320, 240}, 7, {960, 720}}, {{322, 242}, 3, {240, 180}}, {{322, 242}, 5, {483, 363}},
        {{3, 3}, 1, {1, 1}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(DisplaySize(k.picture, box, k.mode), k.shown) << k.picture.width() << " mode " << k.mode;
}

TEST(Zoom, FitModesKeepTheShapeInsideTheBoxLessEightPixels)
{
    // Fit keeps a picture that already fits at its own size, while Stretch enlarges it. Both
    // shrink a larger picture the same way, so 640 x 480 comes out 492 x 369, like the stretched
    // 320 x 240.
    struct { QSize picture; QSize box; int mode; QSize shown; } cases[] = {
        {{320, 240}, {500, 400}, -1, {320, 240}}, // small enough: its own size
        {{320, 240}, {500, 400}, -2, {492, 369}}, // A = 492/392, P = 4/3 > A
        {{640, 480}, {500, 400}, -1, {492, 369}},
        {{240, 320}, {500, 400}, -2, {291, 392}}, // P < A
        {{492, 392}, {500, 400}, -2, {492, 392}}, // P = A
        {{600, 100}, {500, 400}, -1, {492, 76}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(DisplaySize(k.picture, k.box, k.mode), k.shown)
            << k.picture.width() << "x" << k.picture.height() << " mode " << k.mode;
}

// The fitted side is rounded to the nearest pixel, a half to the even one.
TEST(Zoom, FitRoundsHalvesToTheEvenNeighbour)
{
    struct { QSize picture; QSize box; QSize shown; } cases[] = {
        {{200, 100}, {101, 101}, {93, 42}}, // height 101 x 1 / 2 = 50.5 -> 50, less 8
        {{100, 200}, {101, 101}, {42, 93}}, // width 50.5 -> 50
        {{320, 240}, {100, 376}, {92, 62}}, // height 70.5 -> 70
        {{240, 320}, {102, 102}, {68, 94}}, // width 76.5 -> 76
        {{100, 200}, {100, 169}, {80, 161}}, // width 87.5 -> 88
    };
    // Fit and Stretch must round alike here, because every picture in the table is too large for
    // Fit to keep its own size.
    for (const auto& k : cases)
        for (int mode : {kZoomStretch, kZoomFit})
            EXPECT_EQ(DisplaySize(k.picture, k.box, mode), k.shown)
                << k.picture.width() << "x" << k.picture.height() << " in " << k.box.width() << "x"
                << k.box.height() << " mode " << mode;
}

TEST(Zoom, NoRoomToDrawGivesNoSizeRatherThanADivisionByZero)
{
    // Eight pixels are taken off each side, so a box only 8 wide or 8 high leaves nothing to draw
    // in; empty and negative boxes leave nothing too. A zero-width picture fails even at 100%.
    for (QSize box : {QSize(8, 400), QSize(500, 8), QSize(0, 0), QSize(-5, 300)})
        for (int mode : {-1, -2})
            EXPECT_FALSE(DisplaySize({320, 240}, box, mode).has_value()) << box.width() << "x" << box.height();
    EXPECT_FALSE(DisplaySize({0, 240}, {500, 400}, 4).has_value());
    // Just enough room: never a size below one pixel.
    const auto tiny = DisplaySize({320, 240}, {9, 200}, -2);
    ASSERT_TRUE(tiny.has_value());
    EXPECT_GE(tiny->width(), 1);
    EXPECT_GE(tiny->height(), 1);
}

TEST(Zoom, AZoomedPictureNeverExceedsTheLargestDisplaySide)
{
    // At 300% a 16384-wide picture would be 49152 wide. The width is capped at the limit, and the
    // height keeps the 2 : 1 shape.
    const auto shown = DisplaySize({16384, 8192}, {500, 400}, 7);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->width(), kMaxDisplaySide);
    EXPECT_EQ(shown->height(), kMaxDisplaySide / 2);
}

TEST(PictureBox, PicturesAreCentredAndFramedByTwoBevels)
{
    // The origin is (500 - 320) / 2 = 90 and (400 - 240) / 2 = 80. A picture larger than the box
    // sits at the corner, not at a negative origin.
    EXPECT_EQ(CentredOrigin({500, 400}, {320, 240}), QPoint(90, 80));
    EXPECT_EQ(CentredOrigin({500, 400}, {960, 720}), QPoint(0, 0));
    const BevelPlacement b = PlaceBevels({500, 400}, {320, 240});
    ASSERT_TRUE(b.shown);
    // The inner bevel is the picture grown by 4 on every side (90 - 4 = 86, 320 + 8 = 328). The
    // outer bevel is grown by 10 (90 - 10 = 80, 320 + 20 = 340).
    EXPECT_EQ(b.inner, QRect(86, 76, 328, 248));
    EXPECT_EQ(b.outer, QRect(80, 70, 340, 260));
    EXPECT_FALSE(PlaceBevels({500, 400}, {480, 360}).shown); // 10 pixels to the left edge
    EXPECT_TRUE(PlaceBevels({500, 400}, {478, 378}).shown);   // 11 both ways
    // An 8 x 8 box cannot give even a one-pixel picture the margin the bevels need.
    EXPECT_FALSE(PlaceBevels({8, 8}, {1, 1}).shown);
}

TEST(ThumbnailGrid, ColumnsLeaveRoomForAScrollBarOnlyWhenTheCamerasDoNotFit)
{
    // Each row is the grid's width and height, the cell's width and height, the number of cameras
    // shown and the columns expected. 340 / 160 gives 2 columns. Five cameras need 3 rows of 120,
    // which is 360 and more than 300, yet two cells still fit beside the scroll bar. A grid 100
    // wide still gets one column, and no cameras keeps the columns the width allows.
    struct { int w, h, cw, ch, shown, columns; } cases[] = {
        {340, 300, 160, 120, 4, 2}, {340, 300, 160, 120, 5, 2}, {360, 300, 160, 120, 5, 2},
        {500, 130, 160, 120, 4, 3}, {100, 300, 160, 120, 4, 1}, {340, 300, 160, 120, 0, 2},
        // Less than a scroll bar's width to spare: cameras that exactly fill
        // the grid keep every column, one more leaves the bar its room.
        {330, 240, 160, 120, 4, 2}, {330, 240, 160, 120, 5, 1},
        {339, 360, 160, 120, 6, 2}, {339, 360, 160, 120, 7, 1},
    };
    for (const auto& k : cases)
        EXPECT_EQ(ThumbnailColumns(k.w, k.h, k.cw, k.ch, k.shown), k.columns)
            << k.w << "x" << k.h << " shown " << k.shown;
    // Rows are the shown count divided by the columns, rounded up. Zero columns gives zero rows
    // rather than a division by zero.
    EXPECT_EQ(ThumbnailRows(5, 2), 3);
    EXPECT_EQ(ThumbnailRows(4, 2), 2);
    EXPECT_EQ(ThumbnailRows(0, 2), 0);
    EXPECT_EQ(ThumbnailRows(3, 0), 0);
}

TEST(QuadRotation, EachCellTakesTheNextEnabledCameraAfterCellThree)
{
    const auto all = [](int) { return true; };
    const auto notFive = [](int n) { return n != 5; };
    const auto none = [](int) { return false; };
    // Each row gives the cells before, the camera count, which cameras are enabled and the cells
    // after. With all six enabled, cell 0 takes the camera after cell 3's 4, which is 5. Each
    // later cell goes on from the one before it: 6, then wrapping to 1 and 2. Cells holding 0
    // start the search at camera 1.
    struct { std::array<int, 4> from; int count; std::function<bool(int)> enabled; std::array<int, 4> to; } cases[] = {
        {{1, 2, 3, 4}, 6, all, {5, 6, 1, 2}},
        {{1, 2, 3, 4}, 6, notFive, {6, 1, 2, 3}},
        {{1, 2, 3, 4}, 6, none, {1, 2, 3, 4}},
        {{1, 2, 3, 4}, 2, none, {1, 2, 3, 4}}, // cell 3 beyond the count
        {{1, 2, 3, 4}, 2, all, {1, 2, 1, 2}},
        {{1, 2, 3, 4}, 0, all, {1, 2, 3, 4}},
        {{0, 0, 0, 0}, 3, all, {1, 2, 3, 1}},
        {{1, 1, 1, 2}, 3, [](int n) { return n == 2; }, {2, 2, 2, 2}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(RotateQuadCells(k.from, k.count, k.enabled), k.to) << "count " << k.count;
}

TEST(QuadRotation, TheSearchIsBoundedByTheCameraCount)
{
    // With nothing enabled, each of the 4 cells asks about each of the 5 cameras once, 20 calls in
    // all, and the rotation stops there.
    int asked = 0;
    RotateQuadCells({1, 2, 3, 4}, 5, [&](int) {
        ++asked;
        return false;
    });
    EXPECT_EQ(asked, 4 * 5);
}
