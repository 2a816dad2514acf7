// Base64 of RFC 2045 (standard alphabet, "=" padding): the one home of its
// arithmetic. The proxy's basic authorisation and the HTTP client take a block
// on one line; the MIME engine's codec takes it line by line through the
// inline functions below, which need nothing linked (its core builds alone).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

// The characters for n bytes: 4 for every 3, a final 2 bytes as 3 characters
// and "=", a final byte as 2 characters and "==". out needs room for
// EncodedLength(n) characters; returns that count.
inline size_t Encode(const uint8_t* in, size_t n, char* out)
{
    char* o = out;
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const uint32_t v = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = kAlphabet[v & 63];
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
