// The text helpers: base64, Latin-1 case folding, day counts.
#include "platform/text/base64.h"
#include "platform/text/day_count.h"
#include "platform/text/latin1_case.h"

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
