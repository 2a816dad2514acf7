// A week schedule, one 592-byte record per "*.sch" (recording) or "*.psc"
// (patrol) file: a name and one letter per half hour of each day.
#pragma once

#include "remote/settings/record_fields.h"

#include <stdexcept>
#include <string>

namespace orv {

// Byte layout of a schedule file.
struct ScheduleLayout {
    static constexpr size_t kSize = 592;
    static constexpr StringField Name{0, 255};
    // Cell letters: 7 days (1 = Monday) of 48 half hours (1 = 00:00-00:30).
    static constexpr size_t kCells = 256;
    static constexpr int kDays = 7;
    static constexpr int kHalfHours = 48;
};

class ScheduleRecord : public FixedRecord<ScheduleLayout::kSize> {
public:
    using L = ScheduleLayout;

    // All zero.
    ScheduleRecord() = default;

    // The offset of day d (1..7) and half hour h (1..48): 256 + (d-1) x 48 + (h-1).
    // Raises std::out_of_range outside the week.
    static size_t CellOffset(int day, int halfHour);

    std::string Name() const { return get<L::Name>(); }
    void SetName(std::string_view name) { set<L::Name>(name); }

    uint8_t Cell(int day, int halfHour) const { return bytes()[CellOffset(day, halfHour)]; }
    void SetCell(int day, int halfHour, uint8_t letter) { bytes()[CellOffset(day, halfHour)] = letter; }
};

// Reading a schedule file failed; what() is the message shown to the user.
class ScheduleFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the one record of a schedule file. A file that cannot be read, or
// whose size is not exactly one record, raises ScheduleFileError with the
// file-read error text.
ScheduleRecord LoadScheduleFile(const std::string& path);

// Creates or replaces the file with the record, so that a reader sees the old
// file or the new one, never a part (a file that may be written in a folder
// that may not is written in place). Raises ScheduleFileError naming the
// file and the reason.
void SaveScheduleFile(const std::string& path, const ScheduleRecord& record);

} // namespace orv
