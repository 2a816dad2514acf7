/*
 * Turns fixed-width digit text from MJPEG time stamps and recording file names into day counts,
 * and turns 0..99 into two-digit text. Digits reads one field, DayCountOf checks the fields as a
 * date and time, and any bad field collapses to 0.
 */
#include "remote/recordings/recording_dates.h"

#include "platform/text/day_count.h"
#include "remote/recordings/recording_error.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace orv {

namespace {

// The number written by the digits text[at, at + count); -1 when one is not a digit.
int Digits(std::string_view text, size_t at, size_t count)
{
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        // A non-digit gives -1, which DayCountOf then refuses: a year or hour of -1 fails its
        // range check, and a month or day of -1 fails QDate.
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

double DayCountOf(int year, int month, int day, int hour, int minute, int second)
{
    if (year < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return 0;
    const QDate date(year, month, day);
    if (!date.isValid())
        return 0;
    return DayCountFromDateTime(QDateTime(date, QTime(hour, minute, second)));
}

} // namespace

double ParseTimestamp(std::string_view digits)
{
    if (digits.size() != 14)
        return 0;
    return DayCountOf(Digits(digits, 0, 4), Digits(digits, 4, 2), Digits(digits, 6, 2), Digits(digits, 8, 2),
                      Digits(digits, 10, 2), Digits(digits, 12, 2));
}

double DateFromFileName(std::string_view fileName)
{
    if (fileName.size() < 10)
        return 0;
    // Only ten characters are read, so "2004123118.MJPG" gives 31 December 2004 at 18:00.
    return DayCountOf(Digits(fileName, 0, 4), Digits(fileName, 4, 2), Digits(fileName, 6, 2),
                      Digits(fileName, 8, 2), 0, 0);
}

std::string TwoDigitString(int value)
{
    if (value < 0 || value > 99)
        throw RecordingError("Twostring out of range");
    // Tens, then units: 7 gives "07".
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

} // namespace orv
