/*
 * Reads the soft open-descriptor limit and can lift it to the hard one; a failed query and an
 * unlimited limit both give UINT64_MAX.
 */
#include "platform/open_file_limit.h"

#include <sys/resource.h>

namespace orv {

namespace {

uint64_t Soft(const rlimit& limit)
{
    return limit.rlim_cur == RLIM_INFINITY ? UINT64_MAX : static_cast<uint64_t>(limit.rlim_cur);
}

} // namespace

uint64_t OpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return UINT64_MAX;
    return Soft(limit);
}

uint64_t RaiseOpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return UINT64_MAX;
    if (limit.rlim_cur != limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        // On refusal the soft limit read earlier is returned unchanged.
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    return Soft(limit);
}

} // namespace orv
