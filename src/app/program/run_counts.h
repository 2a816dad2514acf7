// ORVRC_COUNTS=<file> (taken only in an unattended run, ORVRC_QUIT_AFTER_MS):
// at the end of the run the client writes there what measurements divide
// by its frames: the system calls of its socket layer and the pictures it
// decoded at each scale, one "name count" line each:
//   syscalls <n>
//   decodes-1 <n>   (and decodes-2, decodes-4, decodes-8)
#pragma once

#include <string>

namespace orv {

// The counts as written to the file.
std::string RunCountsText();

// Writes them when the switch is set; a file that cannot be written is
// reported on stderr.
void WriteRunCounts();

} // namespace orv
