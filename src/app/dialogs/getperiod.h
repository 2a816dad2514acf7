// "Select Time Period": the start and the end of the stretch of a recording
// that the MJPEG player turns into an AVI movie, as two time pickers.
#pragma once

#include "gui/controls.h"
#include "gui/date_time_picker.h"
#include "gui/form.h"

namespace orv {

class Tgetperiod : public gui::TForm {
public:
    void BuildForm() override;

    // Shows start and end (day counts) and runs modally; closed with "OK",
    // returns true with the pickers' values in both, else leaves them.
    bool Execute(double& start, double& end);

    gui::TLabel* Label1 = nullptr; // "Start Time"
    gui::TLabel* Label2 = nullptr; // "End Time"
    gui::TDateTimePicker* stp = nullptr;
    gui::TDateTimePicker* etp = nullptr;
    gui::TButton* OKBtn = nullptr;
};

} // namespace orv
