// "File Properties" of a recording: its name, size and the hour it covers
// (from its name, "YYYYMMDDHH..."). A recording that is not on this disk
// (most are on the host) shows its name and hours without a size.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

class Tmjpproperties : public gui::TForm {
public:
    void BuildForm() override;

    // Fills the labels for the recording and shows them modally.
    void Execute(const std::string& fileName);

    void FormKeyDown(QObject* sender, int& key, gui::TShiftState shift);

    gui::TLabel* FileNameValue = nullptr;
    gui::TLabel* FileSizeValue = nullptr;
    gui::TLabel* StartTimeValue = nullptr;
    gui::TLabel* EndTimeValue = nullptr;
    gui::TButton* CloseBtn = nullptr;
};

// "4 KB" for 5000 bytes: whole kilobytes, rounded down.
std::string FileSizeText(int64_t bytes);

// A date-time as the dialog shows it: the time, "on" and the date run
// together; "" for 0 (no valid date).
std::string RecordingTimeText(double dateTime);

} // namespace orv
