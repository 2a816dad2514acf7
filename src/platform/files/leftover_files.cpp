/*
 * Sweeps a folder for temporary files the atomic replace left behind and removes those older than
 * the given time.
 */
#include "platform/files/leftover_files.h"

#include "platform/files/atomic_file.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

int RemoveLeftoverTemporaryFiles(const std::string& folder, std::time_t writtenBefore)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return 0;
    // Stat and unlink resolve names against the open folder, so they act on the folder being
    // listed.
    const int dirFd = ::dirfd(dir.get());
    const size_t prefixLength = std::strlen(kTemporaryFilePrefix);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (std::strncmp(entry->d_name, kTemporaryFilePrefix, prefixLength) != 0)
            continue;
        struct stat st {};
        // A link carrying the prefix is judged by itself rather than its target, and is skipped.
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (st.st_mtime >= writtenBefore)
            continue;
        if (::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
    }
    return removed;
}

} // namespace orv
