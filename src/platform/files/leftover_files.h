// Temporary files the atomic replace leaves behind when the program is
// killed while it writes (they carry its own prefix and nothing else does).
#pragma once

#include <ctime>
#include <string>

namespace orv {

// Removes the regular files of the folder whose names start with the atomic
// replace's prefix and that were last written before `writtenBefore` (a
// younger one may be the write of another copy of the program still
// running). Returns how many were removed; a folder that cannot be listed,
// or a file that cannot be removed, is left as it is.
int RemoveLeftoverTemporaryFiles(const std::string& folder, std::time_t writtenBefore);

} // namespace orv
