// Dates as day counts: days since 30 December 1899 as a double, the fraction
// the time of day. For a negative count the whole part is the date and the
// fraction's magnitude the time (-1.25 is 29 December 1899, 06:00). The one
// conversion for the clock, reply headers, captions and file times.
#pragma once

#include <QDateTime>
#include <optional>

namespace orv {

// The date and time of a day count; nothing for a value that is not a number
// or lies outside 1 January 0001 .. 31 December 9999 (a damaged field). The
// time is rounded to the millisecond, into the next day when it rounds to 24:00.
std::optional<QDateTime> DateTimeFromDayCount(double dayCount);

// The day count of a local date and time (its zone is ignored).
double DayCountFromDateTime(const QDateTime& dateTime);

} // namespace orv
