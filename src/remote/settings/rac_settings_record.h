// Settings record "RACSETTINGS" (1,324 bytes): read at start-up and written at
// close; no field is read, every byte is carried unchanged.
#pragma once

#include "remote/settings/record_fields.h"

namespace orv {

class RacSettingsRecord : public FixedRecord<1324> {
public:
    static constexpr const char* kValueName = "RACSETTINGS";

    // All zero.
    RacSettingsRecord() = default;
};

} // namespace orv
