// Dates of recordings: time stamps, file names and two-digit numbers.
#include "mjpeg_fixture.h"
#include "remote/recordings/recording_dates.h"
#include "remote/recordings/recording_error.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {
std::string Shown(double dayCount) { return orvtest::ShownDayCount(dayCount, "yyyy-MM-dd HH:mm:ss"); }
} // namespace

// Each case is fourteen digits in the order yyyyMMddHHmmss, and only real calendar moments parse.
// For example, 2004-02-29 is accepted because 2004 is a leap year, while the same day in 2005 is
// refused. Any other length, a non-digit, a leading blank and year 0 are also refused.
TEST(RecordingDates, ParseTimestamp)
{
    const struct {
        const char* text;
        const char* want;
    } cases[] = {
        {"20050620140000", "2005-06-20 14:00:00"},
        {"20041231235959", "2004-12-31 23:59:59"},
        {"20040229120000", "2004-02-29 12:00:00"},
        {"20050229120000", "0"}, // no 29 February in 2005
        {"20051301000000", "0"}, // month 13
        {"20050600000000", "0"}, // day 0
        {"20050620240000", "0"}, // hour 24
        {"20050620146000", "0"},
        {"20050620140060", "0"},
        {"2005062014000", "0"},   // 13 characters
        {"200506201400000", "0"}, // 15
        {"2005062014000x", "0"},
        {" 0050620140000", "0"},
        {"00000101000000", "0"}, // year 0
        {"", "0"},
    };
    // Streaming the input text after the check names the failing case in the message.
    for (const auto& c : cases)
        EXPECT_EQ(Shown(ParseTimestamp(c.text)), c.want) << c.text;
}

// Only the first ten characters, yyyyMMddHH, are read and minutes and seconds come out as zero.
// Whatever follows them, an extension or any text, is ignored. A name with fewer than ten digits,
// or an impossible hour or day, gives no date.
TEST(RecordingDates, DateFromFileName)
{
    const struct {
        const char* name;
        const char* want;
    } cases[] = {
        {"2004123118.MJPG", "2004-12-31 18:00:00"},
        {"2005062014", "2005-06-20 14:00:00"},
        {"2005062014whatever", "2005-06-20 14:00:00"},
        {"2005062024.MJPG", "0"},
        {"2005063114.MJPG", "0"},
        {"cam1.MJPG", "0"},
        {"200506201", "0"},
        {"", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(DateFromFileName(c.name)), c.want) << c.name;
}

TEST(RecordingDates, TwoDigitString)
{
    EXPECT_EQ(TwoDigitString(0), "00");
    EXPECT_EQ(TwoDigitString(7), "07");
    EXPECT_EQ(TwoDigitString(42), "42");
    EXPECT_EQ(TwoDigitString(99), "99");
    // The accepted range is 0 to 99. ADD_FAILURE rather than FAIL lets the loop go on to check
    // each bad value's message.
    for (int bad : {100, 1000, -1}) {
        try {
            TwoDigitString(bad);
            ADD_FAILURE() << bad << " gave no error";
        } catch (const RecordingError& e) {
            EXPECT_STREQ(e.what(), "Twostring out of range") << bad;
        }
    }
}
