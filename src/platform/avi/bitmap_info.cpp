/*
 * Converts the 40-byte bitmap header to and from its fields at fixed little-endian offsets. Read
 * and Write use the same offsets, so writing what was read gives back the same bytes.
 */
#include "platform/avi/bitmap_info.h"

namespace orv::avi {

BitmapInfoHeader BitmapInfoHeader::Read(const uint8_t* b)
{
    BitmapInfoHeader h;
    h.size = GetU32(b);
    // Signed fields pass through uint32_t with their bits unchanged, so a stored height of -480
    // reads back as -480.
    h.width = int32_t(GetU32(b + 4));
    h.height = int32_t(GetU32(b + 8));
    h.planes = GetU16(b + 12);
    h.bitCount = GetU16(b + 14);
    h.compression = GetU32(b + 16);
    h.sizeImage = GetU32(b + 20);
    h.xPelsPerMeter = int32_t(GetU32(b + 24));
    h.yPelsPerMeter = int32_t(GetU32(b + 28));
    h.clrUsed = GetU32(b + 32);
    h.clrImportant = GetU32(b + 36);
    return h;
}

void BitmapInfoHeader::Write(uint8_t* b) const
{
    PutU32(b, size);
    PutU32(b + 4, uint32_t(width));
    PutU32(b + 8, uint32_t(height));
    PutU16(b + 12, planes);
    PutU16(b + 14, bitCount);
    PutU32(b + 16, compression);
    PutU32(b + 20, sizeImage);
    PutU32(b + 24, uint32_t(xPelsPerMeter));
    PutU32(b + 28, uint32_t(yPelsPerMeter));
    PutU32(b + 32, clrUsed);
    PutU32(b + 36, clrImportant);
}

} // namespace orv::avi
