// Joining a folder and a file name, wherever the program builds a path.
#pragma once

#include <string>

namespace orv {

// True when the text ends with "/" or "\" (folders read from stored records
// may still carry the latter).
bool EndsWithSeparator(const std::string& path);

// folder + "/" + name, without the added "/" when the folder already ends with
// a separator; an empty folder gives the name alone.
std::string JoinPath(const std::string& folder, const std::string& name);

} // namespace orv
