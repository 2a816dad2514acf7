/*
 * Holds the process-wide state: a termination flag that also queues a quit of the Qt loop, an
 * exception handler with stderr as the fallback, and a count of nested waits on the application's
 * thread. A WaitScope raises the count while it lives. whenNoWait runs its function at once when
 * the count is zero; otherwise it queues the function, and leaveWait runs the queue, oldest first,
 * when the outermost wait ends.
 */
#include "platform/application.h"

#include "platform/guard.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <cstdio>

namespace orv {

Application& Application::instance()
{
    static Application app;
    return app;
}

void Application::terminate()
{
    terminated_ = true;
    // The quit is queued, so it runs from the event loop after the current call returns, not
    // inside it.
    if (auto* qapp = QCoreApplication::instance())
        QMetaObject::invokeMethod(qapp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void Application::resetTerminated() { terminated_ = false; }

void Application::handleException(const std::string& message)
{
    if (handler_) {
        try {
            handler_(message);
            return;
        } catch (...) {
            // A failing handler must not take the process down: fall through.
        }
    }
    std::fprintf(stderr, "orvrc: %s\n", message.c_str());
}

void Application::leaveWait()
{
    if (waitDepth_ > 0)
        --waitDepth_;
    while (waitDepth_ == 0 && !deferred_.empty()) {
        auto fn = std::move(deferred_.front());
        deferred_.erase(deferred_.begin());
        RunGuarded(fn); // runs from a wait's destructor: nothing may leave it
    }
}

void Application::whenNoWait(std::function<void()> fn)
{
    if (waitDepth_ == 0)
        RunGuarded(fn);
    else
        deferred_.push_back(std::move(fn));
}

namespace {
bool onApplicationThread()
{
    auto* qapp = QCoreApplication::instance();
    // Without a QCoreApplication, every thread counts as the application's thread, so its waits
    // are counted.
    return !qapp || QThread::currentThread() == qapp->thread();
}
} // namespace

WaitScope::WaitScope() : counted_(onApplicationThread())
{
    if (counted_)
        Application::instance().enterWait();
}

WaitScope::~WaitScope()
{
    if (counted_)
        Application::instance().leaveWait();
}

} // namespace orv
