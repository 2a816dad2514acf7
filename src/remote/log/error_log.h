// A plain text log that lines are appended to (debug.txt, errors.txt,
// alarms.txt, events.txt). Lines end with CR LF.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

namespace orv {

class terrorlog {
public:
    terrorlog() = default; // logging off, no file name
    terrorlog(const terrorlog&) = delete;
    terrorlog& operator=(const terrorlog&) = delete;

    void SetOn(bool on) { on_ = on; }
    bool IsOn() const { return on_; }

    void SetFileName(const std::string& name);
    std::string FileName() const;

    // Appends the line when logging is on and a file name is set; otherwise
    // does nothing. A file that cannot be written is left as it is, silently.
    // Safe from any thread; writers of one file in other objects or other
    // copies of the program never interleave their lines.
    void Add(const std::string& line);

private:
    mutable std::mutex lock_;
    std::atomic<bool> on_{false};
    std::string fileName_;
};

} // namespace orv
