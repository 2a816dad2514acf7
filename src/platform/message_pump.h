// One step of the message pump, the building block of every nested wait.
#pragma once

#include <cstdint>

namespace orv {

// Dispatches every event that is waiting (posted messages, timers, socket
// notifications, input, paints). When nothing was waiting and waitMs is not
// 0, blocks until something arrives or waitMs passes, and dispatches that.
// Returns true when something was dispatched.
bool PumpStep(uint32_t waitMs);

} // namespace orv
