/*
 * Tests tfastbm, a pixel-access wrapper around a QImage. The constructor accepts 24-bit BGR888 and
 * 8-bit grey or indexed pictures of up to 1,800 rows, and refuses everything else with a
 * BitmapError whose message the tests compare. Pixels are read and written as ColorValue numbers
 * with red in the low byte. Coordinates outside the picture throw std::out_of_range. A write goes
 * to the wrapped image only, even when that image shared its data with a copy.
 */
#include "remote/bitmaps/fast_bitmap.h"

#include <gtest/gtest.h>

using orv::BitmapError;
using orv::tfastbm;

namespace {

// An empty string means the constructor did not throw.
std::string CreateError(QImage* bitmap)
{
    try {
        tfastbm fast(bitmap);
        return "";
    } catch (const BitmapError& e) {
        return e.what();
    }
}

} // namespace

TEST(BitmapFast, CreateRefusesWhatItCannotAccess)
{
    QImage bgr1800(4, 1800, QImage::Format_BGR888);
    QImage bgr1801(4, 1801, QImage::Format_BGR888);
    QImage grey(4, 4, QImage::Format_Grayscale8);
    QImage indexed(4, 4, QImage::Format_Indexed8);
    QImage rgb32(4, 4, QImage::Format_RGB32);
    QImage rgb888(4, 4, QImage::Format_RGB888);
    QImage mono(4, 4, QImage::Format_Mono);
    QImage rgb32Tall(4, 1801, QImage::Format_RGB32);
    QImage grey1801(4, 1801, QImage::Format_Grayscale8);
    QImage null;
    // The tall RGB32 picture reports the format error, not the size error, so the format is
    // checked before the height. A null pointer is reported before either.
    const std::pair<QImage*, const char*> cases[] = {
        {nullptr, "Nil pointer to bitmap"},
        {&bgr1800, ""},
        {&bgr1801, "Bitmap too big for this operation"},
        {&grey, ""},
        {&indexed, ""},
        {&grey1801, "Bitmap too big for this operation"},
        {&rgb32, "Not 24 bit bitmap"},
        {&rgb888, "Not 24 bit bitmap"},
        {&mono, "Not 24 bit bitmap"},
        {&rgb32Tall, "Not 24 bit bitmap"},
        {&null, "Not 24 bit bitmap"},
    };
    for (const auto& [bitmap, error] : cases)
        EXPECT_EQ(CreateError(bitmap), error) << (bitmap ? bitmap->height() : -1);
}

TEST(BitmapFast, TwentyFourBitPixelsAreBlueGreenRedInMemory)
{
    QImage bitmap(3, 2, QImage::Format_BGR888);
    bitmap.fill(Qt::black);
    tfastbm fast(&bitmap);
    EXPECT_EQ(fast.BytesPerPixel(), 3);
    EXPECT_EQ(fast.Width(), 3);
    EXPECT_EQ(fast.Height(), 2);
    fast.SetPixel(2, 1, 0x00332211); // red 0x11, green 0x22, blue 0x33
    const uchar* p = bitmap.constScanLine(1) + 6;
    EXPECT_EQ(p[0], 0x33);
    EXPECT_EQ(p[1], 0x22);
    EXPECT_EQ(p[2], 0x11);
    EXPECT_EQ(bitmap.pixelColor(2, 1), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(fast.GetPixel(2, 1), 0x00332211u);
    EXPECT_EQ(fast.GetPixel(0, 0), 0u);

    // A change made through QImage after the wrapper was built is seen by GetPixel, so reads go to
    // the image's current memory.
    bitmap.setPixelColor(0, 1, QColor(200, 100, 50));
    EXPECT_EQ(fast.GetPixel(0, 1), orv::ColorValue(200, 100, 50));
}

TEST(BitmapFast, EightBitPixelsAreGreyLevels)
{
    QImage bitmap(2, 2, QImage::Format_Grayscale8);
    bitmap.fill(0);
    bitmap.scanLine(1)[1] = 200;
    tfastbm fast(&bitmap);
    EXPECT_EQ(fast.BytesPerPixel(), 1);
    // A grey level is read back as that level in all three components.
    EXPECT_EQ(fast.GetPixel(1, 1), orv::ColorValue(200, 200, 200));
    fast.SetPixel(0, 1, orv::ColorValue(10, 20, 30)); // the blue component is written
    EXPECT_EQ(bitmap.constScanLine(1)[0], 30);
}

TEST(BitmapFast, PixelsOutsideTheBitmapAreRefused)
{
    QImage bitmap(3, 2, QImage::Format_BGR888);
    tfastbm fast(&bitmap);
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}}) {
        EXPECT_THROW(fast.GetPixel(x, y), std::out_of_range);
        EXPECT_THROW(fast.SetPixel(x, y, 0), std::out_of_range);
    }
}

TEST(BitmapFast, WritesReachTheBitmapEvenWhenItWasShared)
{
    QImage bitmap(2, 1, QImage::Format_BGR888);
    bitmap.fill(Qt::black);
    const QImage copy = bitmap; // shares the pixels until one side writes
    tfastbm fast(&bitmap);
    fast.SetPixel(0, 0, 0x000000FF);
    EXPECT_EQ(bitmap.pixelColor(0, 0), QColor(255, 0, 0));
    // The copy kept its black pixel, so writing through the wrapper gave the bitmap its own pixel
    // data.
    EXPECT_EQ(copy.pixelColor(0, 0), QColor(0, 0, 0));
}
