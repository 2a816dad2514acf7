// The MJPEG player's arithmetic: frame sizes in the three zoom modes, the
// bevels, the speed slider's interval and hint, and the extracted file names.
#include "app/dialogs/mjpegplayer_geometry.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(PlayerGeometry, FrameSizesKeepTheShapeInEveryMode)
{
    const struct {
        QSize frame, box;
        int mode;
        std::optional<QSize> want;
    } cases[] = {
        // Wider than the box's shape: the width fills it (400 x 300 inside).
        {{800, 400}, {408, 308}, kPlayerFitAlways, QSize(400, 200)},
        {{800, 400}, {408, 308}, kPlayerFitIfTooLarge, QSize(400, 200)},
        // Taller: the height fills it.
        {{240, 320}, {408, 308}, kPlayerFitAlways, QSize(225, 300)},
        // The box's own shape: the whole box.
        {{640, 480}, {408, 308}, kPlayerFitAlways, QSize(400, 300)},
        // Small frames: stretched when always fitting, kept when fitting only
        // if too large, unless one side already reaches the box.
        {{320, 240}, {508, 408}, kPlayerFitAlways, QSize(500, 375)},
        {{320, 240}, {508, 408}, kPlayerFitIfTooLarge, QSize(320, 240)},
        {{499, 100}, {508, 408}, kPlayerFitIfTooLarge, QSize(500, 100)},
        // Actual size whatever the box.
        {{640, 480}, {100, 100}, kPlayerActualSize, QSize(640, 480)},
        {{640, 480}, {0, 0}, kPlayerActualSize, QSize(640, 480)},
        // Nothing to draw: an empty frame, or no room to fit into.
        {{0, 480}, {408, 308}, kPlayerFitAlways, std::nullopt},
        {{640, 480}, {8, 300}, kPlayerFitIfTooLarge, std::nullopt},
        // A very thin frame keeps at least one pixel across.
        {{10000, 1}, {408, 308}, kPlayerFitAlways, QSize(400, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerTargetSize(c.frame, c.box, c.mode), c.want)
            << c.frame.width() << "x" << c.frame.height() << " in " << c.box.width() << "x" << c.box.height()
            << " mode " << c.mode;
}

TEST(PlayerGeometry, BevelsSurroundThePictureUnlessItComesNearTheEdge)
{
    const PlayerBevelPlacement b = PlacePlayerBevels(QPoint(90, 80), QSize(320, 240));
    EXPECT_TRUE(b.shown);
    EXPECT_EQ(b.inner, QRect(86, 76, 327, 247));
    EXPECT_EQ(b.outer, QRect(80, 70, 339, 259));
    EXPECT_TRUE(PlacePlayerBevels(QPoint(11, 11), QSize(10, 10)).shown);
    EXPECT_FALSE(PlacePlayerBevels(QPoint(10, 200), QSize(10, 10)).shown);
    EXPECT_FALSE(PlacePlayerBevels(QPoint(200, 10), QSize(10, 10)).shown);
}

TEST(PlayerGeometry, SpeedGivesTheIntervalAndTheHint)
{
    const struct {
        int speed, interval;
        const char* hint;
    } cases[] = {
        {13, 230, "Playing Speed: 4 fps"},
        {3, 1000, "Playing Speed: 1 fps"},
        {2, 1500, "Playing Speed: 0.666666666666667 fps"},
        {1, 3000, "Playing Speed: 0.333333333333333 fps"},
        {100, 30, "Playing Speed: 33 fps"},
        {0, 3000, "Playing Speed: 0.333333333333333 fps"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayIntervalMs(c.speed), c.interval) << c.speed;
        EXPECT_EQ(PlayingSpeedHint(PlayIntervalMs(c.speed)), c.hint) << c.speed;
    }
}

TEST(PlayerGeometry, ExtractedFramesAreNamedAfterTheRecording)
{
    const struct {
        const char* recording;
        const char* first;
    } cases[] = {
        {"cam1_0612.mjpg", "cam1_0612-00001.jpg"},
        {"2005062014.MJPG", "2005062014-00001.jpg"},
        {"x.MJPG.FMPG", "x-00001.jpg"},
        // No ".": the whole name, so that two such recordings never share files.
        {"cam", "cam-00001.jpg"},
        {".hidden", ".hidden-00001.jpg"},
        // Folders of a name never reach the file name.
        {"../../etc/passwd.mjpg", "passwd-00001.jpg"},
        {"a\\b\\c.mjpg", "c-00001.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractedFileName(ExtractBaseName(c.recording), 1), c.first) << c.recording;
    EXPECT_EQ(ExtractedFileName("cam", 12345), "cam-12345.jpg");
    EXPECT_EQ(ExtractedFileName("cam", 123456), "cam-123456.jpg");
}
