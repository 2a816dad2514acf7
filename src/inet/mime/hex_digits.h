// Hexadecimal digits by table, for the codecs' escapes.
#pragma once

#include <array>
#include <cstdint>

namespace orv::mime {

// The value of a hexadecimal digit (0-9, a-f, A-F), or -1.
inline constexpr std::array<int8_t, 256> kHexValues = [] {
    std::array<int8_t, 256> t{};
    for (auto& v : t)
        v = -1;
    for (int i = 0; i < 10; ++i)
        t[static_cast<size_t>('0' + i)] = static_cast<int8_t>(i);
    for (int i = 0; i < 6; ++i) {
        t[static_cast<size_t>('a' + i)] = static_cast<int8_t>(10 + i);
        t[static_cast<size_t>('A' + i)] = static_cast<int8_t>(10 + i);
    }
    return t;
}();

// The byte of two hexadecimal digits, or -1.
inline int HexByte(char high, char low)
{
    const int h = kHexValues[static_cast<uint8_t>(high)];
    const int l = kHexValues[static_cast<uint8_t>(low)];
    return (h | l) < 0 ? -1 : h << 4 | l;
}

} // namespace orv::mime
