#include "platform/files/atomic_file.h"

#include "platform/files/file_error.h"
#include "platform/files/write_all.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int err)
{
    throw FileError(what + " \"" + path + "\": " + std::strerror(err));
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new file "<folder>/.orvtmp-XXXXXX" (six random letters and digits) that
// did not exist before; its name into path. Invalid, with errno set, when
// none can be made.
UniqueFd CreateTemporary(const std::string& folder, mode_t mode, std::string& path)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = folder + "/" + kTemporaryFilePrefix;
        for (int i = 0; i < 6; ++i)
            name += kLetters[random() % (sizeof kLetters - 1)];
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            path = std::move(name);
            return UniqueFd(fd);
        }
        if (errno != EEXIST)
            return UniqueFd();
    }
    errno = EEXIST;
    return UniqueFd();
}

// Flushes the folder so the rename itself survives a crash. Some file systems
// cannot flush a folder (EINVAL); nothing more can be done there.
void SyncFolder(const std::string& folder)
{
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        fail("Cannot open folder", folder, errno);
    if (::fsync(fd.get()) != 0 && errno != EINVAL)
        fail("Cannot flush folder", folder, errno);
}

} // namespace

AtomicFile::AtomicFile(std::string target, FileKind kind)
    : target_(std::move(target)), kind_(kind), folder_(FolderOf(target_))
{
    struct stat st {};
    // A link is written through, as opening it would: its file is replaced.
    if (::lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(target_.c_str(), nullptr)) {
            target_ = real;
            std::free(real);
            folder_ = FolderOf(target_);
        }
    }
    if (::stat(target_.c_str(), &st) == 0) {
        // Renaming over a folder would fail only at the end, after all the
        // work; a device or a pipe must never be replaced by a file.
        if (S_ISDIR(st.st_mode))
            fail("Cannot replace", target_, EISDIR);
        if (!S_ISREG(st.st_mode))
            throw FileError("Cannot replace \"" + target_ + "\": not a plain file");
    }
    fd_ = CreateTemporary(folder_, kind_ == FileKind::Settings ? 0600 : 0666, temp_);
    if (!fd_)
        fail("Cannot create a temporary file for", target_, errno);
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Write(std::string_view bytes)
{
    if (!fd_)
        fail("Cannot write", target_, EBADF);
    if (!WriteAll(fd_.get(), bytes))
        fail("Cannot write", target_, errno);
}

void AtomicFile::discardAndFail(const char* what, int err)
{
    Discard();
    fail(what, target_, err);
}

void AtomicFile::Commit()
{
    if (committed_)
        return;
    if (!fd_)
        fail("Cannot replace", target_, EBADF); // discarded before
    if (kind_ == FileKind::Settings && ::fsync(fd_.get()) != 0)
        discardAndFail("Cannot flush", errno);
    if (fd_.close() != 0)
        discardAndFail("Cannot write", errno);
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        discardAndFail("Cannot replace", errno);
    committed_ = true;
    temp_.clear();
    if (kind_ == FileKind::Settings)
        SyncFolder(folder_);
}

void AtomicFile::Discard() noexcept
{
    if (committed_ || temp_.empty())
        return;
    fd_.reset();
    ::unlink(temp_.c_str());
    temp_.clear();
}

void ReplaceFileAtomically(const std::string& folder, const std::string& name, const void* data,
                           size_t size)
{
    ReplaceFileAtomically(folder + "/" + name, data, size);
}

void ReplaceFileAtomically(const std::string& path, const void* data, size_t size)
{
    AtomicFile file(path, FileKind::Settings);
    file.Write(std::string_view(static_cast<const char*>(data), size));
    file.Commit();
}

} // namespace orv
