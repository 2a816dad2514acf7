#include "remote/log/error_log.h"

#include "platform/files/unique_fd.h"
#include "platform/files/write_all.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

// True when the regular file behind fd is known to end without a line break,
// so that a new line must start with one. A file we may not read counts as
// well-formed: it is never touched beyond the append.
bool endsInsideLine(const char* path, const struct stat& written)
{
    if (written.st_size <= 0)
        return false;
    UniqueFd reader(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat st;
    if (!reader || ::fstat(reader.get(), &st) != 0 || st.st_dev != written.st_dev || st.st_ino != written.st_ino)
        return false;
    char last = 0;
    if (::pread(reader.get(), &last, 1, written.st_size - 1) != 1)
        return false;
    return last != '\n' && last != '\r';
}

// Appends text + CR LF to the file in one write, creating it when missing.
// The log is only ever appended to: an existing file is never truncated or
// rewritten, whatever can or cannot be read of it. Only regular files are
// written, so that a FIFO or device named as the log never blocks the caller.
void appendLine(const std::string& path, const std::string& text)
{
    UniqueFd file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666));
    if (!file)
        return;
    struct stat st;
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    // Excludes other writers of this file (other objects, other copies of the
    // program) between the look at its end and the append.
    while (::flock(file.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    if (::fstat(file.get(), &st) != 0)
        return;

    std::string record;
    record.reserve(text.size() + 4);
    if (endsInsideLine(path.c_str(), st))
        record += "\r\n";
    record += text;
    record += "\r\n";

    WriteAll(file.get(), record); // a failed write is ignored
}

} // namespace

void terrorlog::SetFileName(const std::string& name)
{
    std::lock_guard<std::mutex> guard(lock_);
    fileName_ = name;
}

std::string terrorlog::FileName() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return fileName_;
}

void terrorlog::Add(const std::string& line)
{
    if (!on_)
        return;
    std::lock_guard<std::mutex> guard(lock_);
    if (fileName_.empty())
        return;
    appendLine(fileName_, line);
}

} // namespace orv
