/*
 * Wraps QDateTimeEdit as a time picker whose value is turned into and out of a day count through
 * the platform day-count helpers, with the zone dropped at each conversion.
 */
#include "gui/date_time_picker.h"

#include "platform/text/day_count.h"

namespace orv::gui {

TDateTimePicker::TDateTimePicker(QWidget* parent) : QDateTimeEdit(parent)
{
    // Wall-clock values without a zone: no daylight-saving gap moves a time.
    setTimeSpec(Qt::UTC);
    setMinimumDate(QDate(100, 1, 1));
    setMaximumDate(QDate(9999, 12, 31));
    setDisplayFormat(QStringLiteral("HH:mm:ss"));
    QObject::connect(this, &QDateTimeEdit::dateTimeChanged, [this](const QDateTime&) { Fire(OnChange, this); });
}

double TDateTimePicker::DateTime() const
{
    const QDateTime value = dateTime();
    return DayCountFromDateTime(QDateTime(value.date(), value.time()));
}

void TDateTimePicker::SetDateTime(double dayCount)
{
    const std::optional<QDateTime> value = DateTimeFromDayCount(dayCount);
    // Years below 100 are refused, matching the minimum date set above.
    if (value && value->date().year() >= 100)
        setDateTime(QDateTime(value->date(), value->time(), Qt::UTC));
}

} // namespace orv::gui
