// The date-time picker in its time kind: shows and edits the time of day of
// a day count (days from 30 December 1899); the date rides along unchanged.
#pragma once

#include "gui/events.h"

#include <QDateTimeEdit>
#include <string>

namespace orv::gui {

class TDateTimePicker : public QDateTimeEdit {
public:
    explicit TDateTimePicker(QWidget* parent);

    // The date and time as a day count.
    double DateTime() const;
    // A day count that is no date (not a number, beyond the years 1..9999)
    // leaves the picker as it was.
    void SetDateTime(double dayCount);

    // Runs whenever the value changes, by the user or by code.
    TNotifyEvent OnChange;
    std::string Name;
};

} // namespace orv::gui
