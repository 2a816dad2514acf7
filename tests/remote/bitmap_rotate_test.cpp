/*
 * Tests RotateBitmap and RotateBitmap180. RotateBitmap takes a mode: 0 copies the picture, 1 turns
 * it a quarter clockwise, 2 a half turn, and 3 a quarter counter-clockwise. The result is always a
 * BGR888 picture, whatever the source format. Other modes, and a quarter turn too tall for pixel
 * access, leave the destination as it was, while an empty source gives a null destination. Fixture
 * encodes each pixel's position in its colour, so Values can read back the layout from the red
 * channel alone.
 */
#include "remote/bitmaps/fast_bitmap.h"
#include "remote/bitmaps/rotate_bitmap.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A 4 x 2 picture whose pixels are all different: value = 10 x (row + 1) +
// column, put in all three channels at different scales.
QColor Tone(int value) { return QColor(value, 2 * value, 255 - value); }

// For example, the pixel at row 1, column 2 holds 10×2+2=22 as its red value.
QImage Fixture()
{
    QImage picture(4, 2, QImage::Format_BGR888);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixelColor(x, y, Tone(10 * (y + 1) + x));
    return picture;
}

// The pictures's pixel values, row by row.
std::vector<std::vector<int>> Values(const QImage& picture)
{
    // Only red is read because red equals the encoded value. Tone puts different values in green
    // and blue.
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < picture.height(); ++y) {
        rows.emplace_back();
        for (int x = 0; x < picture.width(); ++x)
            rows.back().push_back(picture.pixelColor(x, y).red());
    }
    return rows;
}

QImage Marker()
{
    // A 1×1 green picture used as the destination, so any write or resize by the call under test
    // shows up.
    QImage marker(1, 1, QImage::Format_BGR888);
    marker.fill(Qt::green);
    return marker;
}

} // namespace

TEST(BitmapRotate, QuarterAndHalfTurnsOfAFourByTwoPicture)
{
    using Rows = std::vector<std::vector<int>>;
    const std::pair<int, Rows> cases[] = {
        {0, {{10, 11, 12, 13}, {20, 21, 22, 23}}},
        {1, {{20, 10}, {21, 11}, {22, 12}, {23, 13}}}, // clockwise: top-right is the old top-left
        {2, {{23, 22, 21, 20}, {13, 12, 11, 10}}},
        {3, {{13, 23}, {12, 22}, {11, 21}, {10, 20}}},
    };
    for (const auto& [mode, rows] : cases) {
        QImage destination = Marker();
        orv::RotateBitmap(Fixture(), destination, mode);
        EXPECT_EQ(Values(destination), rows) << "mode " << mode;
        EXPECT_EQ(destination.format(), QImage::Format_BGR888);
        // Whole colours move, not just one channel.
        EXPECT_EQ(destination.pixelColor(0, 0), Tone(rows[0][0])) << "mode " << mode;
    }
    QImage turned;
    // A null destination is filled in too: the 4×2 picture becomes 2×4, and the old top-left pixel
    // lands at the top-right (1, 0).
    orv::RotateBitmap(Fixture(), turned, orv::RotateClockwise);
    EXPECT_EQ(turned.size(), QSize(2, 4));
    EXPECT_EQ(turned.pixelColor(1, 0), Fixture().pixelColor(0, 0));
}

TEST(BitmapRotate, OtherModesLeaveTheDestinationUnchanged)
{
    for (int mode : {-1, 4, 7}) {
        QImage destination = Marker();
        orv::RotateBitmap(Fixture(), destination, mode);
        EXPECT_EQ(destination, Marker()) << mode;
    }
}

TEST(BitmapRotate, HalfTurnIntoABitmap)
{
    QImage destination = Marker();
    orv::RotateBitmap180(Fixture(), destination);
    EXPECT_EQ(Values(destination), (std::vector<std::vector<int>>{{23, 22, 21, 20}, {13, 12, 11, 10}}));
    QImage same = Fixture();
    // The source and destination may be the same image, and the result matches a separate
    // destination.
    orv::RotateBitmap180(same, same);
    EXPECT_EQ(Values(same), Values(destination));
}

TEST(BitmapRotate, OtherSourceFormatsTurnToTwentyFourBit)
{
    QImage grey(3, 1, QImage::Format_Grayscale8);
    grey.scanLine(0)[0] = 5;
    grey.scanLine(0)[1] = 6;
    grey.scanLine(0)[2] = 7;
    QImage destination;
    // The grey row 5, 6, 7 turns into a column with 7 at the top and 5 at the bottom, and each
    // level becomes an equal grey colour.
    orv::RotateBitmap(grey, destination, orv::RotateCounterClockwise);
    ASSERT_EQ(destination.size(), QSize(1, 3));
    EXPECT_EQ(destination.format(), QImage::Format_BGR888);
    EXPECT_EQ(destination.pixelColor(0, 0), QColor(7, 7, 7));
    EXPECT_EQ(destination.pixelColor(0, 2), QColor(5, 5, 5));

    QImage argb = Fixture().convertToFormat(QImage::Format_ARGB32);
    orv::RotateBitmap(argb, destination, orv::RotateClockwise);
    EXPECT_EQ(Values(destination), (std::vector<std::vector<int>>{{20, 10}, {21, 11}, {22, 12}, {23, 13}}));
}

TEST(BitmapRotate, EmptyAndTooLargeSources)
{
    for (int mode : {0, 1, 2, 3}) {
        QImage destination = Marker();
        orv::RotateBitmap(QImage(), destination, mode);
        EXPECT_TRUE(destination.isNull()) << mode;
    }
    // A quarter turn of a picture wider than 1,800 pixels would have too many
    // rows for pixel access; the destination stays as it was.
    QImage wide(1801, 2, QImage::Format_BGR888);
    wide.fill(Qt::red);
    QImage destination = Marker();
    EXPECT_THROW(orv::RotateBitmap(wide, destination, orv::RotateClockwise), orv::BitmapError);
    EXPECT_EQ(destination, Marker());
    // A half turn keeps the picture's 2 rows, so the same 1,801-wide picture is accepted.
    orv::RotateBitmap(wide, destination, orv::RotateHalfTurn);
    EXPECT_EQ(destination.size(), QSize(1801, 2));
}
