/*
 * Joins folder and name with "/" unless a separator is already there: "/data/" and "a" give
 * "/data/a".
 */
#include "platform/files/join_path.h"

namespace orv {

bool EndsWithSeparator(const std::string& path)
{
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty() || EndsWithSeparator(folder))
        return folder + name;
    return folder + "/" + name;
}

} // namespace orv
