// A private X display for the desktop tests: Xvfb on a free display number
// (-displayfd) with a screen of the given size (1024 x 768 unless the test
// binary is told otherwise), and openbox as its window manager. Both are
// started by the test binary and stopped by their process ids.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <string>
#include <sys/types.h>

namespace orvtest {

class X11Session {
public:
    // screen: "WIDTHxHEIGHT".
    explicit X11Session(const std::string& screen = "1024x768");
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    // Empty when the display and the window manager run; else why not.
    const std::string& error() const { return error_; }
    const std::string& display() const { return display_; }

private:
    void stop(pid_t& pid);
    bool waitForWindowManager(int timeoutMs);
    static bool managesAWindow(xcb_connection_t* c, xcb_window_t root,
                               std::chrono::steady_clock::time_point deadline);

    pid_t xvfb_ = -1;
    pid_t openbox_ = -1;
    std::string display_;
    std::string error_;
};

} // namespace orvtest
