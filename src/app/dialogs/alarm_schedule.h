// "Alarm Schedule Editor": a week of alarm modes per half hour: blank (off),
// "E" remote alarms, "L" local alarms, "A" all alarms. Its grid is kept by
// the form only; showing it writes the headings and leaves the cells.
#pragma once

#include "app/dialogs/schedule_form.h"

#include <array>

namespace orv {

class Talarm_schedule : public ScheduleGridForm {
public:
    static constexpr std::array<ScheduleLetter, 4> kLetters = {{
        {"Blank=Off", " ", "BlankBtn"},
        {"E=Remote Alarms", "E", "RemoteBtn"},
        {"L=Local Alarms", "L", "LocalBtn"},
        {"A=All Alarms", "A", "AllBtn"},
    }};

    Talarm_schedule() : ScheduleGridForm(OnShowing::KeepCells) {}
    void BuildForm() override;

    // Shows the editor modally; true when closed with OK.
    bool Execute();

    gui::TButton* OKBtn = nullptr;
    gui::TButton* CancelBtn = nullptr;
};

} // namespace orv
