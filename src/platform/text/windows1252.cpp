/*
 * Converts between Windows-1252 bytes and Qt text through one table of the 32 characters at
 * 0x80-0x9F, while every other byte maps to the code point of the same value. Encoding searches
 * that table in reverse. Characters it cannot hold become "?", and the first of them is reported.
 */
#include "platform/text/windows1252.h"

#include <array>

namespace orv {

namespace {

// The characters of bytes 0x80-0x9F; the five undefined bytes stand for the
// control character of their own value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// The byte of a character, or -1 when the code page has none.
int ByteOf(char32_t c)
{
    // ASCII and Latin-1 code points are their own byte. A code point in 0x80-0x9F only matches
    // through the table, so U+0081 is found at index 1 and gives byte 0x81.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

} // namespace

QString FromWindows1252(std::string_view bytes)
{
    // Each byte gives exactly one UTF-16 unit, so the string is sized once and written through its
    // data pointer.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *out++ = QChar(b >= 0x80 && b <= 0x9F ? kHighControls[b - 0x80] : char16_t(b));
    }
    return text;
}

std::string ToWindows1252(QStringView text, bool* fits, char32_t* firstMisfit)
{
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    bool allFit = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A valid surrogate pair is joined into one code point and yields a single "?". A lone
        // surrogate is looked up as it stands and also fails.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        const int b = ByteOf(c);
        if (b < 0) {
            // Only the first misfit is recorded, because allFit is still true just then.
            if (allFit && firstMisfit)
                *firstMisfit = c;
            allFit = false;
        }
        // Misfits still take one byte, so the output has one byte per character.
        bytes.push_back(static_cast<char>(b < 0 ? '?' : b));
    }
    if (fits)
        *fits = allFit;
    return bytes;
}

bool IsWindows1252ControlByte(unsigned char byte)
{
    if (byte < 0x20 || byte == 0x7F)
        return true;
    // In this range only the five undefined bytes map to themselves in the table, so this test
    // picks them out.
    return byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] == byte;
}

} // namespace orv
