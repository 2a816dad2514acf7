#include "platform/text/day_count.h"

#include <cmath>

namespace orv {

namespace {

constexpr qint64 kMsPerDay = 86'400'000;
const QDate kDayZero(1899, 12, 30);
// 1 January 0001 and 1 January 10000 as day counts.
constexpr double kFirstDay = -693'593.0;
constexpr double kPastLastDay = 2'958'466.0;

} // namespace

std::optional<QDateTime> DateTimeFromDayCount(double dayCount)
{
    if (!std::isfinite(dayCount) || dayCount < kFirstDay || dayCount >= kPastLastDay)
        return std::nullopt;
    auto days = static_cast<qint64>(std::trunc(dayCount));
    qint64 ms = std::llround(std::fabs(dayCount - static_cast<double>(days)) * kMsPerDay);
    if (ms >= kMsPerDay) { // rounded up to the next day, away from day 0
        ms -= kMsPerDay;
        days += dayCount < 0 ? -1 : 1;
    }
    return QDateTime(kDayZero.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

double DayCountFromDateTime(const QDateTime& dateTime)
{
    const qint64 days = kDayZero.daysTo(dateTime.date());
    const double time = dateTime.time().msecsSinceStartOfDay() / static_cast<double>(kMsPerDay);
    // Before day 0 the fraction still counts forward in magnitude.
    return days < 0 ? static_cast<double>(days) - time : static_cast<double>(days) + time;
}

} // namespace orv
