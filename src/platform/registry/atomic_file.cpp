/*
 * Replaces a file's contents so that readers see either the old or the new bytes. The data goes to
 * a temporary file in the same folder and is flushed. That file is renamed over the target, and
 * then the folder is flushed too. Every failure throws a RegistryError naming the path and the
 * system's reason.
 */
#include "platform/registry/atomic_file.h"

#include "platform/registry/registry_error.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orv {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int err)
{
    throw RegistryError(what + " \"" + path + "\": " + std::strerror(err));
}

bool writeAll(int fd, const void* data, size_t size)
{
    const auto* p = static_cast<const char*>(data);
    // write may take only part of the buffer or be interrupted by a signal; the loop resumes after
    // the bytes written and retries on EINTR.
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Flushes the folder so the rename itself survives a crash. Some file systems
// cannot flush a folder (EINVAL); nothing more can be done there.
void syncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail("Cannot open folder", folder, errno);
    int rc = ::fsync(fd);
    int err = errno;
    ::close(fd);
    if (rc != 0 && err != EINVAL)
        fail("Cannot flush folder", folder, err);
}

} // namespace

void ReplaceFileAtomically(const std::string& folder, const std::string& name, const void* data,
                           size_t size)
{
    std::string target = folder + "/" + name;
    // The temporary file sits in the target's folder so that the rename stays within one file
    // system.
    std::string temp = folder + "/.orvtmp-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC); // mode 0600
    if (fd < 0)
        fail("Cannot create a temporary file for", target, errno);

    auto discard = [&](const std::string& what, int err) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        fail(what, target, err);
    };
    if (!writeAll(fd, data, size))
        discard("Cannot write", errno);
    if (::fsync(fd) != 0)
        discard("Cannot flush", errno);
    int rc = ::close(fd);
    // Cleared so that discard, called after this point, does not close the descriptor a second
    // time.
    fd = -1;
    if (rc != 0)
        discard("Cannot write", errno);
    if (::rename(temp.c_str(), target.c_str()) != 0)
        discard("Cannot replace", errno);
    syncFolder(folder);
}

} // namespace orv
