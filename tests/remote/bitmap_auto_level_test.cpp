/*
 * Tests AutoLevel, which stretches each colour channel of a picture around a middle value,
 * together with its two building blocks: FindChannelLevels, which turns one channel's histogram
 * into low, high and middle levels and two scales, and MapChannelValue, which maps one value
 * through those levels. Row and Filled build 24-bit BGR888 pictures, and the expected results are
 * worked out by hand. The tests also pin down when AutoLevel leaves a picture alone: a single
 * colour, a clip percentage outside 0..100, or a channel that cannot be stretched. They also cover
 * when it throws BitmapError: a 32-bit format, or more than 1,800 rows.
 */
#include "remote/bitmaps/auto_level.h"
#include "remote/bitmaps/fast_bitmap.h"

#include <gtest/gtest.h>
#include <vector>

using orv::ChannelHistogram;
using orv::FindChannelLevels;

namespace {

// One row of pixels, each (red, green, blue).
QImage Row(const std::vector<QColor>& pixels)
{
    // BGR888 is the 24-bit layout that tfastbm accepts; RGB888 and RGB32 are refused with "Not 24
    // bit bitmap".
    QImage picture(static_cast<int>(pixels.size()), 1, QImage::Format_BGR888);
    for (int x = 0; x < picture.width(); ++x)
        picture.setPixelColor(x, 0, pixels[static_cast<std::size_t>(x)]);
    return picture;
}

QImage Filled(QColor color, int width = 40, int height = 30)
{
    QImage picture(width, height, QImage::Format_BGR888);
    picture.fill(color);
    return picture;
}

// Three tones in each channel, so levelling would change it.
QImage ThreeTones() { return Row({QColor(50, 60, 70), QColor(100, 110, 120), QColor(200, 210, 220)}); }

} // namespace

TEST(BitmapAutoLevel, HandComputedThreeAndFourTonePictures)
{
    // Per channel: low = 51, high = 199, median 101, middle (weight 0) 125,
    // so 50 -> 0, 100 -> round(49 x 128 / 74) = 85, 200 -> 255 (and the
    // same shifted by 10 and 20 in green and blue).
    QImage picture = ThreeTones();
    orv::AutoLevel(picture, 0, 0);
    EXPECT_EQ(picture, Row({QColor(0, 0, 0), QColor(85, 85, 85), QColor(255, 255, 255)}));

    // 150 lies above the middle 125: round(25 x 128 / 74) + 127 = 170.
    picture = Row({QColor(50, 50, 50), QColor(100, 100, 100), QColor(150, 150, 150), QColor(200, 200, 200)});
    orv::AutoLevel(picture, 0, 0);
    EXPECT_EQ(picture, Row({QColor(0, 0, 0), QColor(85, 85, 85), QColor(170, 170, 170), QColor(255, 255, 255)}));

    // Weight 10: middle = (10 x 101 + 10 x 125) / 20 = 113; 100 -> round(49 x 128 / 62) = 101.
    picture = Row({QColor(50, 50, 50), QColor(100, 100, 100), QColor(200, 200, 200)});
    orv::AutoLevel(picture, 0, 10);
    EXPECT_EQ(picture.pixelColor(1, 0), QColor(101, 101, 101));
}

TEST(BitmapAutoLevel, SingleColourPicturesStayUnchanged)
{
    for (QColor color : {QColor(128, 128, 128), QColor(10, 200, 30), QColor(1, 1, 1), QColor(254, 254, 254),
                         QColor(0, 0, 0), QColor(255, 255, 255), QColor(0, 128, 255)})
        for (int clip : {0, 3, 100})
            for (int weight : {0, 5, 20}) {
                QImage picture = Filled(color);
                orv::AutoLevel(picture, clip, weight);
                EXPECT_EQ(picture, Filled(color)) << color.name().toStdString() << " " << clip << " " << weight;
            }
}

TEST(BitmapAutoLevel, ClipPercentagesOutsideTheRangeDoNothing)
{
    // Only a clip percentage in 0..100 is acted on. Anything outside that range returns with the
    // picture untouched, while 100 itself still levels.
    for (int clip : {-1, 101, -100000, 100000}) {
        QImage picture = ThreeTones();
        orv::AutoLevel(picture, clip, 0);
        EXPECT_EQ(picture, ThreeTones()) << clip;
    }
    QImage picture = ThreeTones();
    orv::AutoLevel(picture, 100, 0); // in range: levelled
    EXPECT_NE(picture, ThreeTones());
}

TEST(BitmapAutoLevel, PicturesThatCannotBeStretchedStayUnchanged)
{
    const std::vector<QImage> pictures = {
        Row({QColor(0, 0, 0), QColor(255, 255, 255)}),        // only the ends, never counted
        Row({QColor(10, 10, 10), QColor(200, 200, 200)}),     // nothing between low and high
        Row({QColor(50, 60, 70), QColor(51, 61, 71), QColor(52, 62, 72)}),
        Row({QColor(0, 60, 70), QColor(0, 110, 120), QColor(0, 210, 220)}), // one flat channel
    };
    for (const QImage& original : pictures)
        for (int weight : {0, 20, 40, -20}) {
            QImage picture = original;
            orv::AutoLevel(picture, 0, weight);
            EXPECT_EQ(picture, original) << weight;
        }
    // A weight that puts the middle outside (low, high) leaves it too.
    QImage picture = Row({QColor(50, 50, 50), QColor(60, 60, 60), QColor(200, 200, 200)});
    orv::AutoLevel(picture, 0, 40); // middle = 2 x 61 - 125 = -3
    EXPECT_EQ(picture, Row({QColor(50, 50, 50), QColor(60, 60, 60), QColor(200, 200, 200)}));
}

TEST(BitmapAutoLevel, EmptyAndUnsupportedBitmaps)
{
    QImage empty;
    orv::AutoLevel(empty, 5, 5);
    EXPECT_TRUE(empty.isNull());
    QImage rgb32(4, 4, QImage::Format_RGB32);
    EXPECT_THROW(orv::AutoLevel(rgb32, 5, 5), orv::BitmapError);
    // With 1,801 rows the picture is one past the 1,800-row limit that tfastbm enforces, so the
    // error comes from pixel access rather than from the format.
    QImage tall = Filled(Qt::gray, 2, 1801);
    EXPECT_THROW(orv::AutoLevel(tall, 5, 5), orv::BitmapError);
}

TEST(BitmapAutoLevel, EightBitPicturesAreLevelledAsGrey)
{
    // An 8-bit grey picture is treated as a single channel: 50, 100 and 200 give the same 0, 85
    // and 255 as the three-tone case.
    QImage grey(3, 1, QImage::Format_Grayscale8);
    grey.scanLine(0)[0] = 50;
    grey.scanLine(0)[1] = 100;
    grey.scanLine(0)[2] = 200;
    orv::AutoLevel(grey, 0, 0);
    EXPECT_EQ(grey.constScanLine(0)[0], 0);
    EXPECT_EQ(grey.constScanLine(0)[1], 85);
    EXPECT_EQ(grey.constScanLine(0)[2], 255);
}

TEST(BitmapAutoLevel, ClipCountComesFromTheWholePicture)
{
    // 50 x 50 pixels at 100 percent: 2,500 x 100 / 2,500 = 100 clipped at
    // each end. 100 dark pixels at 20 are clipped exactly (the sum must exceed
    // the clip count), one more at 21 makes low 22.
    QImage picture = Filled(QColor(120, 120, 120), 50, 50);
    // The tfastbm writes straight into the picture's pixels. The same picture is then used both
    // for the hand-built histogram and for AutoLevel.
    orv::tfastbm fast(&picture);
    for (int i = 0; i < 100; ++i)
        fast.SetPixel(i % 50, i / 50, orv::ColorValue(20, 20, 20));
    fast.SetPixel(0, 2, orv::ColorValue(21, 21, 21));
    for (int i = 0; i < 101; ++i)
        fast.SetPixel(i % 50, 49 - i / 50, orv::ColorValue(230, 230, 230));
    fast.SetPixel(10, 20, orv::ColorValue(100, 100, 100));
    fast.SetPixel(11, 20, orv::ColorValue(140, 140, 140));
    // This histogram counts only the red values, with one entry per value from 0 to 255. It stands
    // in for the per-channel histogram, since all three channels here are equal.
    ChannelHistogram h{};
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            ++h[orv::RedOf(fast.GetPixel(x, y))];
    // The clip is 100. From the dark end, the 100 pixels at 20 only reach the clip and do not
    // exceed it; the one pixel at 21 brings the sum to 101, so low becomes 22. From the bright
    // end, the 101 pixels at 230 exceed the clip at once, so high becomes 229.
    const auto levels = FindChannelLevels(h, 100, 0);
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->low, 22);
    EXPECT_EQ(levels->high, 229);

    orv::AutoLevel(picture, 100, 0);
    EXPECT_EQ(picture.pixelColor(0, 2), QColor(0, 0, 0));
    EXPECT_EQ(picture.pixelColor(0, 49), QColor(255, 255, 255));
}

TEST(BitmapAutoLevel, FindChannelLevelsScansStayInsideTheHistogram)
{
    ChannelHistogram h{};
    h[10] = 2;
    h[20] = 1;
    h[30] = 5;
    h[240] = 3;
    // The total count is 11 and the clip is 2. From below, h[10]=2 does not exceed the clip and
    // h[20] brings the sum to 3, so low is 21. From above, h[240]=3 exceeds it, so high is 239.
    // The scales are 128 divided by middle−low (31−21=10) and by high−middle (239−31=208).
    auto levels = FindChannelLevels(h, 2, 20);
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->low, 21);
    EXPECT_EQ(levels->high, 239);
    EXPECT_EQ(levels->middle, 31); // weight 20: the median alone
    EXPECT_DOUBLE_EQ(levels->lowerScale, 128.0 / 10);
    EXPECT_DOUBLE_EQ(levels->upperScale, 128.0 / 208);
    levels = FindChannelLevels(h, 2, 0);
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->middle, 130); // weight 0: the centre (21 + 239) / 2

    EXPECT_FALSE(FindChannelLevels(ChannelHistogram{}, 0, 5)); // nothing counted
    // A clip of 11 equals the total count, so no running sum ever exceeds it.
    EXPECT_FALSE(FindChannelLevels(h, 11, 5));                 // all clipped
    ChannelHistogram ends{};
    ends[0] = 1000;
    ends[255] = 1000;
    EXPECT_FALSE(FindChannelLevels(ends, 0, 5));
    ChannelHistogram edges{};
    edges[1] = 1;
    edges[254] = 1;
    EXPECT_FALSE(FindChannelLevels(edges, 0, 5)); // low 2, high 253, nothing between
    // Counts beyond 32 bits.
    ChannelHistogram huge{};
    huge[100] = 5'000'000'000;
    huge[120] = 5'000'000'000;
    huge[150] = 5'000'000'000;
    // Each count is above 2^32, so the running sums must not wrap. With a clip of 4e9, the first
    // bin (5e9 at 100) exceeds it, giving low 101; from the top, the bin at 150 gives high 149.
    levels = FindChannelLevels(huge, 4'000'000'000, 5);
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->low, 101);
    EXPECT_EQ(levels->high, 149);
    EXPECT_EQ(levels->middle, 124); // (5 x 121 + 15 x 125) / 20
}

TEST(BitmapAutoLevel, MapChannelValueTable)
{
    orv::ChannelLevels levels;
    levels.low = 51;
    levels.high = 199;
    levels.middle = 125;
    levels.lowerScale = 128.0 / 74;
    levels.upperScale = 128.0 / 74;
    // At or below low the result is 0, and at or above high it is 255. Up to middle the result is
    // round((v−low)×lowerScale), so 100 gives round(49×1.7297)=85 and 125 gives 128. Above middle
    // it is round((v−middle)×upperScale)+127, so 126 gives round(1.73)+127=129.
    const std::pair<int, int> cases[] = {{0, 0},     {50, 0},     {51, 0},     {100, 85},  {125, 128},
                                         {126, 129}, {150, 170},  {199, 255},  {200, 255}, {255, 255}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(orv::MapChannelValue(in, levels), out) << in;
}
