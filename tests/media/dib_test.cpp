// The DIB helpers: the size arithmetic, AllocDIBHeader's header and colour
// table, and BitmapToDIB's rows, byte for byte.
#include "media/mm_dib.h"

#include "platform/jpeg/jpeg_codec.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace orv;
using namespace orv::media;
using avi::BitmapInfoHeader;

namespace {
// Fills only what the size helpers read; clrUsed 0 leaves the colour count to the bit count, and
// sizeImage 0 leaves the image size to be worked out from the rows.
BitmapInfoHeader Header(int32_t width, int32_t height, uint16_t bits, uint32_t clrUsed = 0, uint32_t sizeImage = 0,
                        uint32_t compression = avi::kBiRgb)
{
    BitmapInfoHeader h;
    h.width = width;
    h.height = height;
    h.planes = 1;
    h.bitCount = bits;
    h.clrUsed = clrUsed;
    h.sizeImage = sizeImage;
    h.compression = compression;
    return h;
}
} // namespace

TEST(DIB, SizesFromTheHeader)
{
    struct Case {
        BitmapInfoHeader h;
        int64_t row;
        uint32_t colors;
        uint64_t headerSize, imageSize, pixels;
    };
    // Worked: 5×3×24 gives 15-byte rows padded to 16, times 3 rows is 48; 9×1×4 gives 36 bits, so
    // 5 bytes padded to 8; 9×1×8 with 256 colours gives 40 + 256 × 4 = 1064. The bitfields case
    // keeps a 40-byte header but puts the pixels 12 bytes further on, at 52.
    const Case cases[] = {
        {Header(3, 2, 24), 12, 0, 40, 24, 40},                    // rows of 9 bytes padded to 12
        {Header(3, -2, 24), 12, 0, 40, 24, 40},                   // top-down: |height| rows
        {Header(5, 3, 24), 16, 0, 40, 48, 40},
        {Header(4, 2, 32), 16, 0, 40, 32, 40},
        {Header(9, 1, 1), 4, 2, 48, 4, 48},                       // 2 colours
        {Header(9, 1, 4), 8, 16, 104, 8, 104},                    // 16 colours
        {Header(9, 1, 8), 12, 256, 1064, 12, 1064},               // 256 colours
        {Header(9, 1, 8, 20), 12, 20, 120, 12, 120},              // biClrUsed counts
        {Header(9, 2, 8, 0, 500), 12, 256, 1064, 500, 1064},      // biSizeImage counts
        {Header(2, 2, 16, 0, 0, avi::kBiBitfields), 4, 0, 40, 8, 52}, // masks before the pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h.width << "x" << c.h.height << "x" << c.h.bitCount);
        // The row size takes a bit count, not a pixel count; the width is widened to 64 bits
        // before the multiply so large widths cannot overflow.
        EXPECT_EQ(DIBRowSize(int64_t(c.h.width) * c.h.bitCount), c.row);
        EXPECT_EQ(DIBColorCount(c.h), c.colors);
        EXPECT_EQ(DIBColorTableSize(c.h), 4 * c.colors);
        EXPECT_EQ(DIBHeaderSize(c.h), c.headerSize);
        EXPECT_EQ(DIBImageSize(c.h), c.imageSize);
        EXPECT_EQ(DIBPixelsOffset(c.h), c.pixels);
    }
}

TEST(DIB, AllocDIBHeaderFillsTheHeaderAndTheStandardColours)
{
    struct Case {
        int bits, direction, width, height;
        bool withBits;
        int32_t wantWidth, wantHeight;
        uint16_t wantBits;
        uint32_t wantSizeImage, wantClrUsed;
        size_t blockSize;
    };
    // Every block is 40 + 1024 + image bytes, whatever the bit count; only clrUsed in the header
    // differs. For the 0 × -4 case both sides become 1, so the 8-bit row is 1 byte padded to 4.
    // For 1 bit, clrUsed stays 0 even though the block still holds 1024 table bytes.
    const Case cases[] = {
        {24, kDIBBottomUp, 3, 2, true, 3, 2, 24, 24, 0, 40 + 1024 + 24},
        {24, kDIBTopDown, 3, 2, true, 3, -2, 24, 24, 0, 40 + 1024 + 24},
        {24, kDIBBottomUp, 3, 2, false, 3, 2, 24, 0, 0, 40 + 1024},
        {32, kDIBBottomUp, 3, 2, true, 3, 2, 24, 24, 0, 40 + 1024 + 24}, // above 8 bits: 24
        {16, kDIBBottomUp, 3, 2, true, 3, 2, 24, 24, 0, 40 + 1024 + 24},
        {8, kDIBBottomUp, 0, -4, true, 1, 1, 8, 4, 256, 40 + 1024 + 4}, // sides of at least 1
        {4, kDIBBottomUp, 9, 1, true, 9, 1, 4, 8, 16, 40 + 1024 + 8},
        {1, kDIBBottomUp, 9, 1, true, 9, 1, 1, 4, 0, 40 + 1024 + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits " << c.width << "x" << c.height);
        // Height is the last argument, after withBits.
        const PackedDIB dib = AllocDIBHeader(c.bits, c.direction, c.width, c.withBits, c.height);
        ASSERT_EQ(dib.Size(), c.blockSize);
        const BitmapInfoHeader h = dib.Header();
        EXPECT_EQ(h.size, 40u);
        EXPECT_EQ(h.width, c.wantWidth);
        EXPECT_EQ(h.height, c.wantHeight);
        EXPECT_EQ(h.planes, 1);
        EXPECT_EQ(h.bitCount, c.wantBits);
        EXPECT_EQ(h.compression, avi::kBiRgb);
        EXPECT_EQ(h.sizeImage, c.wantSizeImage);
        EXPECT_EQ(h.clrUsed, c.wantClrUsed);
        EXPECT_EQ(h.clrImportant, 0u);
        EXPECT_EQ(h.xPelsPerMeter, 0);
    }
    // 8 bits: sixteen runs of the sixteen colours, as B,G,R,0.
    const PackedDIB dib = AllocDIBHeader(8, kDIBBottomUp, 1, false, 1);
    // Entry n of the table starts at 4n. Index 16 × 7 + 1 is colour 1 of the eighth run of
    // sixteen, so it must match colour 1 of the first run.
    const uint8_t* table = dib.Data() + 40;
    const uint8_t navy[4] = {0x80, 0, 0, 0}, white[4] = {0xFF, 0xFF, 0xFF, 0}, maroon[4] = {0, 0, 0x80, 0};
    EXPECT_EQ(std::memcmp(table + 4 * 4, navy, 4), 0);
    EXPECT_EQ(std::memcmp(table + 4 * 15, white, 4), 0);
    EXPECT_EQ(std::memcmp(table + 4 * (16 * 7 + 1), maroon, 4), 0);
    // 1 bit: no copies (its colour count is not 16 or 256); the table stays zero.
    const PackedDIB mono = AllocDIBHeader(1, kDIBBottomUp, 1, false, 1);
    // With withBits false the block is the 40-byte header plus 1024 table bytes, so this loop
    // covers the whole table.
    for (size_t i = 40; i < mono.Size(); ++i)
        ASSERT_EQ(mono.Data()[i], 0) << i;
}

TEST(DIB, BitmapToDIBRowsBottomUpAndTopDownByteForByte)
{
    QImage bitmap(3, 2, QImage::Format_RGB32);
    const QRgb px[2][3] = {{qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9)},
                           {qRgb(10, 11, 12), qRgb(13, 14, 15), qRgb(16, 17, 18)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            bitmap.setPixel(x, y, px[y][x]);
    // B,G,R per pixel, rows of 9 bytes padded to 12.
    const uint8_t top[12] = {3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0};
    // The second image row; each pixel's red, green and blue come out reversed, so qRgb(10, 11,
    // 12) is stored as 12, 11, 10.
    const uint8_t bottom[12] = {12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0};

    // At 24 bits the pixel offset is 40, so the pixels come straight after the header. Bottom-up
    // puts image row 1 first.
    const PackedDIB up = BitmapToDIB(bitmap, nullptr, 24, kDIBBottomUp);
    ASSERT_EQ(up.Size(), 40u + 1024 + 24);
    EXPECT_EQ(up.Header().height, 2);
    EXPECT_EQ(up.Header().sizeImage, 24u);
    EXPECT_EQ(std::memcmp(up.Data() + 40, bottom, 12), 0); // the bottom row first
    EXPECT_EQ(std::memcmp(up.Data() + 52, top, 12), 0);
    // The 1024 bytes past the 24 pixel bytes are the table space that 24 bits does not use, and
    // they stay zero.
    for (size_t i = 64; i < up.Size(); ++i)
        ASSERT_EQ(up.Data()[i], 0) << i;

    // The same pixels fed through convertToFormat; top-down stores the rows in image order and
    // gives a negative height.
    const PackedDIB down = BitmapToDIB(bitmap.convertToFormat(kBitmapFormat), nullptr, 24, kDIBTopDown);
    EXPECT_EQ(down.Header().height, -2);
    EXPECT_EQ(std::memcmp(down.Data() + 40, top, 12), 0);
    EXPECT_EQ(std::memcmp(down.Data() + 52, bottom, 12), 0);

    // 32 bits asked: 24 given.
    EXPECT_EQ(BitmapToDIB(bitmap, nullptr, 32, kDIBBottomUp).Header().bitCount, 24);
    // No picture, or a bit count no DIB has: none.
    EXPECT_TRUE(BitmapToDIB(QImage(), nullptr, 24, kDIBBottomUp).IsNull());
    // A bit count of 3 is not a DIB depth, so the result is null rather than a guess at the
    // nearest depth.
    EXPECT_TRUE(BitmapToDIB(bitmap, nullptr, 3, kDIBBottomUp).IsNull());
}

TEST(DIB, BitmapToDIBIndexedTakesThePaletteAndPacksThePixels)
{
    QImage bitmap(3, 1, QImage::Format_RGB32);
    bitmap.setPixel(0, 0, qRgb(255, 0, 0));
    bitmap.setPixel(1, 0, qRgb(0, 0, 250)); // nearest: blue
    bitmap.setPixel(2, 0, qRgb(255, 255, 255));
    // 4 bits, the standard colours: red 9, blue 12, white 15, two to a byte.
    const PackedDIB standard = BitmapToDIB(bitmap, nullptr, 4, kDIBBottomUp);
    ASSERT_FALSE(standard.IsNull());
    EXPECT_EQ(standard.Header().clrUsed, 16u);
    // At 4 bits the pixels start at 40 + 16 × 4 = 104.
    const uint8_t* bits = standard.Data() + DIBPixelsOffset(standard.Header());
    // Two pixels per byte, the first in the high nibble: red 9 and blue 12 give 0x9C. White 15 is
    // alone in the next byte, and its low nibble is padded with 0, giving 0xF0.
    EXPECT_EQ(bits[0], 0x9C);
    EXPECT_EQ(bits[1], 0xF0);
    // 1 bit with a palette of its own, white and red: red, red, white gives
    // the bits 1 1 0, from the highest.
    bitmap.setPixel(1, 0, qRgb(250, 0, 0));
    const QList<QRgb> palette = {qRgb(255, 255, 255), qRgb(255, 0, 0)};
    const PackedDIB mono = BitmapToDIB(bitmap, &palette, 1, kDIBBottomUp);
    // The given palette, in order, stored as B, G, R, 0: white, then red as 0, 0, 0xFF.
    const uint8_t table[8] = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0};
    EXPECT_EQ(std::memcmp(mono.Data() + 40, table, 8), 0);
    // 0xC0 is 1100 0000: the two reds map to index 1 (250, 0, 0 is nearest to red), white maps to
    // 0, and the unused low bits are 0.
    EXPECT_EQ((mono.Data() + DIBPixelsOffset(mono.Header()))[0], 0xC0);
}
