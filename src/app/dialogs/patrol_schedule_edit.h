// "Patrol Schedule Editor": a week of camera patrol per half hour, kept in
// "*.psc" files: blank (off), "P" automatic patrol, or "1".."8" to go to
// that pan/tilt/zoom preset.
#pragma once

#include "app/dialogs/schedule_form.h"

#include <array>

namespace orv {

class Tpatrol_schedule_edit : public ScheduleFileForm {
public:
    static constexpr std::array<ScheduleLetter, 2> kLetters = {{
        {"Blank=Off", " ", "BlankBtn"},
        {"P=Auto Patrol", "P", "PatrolBtn"},
    }};
    // The preset buttons beside "Go to Preset #": caption = letter.
    static constexpr std::array<ScheduleLetter, 8> kPresets = {{
        {"1", "1", "Preset1Btn"}, {"2", "2", "Preset2Btn"}, {"3", "3", "Preset3Btn"}, {"4", "4", "Preset4Btn"},
        {"5", "5", "Preset5Btn"}, {"6", "6", "Preset6Btn"}, {"7", "7", "Preset7Btn"}, {"8", "8", "Preset8Btn"},
    }};
    static constexpr ScheduleFileKind kFiles = {"Patrol Schedule Name", "Patrol Schedules|*.psc", "psc",
                                                "schedule.psc"};

    Tpatrol_schedule_edit() : ScheduleFileForm(kFiles) {}
    void BuildForm() override;

    gui::TLabel* PresetLabel = nullptr;
};

} // namespace orv
