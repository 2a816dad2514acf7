// The 40-byte header in front of a device-independent bitmap (a DIB) and of
// a video stream's format: read and written field by field, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv::avi {

inline constexpr uint32_t kBiRgb = 0;       // uncompressed
inline constexpr uint32_t kBiBitfields = 3; // 16/32 bits with three colour masks after the header

struct BitmapInfoHeader {
    static constexpr size_t kSize = 40;

    uint32_t size = kSize;
    int32_t width = 0;
    int32_t height = 0; // > 0 bottom-up, < 0 top-down
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = kBiRgb;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;

    // From / into kSize bytes.
    static BitmapInfoHeader Read(const uint8_t* bytes);
    void Write(uint8_t* bytes) const;
};

// Little-endian stores and loads.
inline void PutU16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void PutU32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline uint16_t GetU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace orv::avi
