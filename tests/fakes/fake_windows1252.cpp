/*
 * Converts UTF-8 text to Windows-1252 bytes. NextCodePoint decodes one code point and advances the
 * index. Windows1252FromUtf8 maps each code point to one byte and rejects the whole text at the
 * first malformed sequence or unmappable character.
 */
#include "fakes/fake_windows1252.h"

#include <cstdint>

namespace orvfake {

namespace {

// Code points of bytes 0x80..0x9F.
constexpr uint32_t kUpper[32] = {
    0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021, 0x2C6, 0x2030, 0x160,
    0x2039, 0x152,  0x8D,   0x17D,  0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178,
};

// The next code point of UTF-8 text; false at a malformed sequence.
bool NextCodePoint(std::string_view s, size_t& i, uint32_t& c)
{
    const auto lead = uint8_t(s[i++]);
    // more is the number of continuation bytes the lead byte announces. A lead of the form
    // 10xxxxxx or 11111xxx gives -1.
    int more = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0)
        return false;
    // 0x3F >> more keeps the lead's payload bits: 5 bits for a two-byte sequence, 4 for three
    // bytes, 3 for four.
    c = more == 0 ? lead : lead & (0x3F >> more);
    for (; more > 0; --more) {
        if (i >= s.size() || (uint8_t(s[i]) & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (uint8_t(s[i++]) & 0x3F);
    }
    return true;
}

} // namespace

std::optional<std::string> Windows1252FromUtf8(std::string_view utf8)
{
    std::string bytes;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t c = 0;
        if (!NextCodePoint(utf8, i, c))
            return std::nullopt;
        // ASCII and 0xA0..0xFF map to the byte of the same value. Anything else is looked up in
        // kUpper, where the index b gives byte 0x80 + b.
        int byte = c < 0x80 || (c >= 0xA0 && c <= 0xFF) ? int(c) : -1;
        for (int b = 0; b < 32 && byte < 0; ++b)
            if (kUpper[b] == c)
                byte = 0x80 + b;
        if (byte < 0)
            return std::nullopt;
        bytes.push_back(char(byte));
    }
    return bytes;
}

} // namespace orvfake
