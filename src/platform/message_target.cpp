#include "platform/message_target.h"

#include "platform/guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <mutex>
#include <unordered_map>

namespace orv {

namespace {

const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

struct PostedMessage : QEvent {
    PostedMessage(uint32_t m, WPARAM wp, LPARAM lp)
        : QEvent(kPostedMessageEvent), msg(m), w(wp), l(lp) {}
    uint32_t msg;
    WPARAM w;
    LPARAM l;
};

// Live targets by handle. The lock makes posting from other threads safe
// against a target being destroyed on its own thread: a target leaves the
// registry before QObject's destructor drops its pending events.
std::mutex registryLock;
std::unordered_map<TargetHandle, MessageTarget*>& registry()
{
    static std::unordered_map<TargetHandle, MessageTarget*> map;
    return map;
}
TargetHandle nextHandle = 1;

} // namespace

MessageTarget::MessageTarget() : MessageTarget(WindowProc{}) {}

MessageTarget::MessageTarget(WindowProc proc) : proc_(std::move(proc))
{
    std::lock_guard lock(registryLock);
    handle_ = nextHandle++;
    if (nextHandle == 0)
        nextHandle = 1;
    registry()[handle_] = this;
}

MessageTarget::~MessageTarget()
{
    std::lock_guard lock(registryLock);
    registry().erase(handle_);
}

LRESULT MessageTarget::send(uint32_t msg, WPARAM w, LPARAM l) { return windowProc(msg, w, l); }

void MessageTarget::post(uint32_t msg, WPARAM w, LPARAM l)
{
    QCoreApplication::postEvent(this, new PostedMessage(msg, w, l));
}

bool MessageTarget::post(TargetHandle target, uint32_t msg, WPARAM w, LPARAM l)
{
    std::lock_guard lock(registryLock);
    auto it = registry().find(target);
    if (it == registry().end())
        return false;
    QCoreApplication::postEvent(it->second, new PostedMessage(msg, w, l));
    return true;
}

bool MessageTarget::exists(TargetHandle target)
{
    std::lock_guard lock(registryLock);
    return registry().count(target) != 0;
}

MessageTarget* MessageTarget::fromHandle(TargetHandle target)
{
    std::lock_guard lock(registryLock);
    auto it = registry().find(target);
    return it == registry().end() ? nullptr : it->second;
}

LRESULT MessageTarget::windowProc(uint32_t msg, WPARAM w, LPARAM l)
{
    return proc_ ? proc_(msg, w, l) : 0;
}

bool MessageTarget::event(QEvent* e)
{
    if (e->type() != kPostedMessageEvent)
        return QObject::event(e);
    auto* m = static_cast<PostedMessage*>(e);
    RunGuarded([&] { windowProc(m->msg, m->w, m->l); });
    return true;
}

} // namespace orv
