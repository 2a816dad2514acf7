// "Schedule Editor": a week of recording modes per half hour, kept in
// "*.sch" files: blank (off), "M" motion detection, "R" recording, "O"
// monitoring.
#pragma once

#include "app/dialogs/schedule_form.h"

#include <array>

namespace orv {

class Tschedule_edit : public ScheduleFileForm {
public:
    static constexpr std::array<ScheduleLetter, 4> kLetters = {{
        {"Blank=Off", " ", "BlankBtn"},
        {"M=Motion Detect", "M", "MotionBtn"},
        {"R=Record", "R", "RecordBtn"},
        {"O=Monitor", "O", "MonitorBtn"},
    }};
    static constexpr ScheduleFileKind kFiles = {"Schedule Name", "Schedules|*.sch", "sch", "schedule.sch"};

    Tschedule_edit() : ScheduleFileForm(kFiles) {}
    void BuildForm() override;
};

} // namespace orv
