/*
 * Expands each component of a drive path to its long name through an injected lookup; the host's
 * own lookup finds nothing.
 */
#include "platform/files/long_path.h"

#include <stdexcept>

namespace orv {

DirectoryNameLookup HostDirectoryLookup()
{
    return [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
}

std::string GetLongPathComponent(const std::string& path, const DirectoryNameLookup& lookup)
{
    if (std::optional<std::string> name = lookup(path))
        return *name;
    throw std::runtime_error(kErrorInFindFirst);
}

void GetLongProgramPath(std::string& path, size_t capacity, const DirectoryNameLookup& lookup)
{
    // Paths not of the form "X:\..." are left untouched.
    if (path.size() < 3 || path.compare(1, 2, ":\\") != 0)
        return;
    std::string work = path;
    if (!work.empty() && work.back() == '\\')
        work.pop_back();
    std::string result = work.substr(0, 2);
    // "C:\PROGRA~1\X\" yields the drive "C:" and the rest "PROGRA~1\X".
    const std::string rest = work.size() > 3 ? work.substr(3) : std::string();
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = rest.find('\\', start);
        if (end == std::string::npos)
            end = rest.size();
        const std::string component = rest.substr(start, end - start);
        // Each lookup gets the long prefix built so far plus the next short component.
        const std::string longName = GetLongPathComponent(result + '\\' + component, lookup);
        result += '\\';
        result += longName;
        start = end + 1;
    }
    // path changes only here, so a throwing lookup leaves it as it was.
    path = result.substr(0, capacity);
}

} // namespace orv
