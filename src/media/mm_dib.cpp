/*
 * Builds packed DIBs. AllocDIBHeader sizes one zeroed block holding the header, 1,024 bytes of
 * table room and the rows, then repeats the 16 standard colours through the table. BitmapToDIB
 * takes one of two paths. It copies 24-bit rows from a fixed pixel format, or it packs 1, 4 or
 * 8-bit colour indices into a block from AllocDIBHeader. The size helpers may read any header, so
 * they widen to 64 bits. Row order follows the direction, and bottom-up output stores the image's
 * last line first.
 */
#include "media/mm_dib.h"

#include "platform/jpeg/jpeg_codec.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace orv::media {

using avi::BitmapInfoHeader;

namespace {
// This is room for 256 four-byte entries. Every block reserves all of it, whatever the bit count.
constexpr size_t kColorTableRoom = 1024;
constexpr size_t kBitfieldMasks = 12;

// For example, 16 and 32 become 24, while 1, 4, 8 and 24 (and any count up to 8, such as 2) pass
// unchanged.
int NormalisedBitCount(int bitCount) { return bitCount > 8 && bitCount != 24 ? 24 : bitCount; }
// |biHeight| in 64 bits: the most negative height has no 32-bit opposite.
int64_t Rows(const BitmapInfoHeader& h) { return h.height < 0 ? -int64_t(h.height) : h.height; }

void PutColor(uint8_t* entry, uint32_t rgb)
{
    entry[0] = uint8_t(rgb);       // blue
    entry[1] = uint8_t(rgb >> 8);  // green
    entry[2] = uint8_t(rgb >> 16); // red
    entry[3] = 0;
}
} // namespace

const uint32_t kDIBStandardColors[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// The () value-initialises the array, zeroing every byte.
PackedDIB::PackedDIB(size_t size) : bytes_(new uint8_t[size]()), size_(size) {}

PackedDIB PackedDIB::Uninitialised(size_t size)
{
    PackedDIB dib;
    dib.bytes_.reset(new uint8_t[size]);
    dib.size_ = size;
    return dib;
}

// Rounds up to a multiple of 32 bits, then converts to bytes: 10 pixels at 24 bits is 240 bits,
// rounded to 256 bits, which is 32 bytes.
int64_t DIBRowSize(int64_t bits) { return ((bits + 31) & ~int64_t{31}) / 8; }

uint32_t DIBColorCount(const BitmapInfoHeader& h)
{
    if (h.clrUsed != 0)
        return h.clrUsed;
    return h.bitCount <= 8 ? 1u << h.bitCount : 0;
}

uint64_t DIBColorTableSize(const BitmapInfoHeader& h) { return 4 * uint64_t(DIBColorCount(h)); }

uint64_t DIBHeaderSize(const BitmapInfoHeader& h) { return uint64_t(h.size) + DIBColorTableSize(h); }

uint64_t DIBImageSize(const BitmapInfoHeader& h)
{
    if (h.sizeImage != 0)
        return h.sizeImage;
    // Example: width 10 at 8 bits with height -5 gives rows of 80 bits, rounded to 96 bits (12
    // bytes), times 5 rows = 60 bytes.
    return uint64_t(DIBRowSize(int64_t(h.width) * h.bitCount)) * uint64_t(Rows(h));
}

uint64_t DIBPixelsOffset(const BitmapInfoHeader& h)
{
    // Example: biSize 40 at 8 bits with biClrUsed 0 gives 40 + 1,024 = 1,064; BI_BITFIELDS adds
    // 12.
    return DIBHeaderSize(h) + (h.compression == avi::kBiBitfields ? kBitfieldMasks : 0);
}

namespace {

BitmapInfoHeader HeaderFor(int bitCount, int direction, int width, bool withBits, int height)
{
    BitmapInfoHeader h;
    h.width = width;
    // A direction below 0 makes the height negative (top-down rows); any other value gives
    // bottom-up rows.
    h.height = height * (direction < 0 ? -1 : 1);
    h.planes = 1;
    h.bitCount = uint16_t(bitCount);
    h.sizeImage = withBits ? uint32_t(DIBRowSize(int64_t(width) * bitCount) * height) : 0;
    // Only 4 and 8 bits get a table count. At 1 bit clrUsed stays 0, which DIBColorCount reads as
    // 2.
    h.clrUsed = bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
    return h;
}

size_t BlockSize(const BitmapInfoHeader& h, bool withBits)
{
    const uint64_t bits = withBits ? uint64_t(DIBRowSize(int64_t(h.width) * h.bitCount)) * uint64_t(Rows(h)) : 0;
    // Rows beyond 32-bit size are refused with bad_alloc instead of being allocated.
    if (bits > uint64_t(UINT32_MAX))
        throw std::bad_alloc();
    // The full table room is always reserved. With a smaller table the pixels start right after
    // it, so the spare room ends up past the rows.
    return BitmapInfoHeader::kSize + kColorTableRoom + size_t(bits);
}

void FillStandardColors(PackedDIB& dib, const BitmapInfoHeader& h)
{
    uint8_t* table = dib.Data() + BitmapInfoHeader::kSize;
    // Rounds down to whole repeats: 16 colours fill once, 256 fill sixteen times, and 0 (1 and 24
    // bits) fills none.
    for (uint32_t i = 0; i < h.clrUsed / 16 * 16; ++i)
        PutColor(table + 4 * i, kDIBStandardColors[i % 16]);
}

} // namespace

PackedDIB AllocDIBHeader(int bitCount, int direction, int width, bool withBits, int height)
{
    bitCount = NormalisedBitCount(bitCount);
    // Zero or negative sizes become 1, so every DIB has at least one pixel.
    width = std::max(width, 1);
    height = std::max(height, 1);
    const BitmapInfoHeader h = HeaderFor(bitCount, direction, width, withBits, height);
    PackedDIB dib(BlockSize(h, withBits));
    dib.SetHeader(h);
    FillStandardColors(dib, h);
    return dib;
}

namespace {

// 24 bits: the rows as B,G,R bytes, each row padded with zeros.
PackedDIB TrueColorDIB(const QImage& bitmap, int direction)
{
    // In this format each scanline's first width × 3 bytes are copied as the row.
    const QImage source = bitmap.format() == kBitmapFormat ? bitmap : bitmap.convertToFormat(kBitmapFormat);
    const int width = source.width(), height = source.height();
    const BitmapInfoHeader h = HeaderFor(24, direction, width, true, height);
    // Every byte is written below; the rows are not zeroed first.
    PackedDIB dib = PackedDIB::Uninitialised(BlockSize(h, true));
    std::memset(dib.Data(), 0, BitmapInfoHeader::kSize + kColorTableRoom);
    dib.SetHeader(h);
    const auto rowBytes = size_t(DIBRowSize(int64_t(width) * 24));
    const size_t used = size_t(width) * 3;
    uint8_t* pixels = dib.Data() + DIBPixelsOffset(h);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + rowBytes * size_t(direction < 0 ? y : height - 1 - y);
        std::memcpy(row, source.constScanLine(y), used);
        // Pads the row: at width 10, 30 of the 32 bytes are used and the last 2 are zeroed.
        std::memset(row + used, 0, rowBytes - used);
    }
    // The colour-table room past the rows' end (a 24-bit DIB has no table).
    const size_t end = size_t(DIBPixelsOffset(h)) + rowBytes * size_t(height);
    std::memset(dib.Data() + end, 0, dib.Size() - end);
    return dib;
}

// 1, 4 or 8 bits: a colour table and the nearest colour's index per pixel.
PackedDIB IndexedDIB(const QImage& bitmap, const QList<QRgb>* palette, int bitCount, int direction)
{
    const int width = bitmap.width(), height = bitmap.height();
    PackedDIB dib = AllocDIBHeader(bitCount, direction, width, true, height);
    const BitmapInfoHeader h = dib.Header();
    // The table always has the full 2^bitCount entries, so every index Qt produces fits it.
    const int colors = 1 << bitCount;
    QList<QRgb> table;
    for (int i = 0; i < colors; ++i) {
        const uint8_t* e = dib.Data() + BitmapInfoHeader::kSize + 4 * i;
        table.append(qRgb(e[2], e[1], e[0]));
    }
    // AllocDIBHeader writes no colours at 1 bit, so both entries read as black until they are
    // replaced here.
    if (bitCount == 1)
        table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    const QList<QRgb> own = bitmap.colorTable();
    // A given palette is used whatever its length, and entries past colors are ignored. The
    // bitmap's own table counts only when it fits: a 200-colour table suits 8 bits but not 4.
    const QList<QRgb>* chosen = palette ? palette : (!own.isEmpty() && own.size() <= colors ? &own : nullptr);
    if (chosen)
        for (int i = 0; i < std::min<int>(colors, int(chosen->size())); ++i)
            table[i] = (*chosen)[i];
    // Writes the final table back, including the 1-bit black and white that the block did not yet
    // hold.
    for (int i = 0; i < colors && 4 * size_t(i) < kColorTableRoom; ++i)
        PutColor(dib.Data() + BitmapInfoHeader::kSize + 4 * i, table[i] & 0xFFFFFF);

    // ThresholdDither maps each pixel to the index of its nearest table colour instead of
    // dithering.
    const QImage indexed = bitmap.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither | Qt::AvoidDither);
    const auto rowBytes = size_t(DIBRowSize(int64_t(width) * bitCount));
    uint8_t* pixels = dib.Data() + DIBPixelsOffset(h);
    const int perByte = 8 / bitCount;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + rowBytes * size_t(direction < 0 ? y : height - 1 - y);
        const uchar* in = indexed.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            // Pixels fill each byte from its high bits: at 4 bits x 0 shifts by 4 and x 1 by 0,
            // and at 1 bit x 0 shifts by 7. OR works because the rows start zeroed.
            const int shift = 8 - bitCount * (x % perByte + 1);
            row[x / perByte] |= uint8_t(in[x] << shift);
        }
    }
    return dib;
}

} // namespace

PackedDIB BitmapToDIB(const QImage& bitmap, const QList<QRgb>* palette, int bitCount, int direction)
{
    // A null image gives a null DIB of size 0.
    if (bitmap.isNull())
        return {};
    bitCount = NormalisedBitCount(bitCount);
    if (bitCount == 24)
        return TrueColorDIB(bitmap, direction);
    if (bitCount == 1 || bitCount == 4 || bitCount == 8)
        return IndexedDIB(bitmap, palette, bitCount, direction);
    // Counts still unsupported after normalising, such as 2, give a null DIB.
    return {};
}

} // namespace orv::media
