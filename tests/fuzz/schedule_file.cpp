// fuzz-links: orv_fuzz_support orv_remote orv_platform
// A schedule file ("*.sch", "*.psc") as the schedule editors load it: the
// record, its name and every cell; saved again it reads back the same.
#include "fuzz/support/fuzz_env.h"
#include "remote/schedules/schedule_record.h"

#include <cstdlib>

using namespace orvfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string folder = FreshFolder("schedules");
    WriteFile(folder + "/week.sch", std::string_view(reinterpret_cast<const char*>(data), size));
    orv::ScheduleRecord record;
    try {
        record = orv::LoadScheduleFile(folder + "/week.sch");
    } catch (const orv::ScheduleFileError&) {
        return 0; // "File read error"
    }
    (void)record.Name();
    for (int day = 1; day <= orv::ScheduleLayout::kDays; ++day)
        for (int half = 1; half <= orv::ScheduleLayout::kHalfHours; ++half)
            (void)record.Cell(day, half);
    orv::SaveScheduleFile(folder + "/again.psc", record);
    if (!(orv::LoadScheduleFile(folder + "/again.psc") == record))
        std::abort();
    return 0;
}
