// A folder this thread cannot write for as long as the scope lives, also when
// the tests run as root: the folder's mode becomes 0555 and, for root, the
// thread's file-system user becomes "nobody" (other threads, such as a fake
// peer's, keep their rights). The folders above it inside the system's
// temporary folder are made searchable so that the folder can still be read.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace orvtest {

class ScopedReadOnlyFolder {
public:
    explicit ScopedReadOnlyFolder(const std::string& folder);
    ~ScopedReadOnlyFolder();
    ScopedReadOnlyFolder(const ScopedReadOnlyFolder&) = delete;
    ScopedReadOnlyFolder& operator=(const ScopedReadOnlyFolder&) = delete;

    // False when the folder could not be made read-only here (the test then
    // says so instead of passing for the wrong reason).
    bool active() const { return active_; }

private:
    struct Mode {
        std::string path;
        mode_t mode;
    };
    std::vector<Mode> changed_; // restored in reverse order
    bool droppedUser_ = false;
    bool active_ = false;
};

} // namespace orvtest
