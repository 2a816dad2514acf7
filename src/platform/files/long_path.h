// The long form of a drive path ("C:\PROGRA~1\X" -> "C:\Program Files\X"):
// each component is replaced by the name a directory search reports for it.
// Only paths with ":\" at their second and third characters are changed, so
// POSIX paths (and network paths) stay as they are.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace orv {

// The name a directory search finds for a path (its last component's long
// name), or nothing.
using DirectoryNameLookup = std::function<std::optional<std::string>(const std::string& path)>;

// The host's own directory search (no drive paths exist here: finds nothing).
DirectoryNameLookup HostDirectoryLookup();

// The text raised when a directory search finds nothing.
inline constexpr const char* kErrorInFindFirst = "Error in findfirst";

// The long name of the path's last component; raises std::runtime_error
// (kErrorInFindFirst) when the search finds nothing.
std::string GetLongPathComponent(const std::string& path, const DirectoryNameLookup& lookup);

// Replaces the path by its long form, cut to capacity characters. A failing
// component search raises and leaves the path as it was.
void GetLongProgramPath(std::string& path, size_t capacity,
                        const DirectoryNameLookup& lookup = HostDirectoryLookup());

} // namespace orv
