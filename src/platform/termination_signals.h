// SIGTERM, SIGINT and SIGHUP as requests to end the program in an orderly
// way. The signal handler only writes the signal's number to a pipe (the
// "self-pipe"); a QSocketNotifier on the other end calls the request handler
// from the event loop of the thread that made the watch, so the handler may
// do anything a click may (close windows, write files), and never runs
// inside a signal handler.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace orv {

class TerminationSignals {
public:
    using Handler = std::function<void(int signal)>;

    // Catches the three signals from now on; the previous dispositions come
    // back when the watch ends. One watch at a time.
    explicit TerminationSignals(Handler handler);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // What later requests do (the program's phase changed).
    void setHandler(Handler handler) { handler_ = std::move(handler); }

private:
    void drain();

    Handler handler_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace orv
