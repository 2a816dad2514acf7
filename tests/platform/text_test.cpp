// The text helpers: base64, Latin-1 case folding, day counts, the
// Windows-1252 text of the records and the wire.
#include "platform/text/base64.h"
#include "platform/text/day_count.h"
#include "platform/text/latin1_case.h"
#include "platform/text/windows1252.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace orv {
namespace {

TEST(Base64, StandardAlphabetWithPadding)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"user:pass", "dXNlcjpwYXNz"}, {"\xff\xfe", "//4="},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(Base64Encode(in), out) << in;
}

TEST(Latin1Case, LettersOfBothHalvesFoldButNotTheSigns)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"Config", "CONFIG", true},
        {"caf\xC9", "CAF\xE9", true},  // E acute, both cases
        {"\xC0\xDE", "\xE0\xFE", true}, // A grave .. thorn
        {"\xD7", "\xF7", false},        // multiplication and division signs are no pair
        {"\xDF", "\xFF", false},        // sharp s and y diaeresis are no pair
        {"[", "{", false},               // 0x5B and 0x7B: not letters
        {"a", "ab", false},
        {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Latin1EqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(Latin1LowerCase("PanCam \xC9"), "pancam \xE9");
}

// Every byte is a character and comes back as itself, the five bytes the
// code page leaves undefined included (as the control of their value).
TEST(Windows1252, EveryByteDecodesAndEncodesBackToItself)
{
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, char(b));
        const QString text = FromWindows1252(byte);
        ASSERT_EQ(text.size(), 1) << b;
        bool fits = false;
        EXPECT_EQ(ToWindows1252(text, &fits), byte) << b;
        EXPECT_TRUE(fits) << b;
    }
}

TEST(Windows1252, TheCodePagesCharactersHaveTheirBytes)
{
    const struct {
        char32_t character;
        int byte;
    } cases[] = {
        {U'~', 0x7E},     {0x7F, 0x7F},     {U'\u20AC', 0x80}, // euro sign
        {0x81, 0x81},     {U'\u201A', 0x82}, {U'\u0160', 0x8A}, // S caron
        {0x8D, 0x8D},     {0x8F, 0x8F},     {0x90, 0x90},     {U'\u2122', 0x99}, // trade mark
        {0x9D, 0x9D},     {U'\u0178', 0x9F}, // Y diaeresis
        {0xA0, 0xA0},     {U'\u00E4', 0xE4}, {U'\u00F6', 0xF6}, {U'\u00FF', 0xFF},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUcs4(&c.character, 1);
        EXPECT_EQ(ToWindows1252(text), std::string(1, char(c.byte))) << std::hex << unsigned(c.character);
        EXPECT_EQ(FromWindows1252(std::string(1, char(c.byte))), text) << std::hex << c.byte;
    }
    EXPECT_EQ(ToWindows1252(QString::fromUtf8("p\u20acssw\u20acrd")), "p\x80ssw\x80rd");
    EXPECT_EQ(ToWindows1252(QString::fromUtf8("p\u00e4ssw\u00f6rd")), "p\xe4ssw\xf6rd");
}

// A character with no byte becomes "?", and the caller learns which it was.
TEST(Windows1252, ACharacterWithoutAByteIsNamed)
{
    const struct {
        QString text;
        char32_t first;
        std::string bytes;
    } cases[] = {
        {QString(QChar(0x80)), 0x80, "?"},   // a control the euro sign's byte does not stand for
        {QString(QChar(0x9E)) + "x", 0x9E, "?x"},
        {QString(QChar(0x100)), 0x100, "?"}, // just past the last Latin-1 letter
        {QString::fromUtf8("ok \u2713 \u2717"), 0x2713, "ok ? ?"},
        {QString::fromUtf8("\U0001F600!"), 0x1F600, "?!"}, // a pair of surrogates is one character
        {QString(QChar(0xD800)) + "a", 0xD800, "?a"}, // a lone surrogate
    };
    for (const auto& c : cases) {
        bool fits = true;
        char32_t first = 0;
        EXPECT_EQ(ToWindows1252(c.text, &fits, &first), c.bytes) << c.text.toStdString();
        EXPECT_FALSE(fits);
        EXPECT_EQ(first, c.first);
    }
}

TEST(Windows1252, ControlBytesAreTheAsciiOnesAndTheUndefinedFive)
{
    for (int b = 0; b < 256; ++b) {
        const bool control = b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        EXPECT_EQ(IsWindows1252ControlByte(static_cast<unsigned char>(b)), control) << b;
    }
}

TEST(DayCount, DatesAndTimesBothWays)
{
    struct Case {
        double count;
        const char* dateTime; // ISO, milliseconds
    };
    const Case cases[] = {
        {0.0, "1899-12-30T00:00:00.000"},
        {2.5, "1900-01-01T12:00:00.000"},
        {38'513.75, "2005-06-10T18:00:00.000"},
        {-1.25, "1899-12-29T06:00:00.000"}, // whole days back, the time forward
        {-693'593.0, "0001-01-01T00:00:00.000"},
    };
    for (const Case& c : cases) {
        const auto when = DateTimeFromDayCount(c.count);
        ASSERT_TRUE(when) << c.count;
        EXPECT_EQ(when->toString(Qt::ISODateWithMs).toStdString(), c.dateTime) << c.count;
        EXPECT_DOUBLE_EQ(DayCountFromDateTime(*when), c.count) << c.dateTime;
    }
}

TEST(DayCount, RoundingIntoTheNextDayAndDamagedValues)
{
    const auto late = DateTimeFromDayCount(38'513.0 + (86'400'000 - 0.4) / 86'400'000);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->toString(Qt::ISODateWithMs).toStdString(), "2005-06-11T00:00:00.000");
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -693'594.0, 2'958'466.0, 1e300})
        EXPECT_FALSE(DateTimeFromDayCount(bad)) << bad;
}

} // namespace
} // namespace orv
