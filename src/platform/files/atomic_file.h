// Replacing a file so that a reader sees either the old bytes or the new ones,
// never a torn mixture, and a crash loses neither: the bytes go to a new
// private file in the same folder, are flushed to disk, and the new file is
// renamed over the old one; then the folder itself is flushed.
#pragma once

#include <cstddef>
#include <string>

namespace orv {

// The name of the temporary file starts with this, followed by six random
// characters (leftover_files.h removes those a killed program left).
inline constexpr const char* kTemporaryFilePrefix = ".orvtmp-";

// Writes `size` bytes as folder/name with mode 0600. Throws FileError naming
// the step that failed, the path and the reason; the previous file is then
// left untouched and no temporary file stays behind.
void ReplaceFileAtomically(const std::string& folder, const std::string& name, const void* data,
                           size_t size);

// The same for a path: its folder is everything before the last "/" (the
// current folder when there is none).
void ReplaceFileAtomically(const std::string& path, const void* data, size_t size);

} // namespace orv
