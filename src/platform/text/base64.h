// Base64 of RFC 2045 (standard alphabet, "=" padding): the one home of its
// arithmetic. The proxy's basic authorisation and the HTTP client take a block
// on one line; the MIME engine's codec takes it line by line through the
// inline functions below, which need nothing linked (its core builds alone).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace orv {

// Standard base64 of the bytes, "=" padded, no line breaks.
std::string Base64Encode(std::string_view bytes);

namespace base64 {

inline constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of a character: 0-63 for the alphabet, kNotAlphabet otherwise.
inline constexpr uint8_t kNotAlphabet = 64;
inline constexpr std::array<uint8_t, 256> kValues = [] {
    std::array<uint8_t, 256> t{};
    for (auto& v : t)
        v = kNotAlphabet;
    for (int i = 0; i < 64; ++i)
        t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
    return t;
}();

// The number of characters for n bytes.
constexpr size_t EncodedLength(size_t n) { return (n + 2) / 3 * 4; }

// The two characters of every 12-bit value: three bytes are two lookups.
inline constexpr std::array<std::array<char, 2>, 4096> kPairs = [] {
    std::array<std::array<char, 2>, 4096> t{};
    for (size_t v = 0; v < t.size(); ++v)
        t[v] = {kAlphabet[v >> 6], kAlphabet[v & 63]};
    return t;
}();

// The characters of a 12-bit value as they lie in memory, in a 16-bit word.
inline uint16_t Pair(uint64_t v)
{
    uint16_t chars;
    std::memcpy(&chars, kPairs[v & 0xFFF].data(), 2);
    return chars;
}

// The characters for n bytes: 4 for every 3, a final 2 bytes as 3 characters
// and "=", a final byte as 2 characters and "==". out needs room for
// EncodedLength(n) characters; returns that count.
inline size_t Encode(const uint8_t* in, size_t n, char* out)
{
    char* o = out;
    size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Six bytes at a time while eight can be read: one load, four
        // pairs, one store.
        for (; i + 8 <= n; i += 6) {
            uint64_t v;
            std::memcpy(&v, in + i, 8);
            v = __builtin_bswap64(v) >> 16; // the six bytes, the first one highest
            const uint64_t chars = uint64_t{Pair(v >> 36)} | uint64_t{Pair(v >> 24)} << 16
                                   | uint64_t{Pair(v >> 12)} << 32 | uint64_t{Pair(v)} << 48;
            std::memcpy(o, &chars, 8);
            o += 8;
        }
    }
    for (; i + 3 <= n; i += 3) {
        const uint32_t v = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
        if constexpr (std::endian::native == std::endian::little) {
            const uint32_t chars = uint32_t{Pair(v >> 12)} | uint32_t{Pair(v)} << 16;
            std::memcpy(o, &chars, 4);
        } else {
            std::memcpy(o, kPairs[v >> 12].data(), 2);
            std::memcpy(o + 2, kPairs[v & 0xFFF].data(), 2);
        }
        o += 4;
    }
    if (const size_t rest = n - i) {
        const uint32_t v = (uint32_t{in[i]} << 16) | (rest == 2 ? uint32_t{in[i + 1]} << 8 : 0);
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        o[3] = '=';
        o += 4;
    }
    return static_cast<size_t>(o - out);
}

// For each of the four positions of a group, a character's value already in
// its place of the 24 bits; a character outside the alphabet sets a bit above
// them, so that one test tells a group of four alphabet characters.
inline constexpr uint32_t kOutsideGroup = 1u << 24;
inline constexpr std::array<std::array<uint32_t, 256>, 4> kPlacedValues = [] {
    std::array<std::array<uint32_t, 256>, 4> t{};
    for (size_t position = 0; position < 4; ++position)
        for (size_t c = 0; c < 256; ++c)
            t[position][c] = kValues[c] == kNotAlphabet ? kOutsideGroup
                                                        : uint32_t{kValues[c]} << (18 - 6 * position);
    return t;
}();

// The three bytes of four alphabet characters; false (nothing written) when
// one of them is outside the alphabet.
inline bool DecodeQuad(const char* c, uint8_t* out)
{
    const uint32_t v = kPlacedValues[0][static_cast<uint8_t>(c[0])] | kPlacedValues[1][static_cast<uint8_t>(c[1])]
                       | kPlacedValues[2][static_cast<uint8_t>(c[2])] | kPlacedValues[3][static_cast<uint8_t>(c[3])];
    if (v & kOutsideGroup)
        return false;
    out[0] = static_cast<uint8_t>(v >> 16);
    out[1] = static_cast<uint8_t>(v >> 8);
    out[2] = static_cast<uint8_t>(v);
    return true;
}

// The bytes of one group of character values (each 0-64; a character outside
// the alphabet takes part in the arithmetic as 64). count is how many of the
// four are present: 2 give one byte, 3 two bytes, 4 three bytes. Returns the
// number of bytes written.
inline size_t DecodeGroup(const uint8_t* v, size_t count, uint8_t* out)
{
    out[0] = static_cast<uint8_t>(v[0] << 2 | v[1] >> 4);
    if (count < 3)
        return 1;
    out[1] = static_cast<uint8_t>(v[1] << 4 | v[2] >> 2);
    if (count < 4)
        return 2;
    out[2] = static_cast<uint8_t>(v[2] << 6 | v[3]);
    return 3;
}

} // namespace base64
} // namespace orv
