/*
 * Makes a unique empty file by mkostemp in $TMPDIR, or in /tmp when that is unset or empty, closes
 * its descriptor and returns the name for callers to reopen.
 */
#include "inet/mime/temp_file.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace orv::mime {

std::string MakeTempFile()
{
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = dir && *dir ? dir : "/tmp";
    if (pattern.back() != '/')
        pattern += '/';
    pattern += "mimXXXXXX";
    // mkostemp rewrites the X's in place, so it needs a writable, zero-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return {};
    ::close(fd);
    return name.data();
}

} // namespace orv::mime
