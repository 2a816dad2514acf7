// Process-wide state a test changes, put back when the scope ends, also when
// an assertion leaves the test early: the application's exception handler
// and the process's resource limits.
#pragma once

#include "platform/application.h"

#include <csignal>
#include <sys/resource.h>

namespace orvtest {

// The application's exception handler for the scope.
class ScopedExceptionHandler {
public:
    explicit ScopedExceptionHandler(orv::Application::ExceptionHandler handler);
    ~ScopedExceptionHandler();
    ScopedExceptionHandler(const ScopedExceptionHandler&) = delete;
    ScopedExceptionHandler& operator=(const ScopedExceptionHandler&) = delete;

private:
    orv::Application::ExceptionHandler previous_;
};

// A resource limit's soft value for the scope; active() is false when it
// could not be set (the test then says so).
class ScopedResourceLimit {
public:
    ScopedResourceLimit(int resource, rlim_t soft);
    ~ScopedResourceLimit();
    ScopedResourceLimit(const ScopedResourceLimit&) = delete;
    ScopedResourceLimit& operator=(const ScopedResourceLimit&) = delete;
    bool active() const { return active_; }

private:
    int resource_;
    rlimit previous_{};
    bool active_ = false;
};

// A signal ignored for the scope.
class ScopedIgnoredSignal {
public:
    explicit ScopedIgnoredSignal(int signal);
    ~ScopedIgnoredSignal();
    ScopedIgnoredSignal(const ScopedIgnoredSignal&) = delete;
    ScopedIgnoredSignal& operator=(const ScopedIgnoredSignal&) = delete;

private:
    int signal_;
    struct sigaction previous_ {};
};

// Files can grow to `bytes` at most for the scope; SIGXFSZ is ignored
// meanwhile, so that a write past the limit fails (EFBIG) instead of ending
// the process.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) : ignored_(SIGXFSZ), limit_(RLIMIT_FSIZE, bytes) {}
    bool active() const { return limit_.active(); }

private:
    ScopedIgnoredSignal ignored_; // ignored before the limit is set, restored after it is undone
    ScopedResourceLimit limit_;
};

} // namespace orvtest
