// Little-endian integers and length-prefixed single-byte strings inside
// fixed-size byte records (host protocol records, camera records).
//
// A length-prefixed string field of capacity N takes N+1 bytes: a length
// byte, then the characters. Reading clamps the length byte to N so that a
// bad record never reads outside its field; writing cuts the text to N and
// touches only the length byte and the characters written.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace orv {

inline int32_t ReadInt32LE(const uint8_t* p)
{
    const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return static_cast<int32_t>(v);
}

inline void WriteInt32LE(uint8_t* p, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

inline int16_t ReadInt16LE(const uint8_t* p)
{
    return static_cast<int16_t>(uint16_t(p[0]) | uint16_t(p[1]) << 8);
}

inline void WriteInt16LE(uint8_t* p, int16_t value)
{
    const auto v = static_cast<uint16_t>(value);
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

inline double ReadDoubleLE(const uint8_t* p)
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | p[i];
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

inline void WriteDoubleLE(uint8_t* p, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        p[i] = uint8_t(bits >> (8 * i));
}

// The text of a string field of the given capacity (length byte clamped).
inline std::string ReadShortString(const uint8_t* field, size_t capacity)
{
    const size_t n = std::min<size_t>(field[0], capacity);
    return std::string(reinterpret_cast<const char*>(field + 1), n);
}

// Writes the length byte and at most `capacity` characters of text; the
// bytes after the last character are left as they are.
inline void WriteShortString(uint8_t* field, size_t capacity, std::string_view text)
{
    const size_t n = std::min({text.size(), capacity, size_t(255)});
    field[0] = static_cast<uint8_t>(n);
    std::memcpy(field + 1, text.data(), n);
}

} // namespace orv
