/*
 * Makes a folder unwritable for the life of the scope. It applies chmod 0555 to the folder, adds
 * read and search bits to its ancestors inside the temporary folder, and for root switches the
 * thread's file-system ids to nobody. A probe file decides active_, and the destructor undoes
 * every change.
 */
#include "support/read_only_folder.h"

#include <QDir>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvtest {

namespace {
constexpr uid_t kNobody = 65534;
}

ScopedReadOnlyFolder::ScopedReadOnlyFolder(const std::string& folder)
{
    auto change = [this](const std::string& path, mode_t mode) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || ::chmod(path.c_str(), mode) != 0)
            return false;
        // Only modes that really changed are recorded, with their permission bits, so the
        // destructor restores exactly these.
        changed_.push_back({path, st.st_mode & 07777});
        return true;
    };
    const std::string temp = QDir::tempPath().toStdString();
    for (std::string up = folder.substr(0, folder.rfind('/')); up.size() > temp.size() && up.starts_with(temp + "/");
         up = up.substr(0, up.rfind('/'))) {
        struct stat st {};
        if (::stat(up.c_str(), &st) == 0)
            change(up, (st.st_mode & 07777) | 0555);
    }
    if (!change(folder, 0555))
        return;
    if (::geteuid() == 0) {
        ::setfsgid(kNobody);
        ::setfsuid(kNobody);
        // setfsuid with -1 changes nothing and returns the current id, which confirms whether the
        // switch took effect.
        droppedUser_ = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) == kNobody;
        if (!droppedUser_)
            return;
    }
    // Whether a file can be made there is the one test that counts.
    const std::string probe = folder + "/.orvtest-probe";
    // O_EXCL makes the probe a real creation; if it succeeds, the folder is still writable and
    // active_ stays false.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
    }
    active_ = fd < 0;
}

ScopedReadOnlyFolder::~ScopedReadOnlyFolder()
{
    // Root's file-system ids come back first, so the chmod calls run with root's rights again.
    if (droppedUser_) {
        ::setfsuid(0);
        ::setfsgid(0);
    }
    for (auto it = changed_.rbegin(); it != changed_.rend(); ++it)
        ::chmod(it->path.c_str(), it->mode);
}

} // namespace orvtest
