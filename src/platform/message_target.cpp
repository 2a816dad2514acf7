#include "platform/message_target.h"

#include "platform/guard.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace orv {

namespace {

const QEvent::Type kDeliverEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

struct Posted {
    uint64_t serial;
    MessageTarget* target; // null once the target has gone
    uint32_t msg;
    WPARAM w;
    LPARAM l;
};

} // namespace

// The messages posted to the targets of one thread, in the order they were
// posted: a ring that grows and never shrinks, so that posting and delivering
// allocate nothing once it is large enough. The queue itself is a QObject of
// that thread, which receives the event that delivers them when the loop has
// to be woken for it.
class MessageTarget::ThreadQueue : public QObject {
public:
    // The calling thread's queue, made on first use.
    static std::shared_ptr<ThreadQueue> current()
    {
        thread_local std::shared_ptr<ThreadQueue> queue = std::make_shared<ThreadQueue>();
        return queue;
    }
    static ThreadQueue* currentIfAny() { return current_; }

    ThreadQueue() { current_ = this; }
    ~ThreadQueue() override
    {
        if (current_ == this)
            current_ = nullptr;
    }

    // Queues a message; wakes the thread's loop unless the thread posts it
    // inside a batch, whose end delivers it. (A handler that posts may wait
    // for its message in a nested loop: that loop needs the wake-up.)
    void push(MessageTarget* target, uint32_t msg, WPARAM w, LPARAM l)
    {
        bool wake = false;
        {
            std::lock_guard lock(lock_);
            if (count_ == ring_.size())
                grow();
            ring_[(head_ + count_) % ring_.size()] = Posted{nextSerial_++, target, msg, w, l};
            ++count_;
            const bool deliveredHere = current_ == this && batches_ > 0;
            if (!deliveredHere && !wakePosted_)
                wake = wakePosted_ = true;
        }
        if (wake)
            QCoreApplication::postEvent(this, new QEvent(kDeliverEvent));
    }

    // The target goes: its messages still queued are dropped.
    void forget(MessageTarget* target)
    {
        std::lock_guard lock(lock_);
        for (size_t i = 0; i < count_; ++i) {
            Posted& p = ring_[(head_ + i) % ring_.size()];
            if (p.target == target)
                p.target = nullptr;
        }
    }

    // Delivers, on this thread, the messages queued before the call. Those
    // that its handlers post wait for the next turn of the loop (so that a
    // handler that keeps posting cannot hold the loop).
    void deliver()
    {
        hookLoop();
        uint64_t end;
        {
            std::lock_guard lock(lock_);
            end = nextSerial_;
            ++delivering_;
        }
        for (;;) {
            Posted p;
            {
                std::lock_guard lock(lock_);
                if (count_ == 0 || ring_[head_].serial >= end)
                    break;
                p = ring_[head_];
                head_ = (head_ + 1) % ring_.size();
                --count_;
            }
            if (p.target) {
                MessageTarget* target = p.target;
                RunGuarded([&] { target->windowProc(p.msg, p.w, p.l); });
            }
        }
        bool wake = false;
        {
            std::lock_guard lock(lock_);
            --delivering_;
            if (count_ > 0 && delivering_ == 0 && batches_ == 0 && !wakePosted_)
                wake = wakePosted_ = true;
        }
        if (wake)
            QCoreApplication::postEvent(this, new QEvent(kDeliverEvent));
    }

    void beginBatch()
    {
        std::lock_guard lock(lock_);
        ++batches_;
    }
    void endBatch()
    {
        {
            std::lock_guard lock(lock_);
            --batches_;
        }
        deliver();
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != kDeliverEvent)
            return QObject::event(e);
        {
            std::lock_guard lock(lock_);
            wakePosted_ = false;
        }
        deliver();
        return true;
    }

private:
    // A handler may wait in a nested loop (a message box, a command's wait)
    // for a message queued behind its own: when that loop turns with
    // messages queued and no wake-up on its way, it gets one.
    void hookLoop()
    {
        QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
        if (hooked_ || !loop)
            return;
        hooked_ = true;
        QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] { wakeIfQueued(); });
        QObject::connect(loop, &QAbstractEventDispatcher::awake, this, [this] { wakeIfQueued(); });
    }
    void wakeIfQueued()
    {
        {
            std::lock_guard lock(lock_);
            if (count_ == 0 || wakePosted_)
                return;
            wakePosted_ = true;
        }
        QCoreApplication::postEvent(this, new QEvent(kDeliverEvent));
    }

    void grow()
    {
        std::vector<Posted> bigger(std::max<size_t>(64, ring_.size() * 2));
        for (size_t i = 0; i < count_; ++i)
            bigger[i] = ring_[(head_ + i) % ring_.size()];
        ring_.swap(bigger);
        head_ = 0;
    }

    static thread_local ThreadQueue* current_;

    std::mutex lock_;
    std::vector<Posted> ring_;
    size_t head_ = 0;
    size_t count_ = 0;
    uint64_t nextSerial_ = 0;
    bool wakePosted_ = false; // the delivering event is on its way
    int batches_ = 0;         // PostedBatch scopes running on this thread
    int delivering_ = 0;      // deliveries running on this thread
    bool hooked_ = false;     // wakeIfQueued follows the thread's loop
};

thread_local MessageTarget::ThreadQueue* MessageTarget::ThreadQueue::current_ = nullptr;

namespace {

// Live targets by handle. The lock makes posting from other threads safe
// against a target being destroyed on its own thread: a target leaves the
// registry, and then drops its queued messages, before it is gone.
std::mutex registryLock;
std::unordered_map<TargetHandle, MessageTarget*>& registry()
{
    static std::unordered_map<TargetHandle, MessageTarget*> map;
    return map;
}
TargetHandle nextHandle = 1;

} // namespace

MessageTarget::MessageTarget() : MessageTarget(WindowProc{}) {}

MessageTarget::MessageTarget(WindowProc proc) : proc_(std::move(proc)), queue_(ThreadQueue::current())
{
    std::lock_guard lock(registryLock);
    handle_ = nextHandle++;
    if (nextHandle == 0)
        nextHandle = 1;
    registry()[handle_] = this;
}

MessageTarget::~MessageTarget()
{
    {
        std::lock_guard lock(registryLock);
        registry().erase(handle_);
    }
    queue_->forget(this);
}

LRESULT MessageTarget::send(uint32_t msg, WPARAM w, LPARAM l) { return windowProc(msg, w, l); }

void MessageTarget::post(uint32_t msg, WPARAM w, LPARAM l) { queue_->push(this, msg, w, l); }

bool MessageTarget::post(TargetHandle target, uint32_t msg, WPARAM w, LPARAM l)
{
    std::lock_guard lock(registryLock);
    auto it = registry().find(target);
    if (it == registry().end())
        return false;
    it->second->queue_->push(it->second, msg, w, l);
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

PostedBatch::PostedBatch() : queue_(MessageTarget::ThreadQueue::currentIfAny())
{
    if (queue_)
        queue_->beginBatch();
}

PostedBatch::~PostedBatch()
{
    if (queue_)
        queue_->endBatch();
}

} // namespace orv
