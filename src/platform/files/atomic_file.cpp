#include "platform/files/atomic_file.h"

#include "platform/files/file_error.h"
#include "platform/files/unique_fd.h"
#include "platform/files/write_all.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orv {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int err)
{
    throw FileError(what + " \"" + path + "\": " + std::strerror(err));
}

// Flushes the folder so the rename itself survives a crash. Some file systems
// cannot flush a folder (EINVAL); nothing more can be done there.
void syncFolder(const std::string& folder)
{
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        fail("Cannot open folder", folder, errno);
    if (::fsync(fd.get()) != 0 && errno != EINVAL)
        fail("Cannot flush folder", folder, errno);
}

} // namespace

void ReplaceFileAtomically(const std::string& folder, const std::string& name, const void* data,
                           size_t size)
{
    std::string target = folder + "/" + name;
    std::string temp = folder + "/" + kTemporaryFilePrefix + "XXXXXX";
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC)); // mode 0600
    if (!fd)
        fail("Cannot create a temporary file for", target, errno);

    auto discard = [&](const std::string& what, int err) {
        fd.reset();
        ::unlink(temp.c_str());
        fail(what, target, err);
    };
    if (!WriteAll(fd.get(), std::string_view(static_cast<const char*>(data), size)))
        discard("Cannot write", errno);
    if (::fsync(fd.get()) != 0)
        discard("Cannot flush", errno);
    if (fd.close() != 0)
        discard("Cannot write", errno);
    if (::rename(temp.c_str(), target.c_str()) != 0)
        discard("Cannot replace", errno);
    syncFolder(folder);
}

void ReplaceFileAtomically(const std::string& path, const void* data, size_t size)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        ReplaceFileAtomically(".", path, data, size);
    else
        ReplaceFileAtomically(slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1), data, size);
}

} // namespace orv
