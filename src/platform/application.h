// The application object: the process-wide state every wait loop looks at.
//
// Terminate() sets a flag and queues a quit: every wait loop stops when the
// flag is set, so a nested wait never keeps the main loop from ending.
// The wait depth counts running nested waits; destructive steps (freeing a
// camera manager, say) are deferred while it is not zero.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace orv {

class Application {
public:
    static Application& instance();

    const std::string& title() const { return title_; }
    void setTitle(const std::string& t) { title_ = t; }

    bool terminated() const { return terminated_; }
    void terminate();        // flag + queued quit of the Qt loop
    void resetTerminated();  // tests only: a fresh start

    // Where exceptions caught at a dispatch boundary go. The default writes
    // the message to stderr; the main window installs a message box.
    using ExceptionHandler = std::function<void(const std::string& message)>;
    void setExceptionHandler(ExceptionHandler h) { handler_ = std::move(h); }
    const ExceptionHandler& exceptionHandler() const { return handler_; }
    void handleException(const std::string& message);

    int waitDepth() const { return waitDepth_; }
    void enterWait() { ++waitDepth_; }
    void leaveWait();

    // Runs fn once no wait is running (at once when none is), through the
    // exception guard.
    void whenNoWait(std::function<void()> fn);

private:
    Application() = default;
    std::string title_;
    std::atomic<bool> terminated_ = false; // read by the waits of worker threads too
    int waitDepth_ = 0;
    ExceptionHandler handler_;
    std::vector<std::function<void()>> deferred_;
};

// Counts one nested wait of the application's thread for as long as it
// lives. A worker thread's wait (the version check runs one) counts nothing:
// the deferred steps belong to the application's thread.
class WaitScope {
public:
    WaitScope();
    ~WaitScope();
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    bool counted_;
};

} // namespace orv
