// Kernel time services: tick count, sleep and the wall clock.
#pragma once

#include <cstdint>

namespace orv {

// Milliseconds on a monotonic clock, wrapping at 2^32 like the 32-bit tick
// count of the original platform. Compare ticks by subtraction.
uint32_t GetTickCount();

// Blocks the calling thread for ms milliseconds (0 yields).
void Sleep(uint32_t ms);

} // namespace orv
