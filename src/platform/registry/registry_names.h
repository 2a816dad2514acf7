// Names in the registry file store: key paths split on "\", and entries of a
// folder found without regard to case, as the registry matched them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The components of a key path; empty components (a leading or doubled "\")
// are dropped.
std::vector<std::string> SplitKeyPath(std::string_view key);

// A key component or value name the store can hold as one file name:
// not empty, not "." or "..", no "/" or NUL, at most 255 bytes.
bool IsStorableName(std::string_view name);

// The name of the entry of `folder` matching `name`: the exact spelling when
// present, else the first (in byte order) that matches without regard to
// (Latin-1) case. nullopt when none matches or the folder cannot be listed.
std::optional<std::string> FindEntryIgnoringCase(const std::string& folder, std::string_view name);

} // namespace orv
