/*
 * Starts Xvfb and openbox as child processes and waits until both can serve the tests. The
 * constructor forks Xvfb with one end of a pipe, reads the display number it writes there and sets
 * DISPLAY, then forks openbox and polls over a separate xcb connection until the manager both
 * advertises itself and frames a probe window. Any failure leaves its reason in error_ and ends
 * the constructor early; the destructor terminates openbox, then Xvfb, and reaps each.
 */
#include "x11_session.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace orvtest {

namespace {

pid_t Spawn(const char* const argv[], int keepFd = -1)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // Quiet children: their chatter is not the test's output.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        // Every inherited descriptor but keepFd is closed, so Xvfb gets only the pipe's write end
        // and no child holds the read end or the test's other files.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keepFd)
                close(fd);
        execvp(argv[0], const_cast<char* const*>(argv));
        // Reached only when execvp fails, for example a program missing from PATH; 127 is the
        // child's exit status then.
        _exit(127);
    }
    return pid;
}

} // namespace

X11Session::X11Session(const std::string& screen)
{
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "pipe failed";
        return;
    }
    const std::string fd = std::to_string(fds[1]);
    const std::string depth = screen + "x24";
    const char* xvfb[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", depth.c_str(), "-nolisten", "tcp", nullptr};
    xvfb_ = Spawn(xvfb, fds[1]);
    // The parent drops its own write end so that, if Xvfb exits, read reports end of file at once
    // instead of the loop waiting out the deadline.
    close(fds[1]);
    // Xvfb writes the display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        // Polling in 200 ms rounds lets the 30-second deadline be checked; a timed-out poll just
        // goes round again.
        if (poll(&p, 1, 200) <= 0)
            continue;
        char buf[32];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        // End of file or a read error means Xvfb closed the pipe or died, and no number will come.
        if (n <= 0)
            break;
        number.append(buf, static_cast<size_t>(n));
        // A read may bring only part of the line, so text gathers until the newline arrives.
        if (number.find('\n') != std::string::npos)
            break;
    }
    close(fds[0]);
    // For example "1\n" becomes "1" and the display ":1".
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r'))
        number.pop_back();
    if (number.empty()) {
        error_ = "Xvfb did not start (is the xvfb package installed?)";
        return;
    }
    display_ = ":" + number;
    // Set before openbox is forked so that it inherits the display, as do later connections made
    // in this process with no display name, such as X11Peek's.
    setenv("DISPLAY", display_.c_str(), 1);
    const char* openbox[] = {"openbox", "--sm-disable", nullptr};
    openbox_ = Spawn(openbox);
    // On failure Xvfb is still running; the destructor stops it through xvfb_.
    if (!waitForWindowManager(30000))
        error_ = "openbox did not take the display (is the openbox package installed?)";
}

X11Session::~X11Session()
{
    stop(openbox_);
    stop(xvfb_);
}

void X11Session::stop(pid_t& pid)
{
    // A pid of -1 means never started, died already or stopped, so each process is signalled and
    // reaped at most once.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    // waitpid is retried when a signal interrupts it, so the child is reaped and not left behind.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
}

bool X11Session::waitForWindowManager(int timeoutMs)
{
    xcb_connection_t* c = xcb_connect(display_.c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char* name = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    bool up = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // A failed intern leaves atom null, the loop is skipped and the wait reports false.
    while (atom && !up && std::chrono::steady_clock::now() < deadline) {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        // A running manager sets the property to one WINDOW value, which is 4 bytes.
        up = r && xcb_get_property_value_length(r) == 4;
        free(r);
        if (!up) {
            int status = 0;
            // If openbox has exited, waiting stops at once instead of running out the timeout, and
            // clearing openbox_ keeps stop from signalling a reaped pid.
            if (waitpid(openbox_, &status, WNOHANG) == openbox_) { // it died
                openbox_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    free(atom);
    // The check window comes before the manager runs its event loop: a window
    // mapped in that gap is never managed. A window of our own that it takes
    // into a frame shows that it runs.
    up = up && managesAWindow(c, root, deadline);
    xcb_disconnect(c);
    return up;
}

bool X11Session::managesAWindow(xcb_connection_t* c, xcb_window_t root,
                                std::chrono::steady_clock::time_point deadline)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // A window mapped while the manager still starts up is lost to it: each
    // probe gets half a second, then a new one is mapped.
    while (std::chrono::steady_clock::now() < deadline) {
        const xcb_window_t probe = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        xcb_map_window(c, probe);
        xcb_flush(c);
        // Each probe waits at most 500 ms, and never past the overall deadline.
        const auto probeDeadline = std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(500));
        bool framed = false;
        while (!framed && std::chrono::steady_clock::now() < probeDeadline) {
            xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, probe), nullptr);
            // A manager that frames the probe reparents it, so its parent is no longer the root.
            framed = t && t->parent != root;
            free(t);
            if (!framed)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The probe is destroyed whether or not it was framed, so unmanaged probes do not pile up
        // on the display.
        xcb_destroy_window(c, probe);
        xcb_flush(c);
        if (framed)
            return true;
    }
    return false;
}

} // namespace orvtest
