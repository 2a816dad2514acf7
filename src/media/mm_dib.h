// Device-independent bitmaps (DIBs) in one block: the 40-byte bitmap header,
// the colour table, the pixel rows (each padded to 32 bits). Rows run
// bottom-up when the header's height is positive, top-down when negative.
#pragma once

#include "platform/avi/bitmap_info.h"

#include <QImage>
#include <QList>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace orv::media {

inline constexpr int kDIBBottomUp = 1;
inline constexpr int kDIBTopDown = -1;

// One block holding a whole DIB; empty for "none".
class PackedDIB {
public:
    PackedDIB() = default;
    // size zero-filled bytes.
    explicit PackedDIB(size_t size);

    bool IsNull() const { return size_ == 0; }
    size_t Size() const { return size_; }
    uint8_t* Data() { return bytes_.get(); }
    const uint8_t* Data() const { return bytes_.get(); }

    // The header at the start of the block (the block holds at least 40 bytes).
    avi::BitmapInfoHeader Header() const { return avi::BitmapInfoHeader::Read(bytes_.get()); }
    void SetHeader(const avi::BitmapInfoHeader& header) { header.Write(bytes_.get()); }

    // A block whose bytes the caller fills in full.
    static PackedDIB Uninitialised(size_t size);

private:
    std::unique_ptr<uint8_t[]> bytes_;
    size_t size_ = 0;
};

// Bytes in a row of bits bits, padded to 32 bits.
int64_t DIBRowSize(int64_t bits);
// biClrUsed, else 2^biBitCount up to 8 bits, else 0.
uint32_t DIBColorCount(const avi::BitmapInfoHeader& header);
// 4 per colour, in 64 bits: a header's biClrUsed may claim any count.
uint64_t DIBColorTableSize(const avi::BitmapInfoHeader& header);
uint64_t DIBHeaderSize(const avi::BitmapInfoHeader& header);     // biSize + colour table
// biSizeImage, else the row size times the number of rows (|biHeight|).
uint64_t DIBImageSize(const avi::BitmapInfoHeader& header);
// Where the pixels start: after the header and colour table, and after the
// three colour masks of a BI_BITFIELDS bitmap.
uint64_t DIBPixelsOffset(const avi::BitmapInfoHeader& header);

// The 16 standard colours (black, maroon, green, olive, navy, purple, teal,
// silver, gray, red, lime, yellow, blue, fuchsia, aqua, white) as 0x00RRGGBB.
extern const uint32_t kDIBStandardColors[16];

// A zero-filled DIB of width x height (each raised to at least 1): a bit
// count above 8 other than 24 becomes 24; direction kDIBBottomUp or
// kDIBTopDown; the block holds the header, 1,024 bytes for a colour table
// and, withBits, the rows. 4 and 8 bits get 16 and 256 colours, copies of
// the standard colours. Raises std::bad_alloc when there is no memory for it.
PackedDIB AllocDIBHeader(int bitCount, int direction, int width, bool withBits, int height);

// A DIB with the pixels of bitmap at bitCount (1, 4, 8 or 24, and above 8
// as AllocDIBHeader says) in direction. Up to 8 bits the colour table is
// palette when given, else the bitmap's own when it is indexed and fits,
// else the DIB's standard colours (black and white for 1 bit); each pixel
// takes the nearest colour. None for a null bitmap or another bit count.
PackedDIB BitmapToDIB(const QImage& bitmap, const QList<QRgb>* palette, int bitCount, int direction);

} // namespace orv::media
