// Blocking socket steps of the simulated host, each bounded by a deadline
// and cut short when the host stops (a StopSignal wakes every wait at once).
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace orvfake {

using Clock = std::chrono::steady_clock;

// An eventfd that stays readable once raised, so that every poll() including
// it returns.
class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    void raise();
    bool raised() const;
    int fd() const { return fd_; }

private:
    int fd_;
};

enum class IoResult { Done, TimedOut, PeerClosed, Stopped, Failed };

// Waits until fd is readable; Clock::time_point::max() waits without limit.
IoResult WaitReadable(int fd, const StopSignal& stop, Clock::time_point deadline);

// Reads until `into` holds `size` bytes.
IoResult ReadExactly(int fd, const StopSignal& stop, Clock::time_point deadline, size_t size, std::string& into);

// Appends what one recv gives (after waiting for it).
IoResult ReadSome(int fd, const StopSignal& stop, Clock::time_point deadline, std::string& into);

// Sends everything (blocking; a shutdown of the socket ends it).
IoResult SendAll(int fd, std::string_view data);

// Sleeps; false when the stop signal came first.
bool SleepUnlessStopped(const StopSignal& stop, int ms);

// A listening TCP socket on address:port (0 = any free port), close-on-exec.
// Throws std::runtime_error with the reason.
int OpenListener(const std::string& address, uint16_t port, int backlog);
uint16_t LocalPort(int fd);

} // namespace orvfake
