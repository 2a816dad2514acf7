// Settings record "GALMSET" (1,300 bytes): read at start-up, never written.
// Only the alarm editor reads its fields, and it owns their layout.
#pragma once

#include "remote/settings/record_fields.h"

namespace orv {

class AlarmSettingsRecord : public FixedRecord<1300> {
public:
    static constexpr const char* kValueName = "GALMSET";

    // All zero.
    AlarmSettingsRecord() = default;
};

} // namespace orv
