// The start-up version check's thread: the check runs on a QThread of its
// own (with an HTTP component it makes there), and a newer version found is
// handed to the GUI thread by a queued call.
//
// Stop, which the main window's close calls, interrupts the thread's waits
// and joins it within a bound. From then on nothing found is delivered; a
// thread still inside a call that no interrupt reaches (a name lookup) is
// left to end on its own and frees itself then.
#pragma once

#include <QPointer>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

class VersionCheckThread {
public:
    // Runs on the thread: the text of a newer version, or nothing.
    using Check = std::function<std::optional<std::string>()>;
    // Runs on the GUI thread with what the check found.
    using Found = std::function<void(const std::string& text)>;

    static constexpr int kJoinMs = 2000;

    VersionCheckThread(Check check, Found found);
    ~VersionCheckThread(); // Stop(kJoinMs)
    VersionCheckThread(const VersionCheckThread&) = delete;
    VersionCheckThread& operator=(const VersionCheckThread&) = delete;

    // Starts the check (once).
    void Start();
    // Interrupts and joins within waitMs; true when no thread runs any more.
    bool Stop(int waitMs = kJoinMs);
    bool Running() const;

private:
    // Shared with the thread and its queued call; read on the GUI thread only.
    struct Delivery {
        bool stopped = false;
        Found found;
    };
    std::shared_ptr<Delivery> delivery_;
    Check check_;
    QPointer<QThread> thread_;
};

} // namespace orv
