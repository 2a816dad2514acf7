#include "platform/program_folder.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace orv {

std::string ProgramFolder()
{
    std::string folder;
    if (const char* home = std::getenv("ORVRC_HOME"); home && *home) {
        folder = home;
    } else {
        char buf[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n > 0) {
            folder.assign(buf, static_cast<size_t>(n));
            folder.erase(folder.find_last_of('/') == std::string::npos ? 0 : folder.find_last_of('/'));
        }
        if (folder.empty())
            folder = ".";
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace orv
