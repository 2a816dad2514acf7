/*
 * Lets an engine be destroyed while one of its actions is still on the stack. RunAction counts
 * nesting in depth_. Destroy, called while depth_ is above zero, drops the callback, interrupts
 * the connection and releases ownership. The outermost RunAction to unwind then deletes the
 * orphaned engine. fire copies the callback before calling it.
 */
#include "inet/protocol_engine.h"

#include "platform/guard.h"

namespace orv {

netProtocolEngine::netProtocolEngine(void* owner, EngineCallback callback)
    : callback_(std::move(callback)), owner_(owner)
{
}

void netProtocolEngine::Destroy(std::unique_ptr<netEngine> engine)
{
    auto* e = dynamic_cast<netProtocolEngine*>(engine.get());
    // A null pointer, another engine type, or an engine with no running action is deleted when the
    // unique_ptr leaves scope.
    if (!e || e->depth_ == 0)
        return; // freed here
    e->callback_ = nullptr;
    e->owner_ = nullptr;
    e->orphaned_ = true;
    e->Connection().Interrupt();
    (void)engine.release(); // the running action frees it
}

int netProtocolEngine::fire(int eventId, std::vector<EventArg> args)
{
    if (!callback_)
        return 0;
    // A copy: the handler may destroy the component, and with it the callback.
    EngineCallback callback = callback_;
    void* owner = owner_;
    int rc = 0;
    RunGuarded([&] { rc = callback(owner, eventId, args); });
    return rc;
}

int netProtocolEngine::RunAction(const std::function<int()>& action)
{
    ++depth_;
    int rc = 0;
    try {
        rc = action();
    } catch (...) {
        // The exception path also decrements depth_ and frees an orphan before rethrowing.
        if (--depth_ == 0 && orphaned_)
            delete this;
        throw;
    }
    if (--depth_ == 0 && orphaned_)
        delete this;
    return rc;
}

} // namespace orv
