/*
 * Each guard reads the process-wide value before changing it and writes it back in its destructor,
 * so an assertion that leaves the test early still restores it.
 */
#include "support/scoped_state.h"

namespace orvtest {

ScopedExceptionHandler::ScopedExceptionHandler(orv::Application::ExceptionHandler handler)
    : previous_(orv::Application::instance().exceptionHandler())
{
    orv::Application::instance().setExceptionHandler(std::move(handler));
}

ScopedExceptionHandler::~ScopedExceptionHandler() { orv::Application::instance().setExceptionHandler(previous_); }

ScopedResourceLimit::ScopedResourceLimit(int resource, rlim_t soft) : resource_(resource)
{
    // When the limit cannot be read, nothing changes and active_ stays false, so the destructor
    // writes nothing back.
    if (::getrlimit(resource_, &previous_) != 0)
        return;
    rlimit changed = previous_;
    // Only the soft value changes; the hard one stays as read.
    changed.rlim_cur = soft;
    active_ = ::setrlimit(resource_, &changed) == 0;
}

ScopedResourceLimit::~ScopedResourceLimit()
{
    if (active_)
        ::setrlimit(resource_, &previous_);
}

ScopedIgnoredSignal::ScopedIgnoredSignal(int signal) : signal_(signal)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(signal_, &ignore, &previous_);
}

ScopedIgnoredSignal::~ScopedIgnoredSignal() { ::sigaction(signal_, &previous_, nullptr); }

} // namespace orvtest
