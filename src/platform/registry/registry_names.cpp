/*
 * Turns key paths into folder components and finds folder entries by name without regard to case,
 * as the registry store needs; a lookup tries the exact spelling first, so the usual case costs
 * one lstat.
 */
#include "platform/registry/registry_names.h"

#include "platform/text/latin1_case.h"

#include <dirent.h>
#include <sys/stat.h>

namespace orv {

std::vector<std::string> SplitKeyPath(std::string_view key)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Using <= lets the loop see the last component; a trailing "\" leaves start == size, an empty
    // piece that is skipped, so "\A\\B\" gives {"A", "B"}.
    while (start <= key.size()) {
        size_t end = key.find('\\', start);
        if (end == std::string_view::npos)
            end = key.size();
        if (end > start)
            parts.emplace_back(key.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool IsStorableName(std::string_view name)
{
    return !name.empty() && name.size() <= 255 && name != "." && name != ".."
        && name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::optional<std::string> FindEntryIgnoringCase(const std::string& folder, std::string_view name)
{
    std::string exact = folder + "/" + std::string(name);
    struct stat st;
    if (lstat(exact.c_str(), &st) == 0)
        return std::string(name);
    DIR* d = opendir(folder.c_str());
    if (!d)
        return std::nullopt;
    std::optional<std::string> best;
    while (dirent* e = readdir(d)) {
        std::string_view entry = e->d_name;
        // Keeping the byte-wise smallest match makes the choice independent of readdir order when
        // several spellings are present.
        if (Latin1EqualsIgnoreCase(entry, name) && (!best || entry < *best))
            best = std::string(entry);
    }
    closedir(d);
    return best;
}

} // namespace orv
