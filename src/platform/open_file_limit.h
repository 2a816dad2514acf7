// The number of files the process may have open at once (RLIMIT_NOFILE).
#pragma once

#include <cstdint>

namespace orv {

// The soft limit now; UINT64_MAX when there is none.
uint64_t OpenFileLimit();

// Raises the soft limit to the hard one, so that a host with many cameras
// does not run the program out of files; the soft limit is left as it was
// when the system refuses. Returns the soft limit afterwards.
uint64_t RaiseOpenFileLimit();

} // namespace orv
