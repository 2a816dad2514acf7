/*
 * Finds the program folder from $ORVRC_HOME or the executable's own path, without trailing
 * slashes.
 */
#include "platform/program_folder.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace orv {

namespace {

// The folder of the running executable, or "" when it cannot be read.
std::string ExecutableFolder()
{
    char buf[PATH_MAX];
    // readlink adds no terminating NUL, so n alone gives the length of the path.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    const std::string exe(buf, static_cast<size_t>(n));
    const size_t slash = exe.find_last_of('/');
    // An executable right under the root, such as /orv, gives "/" rather than an empty folder.
    return slash == std::string::npos ? std::string() : exe.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

std::string ProgramFolder()
{
    const char* home = std::getenv("ORVRC_HOME");
    std::string folder = home && *home ? std::string(home) : ExecutableFolder();
    // When neither source gives a folder, the working folder is used.
    if (folder.empty())
        return std::string(".");
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace orv
