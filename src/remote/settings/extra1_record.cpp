/*
 * Gives EXTRA1 the non-zero defaults an all-zero record lacks, and resets an out-of-range print
 * layout.
 */
#include "remote/settings/extra1_record.h"

namespace orv {

Extra1Record::Extra1Record()
{
    SetAviFrameRate(5);
    SetPrintRows(1);
    SetPrintColumns(1);
}

void Extra1Record::ClampPrintLayout()
{
    // Both counts must lie in 1..6; for example 0 or 7 becomes 1.
    auto inRange = [](int32_t v) { return v >= 1 && v <= kMaxPrintCells; };
    if (!inRange(PrintRows()))
        SetPrintRows(1);
    if (!inRange(PrintColumns()))
        SetPrintColumns(1);
}

} // namespace orv
