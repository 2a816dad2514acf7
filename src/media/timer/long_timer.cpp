#include "media/timer/long_timer.h"

#include "platform/guard.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace orv::media {

namespace {

// The shared record: present while at least one instance is registered.
struct SharedRecord {
    uintptr_t timerId = 0; // the running tick's id; 0 = none
    int userCount = 0;
    std::unique_ptr<MessageTarget> window;
    std::vector<TMMLongTimer*> list; // in order of registration
    std::unique_ptr<LongTimerTickSource> source;
};

// Guards the record, every instance's Enabled, Interval, counter and
// handler flag, and the tick source factory.
std::mutex& Lock()
{
    static std::mutex m;
    return m;
}

std::unique_ptr<SharedRecord>& Shared()
{
    static std::unique_ptr<SharedRecord> record;
    return record;
}

TMMLongTimer::TickSourceFactory& Factory()
{
    static TMMLongTimer::TickSourceFactory factory = NewThreadTickSource;
    return factory;
}

uintptr_t nextTimerId = 1;            // under Lock
std::atomic<uint64_t> nextSerial = 1; // never 0

} // namespace

TMMLongTimer::TMMLongTimer(QObject* owner) : TMMNonVisualComponent(owner), serial_(nextSerial++)
{
    if (!Designing())
        AddTimer(this);
}

TMMLongTimer::~TMMLongTimer()
{
    {
        std::lock_guard lock(Lock());
        enabled_ = false; // stored directly: the count stays
    }
    RemoveTimer(this); // also an instance registered before it entered design mode
}

bool TMMLongTimer::Enabled() const
{
    std::lock_guard lock(Lock());
    return enabled_;
}

void TMMLongTimer::SetEnabled(bool enabled)
{
    std::lock_guard lock(Lock());
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    counter_ = 0;
}

int32_t TMMLongTimer::Interval() const
{
    std::lock_guard lock(Lock());
    return interval_;
}

void TMMLongTimer::SetInterval(int32_t seconds)
{
    std::lock_guard lock(Lock());
    if (interval_ == seconds)
        return;
    interval_ = seconds;
    counter_ = 0;
}

int32_t TMMLongTimer::Counter() const
{
    std::lock_guard lock(Lock());
    return counter_;
}

void TMMLongTimer::SetOnTimer(TNotifyEvent handler)
{
    onTimer_ = std::move(handler);
    std::lock_guard lock(Lock());
    hasHandler_ = static_cast<bool>(onTimer_);
    counter_ = 0;
}

void TMMLongTimer::SetDesigning(bool designing)
{
    TMMNonVisualComponent::SetDesigning(designing);
    if (!Designing())
        AddTimer(this);
}

void TMMLongTimer::DoTimer()
{
    if (onTimer_)
        onTimer_(this);
}

void TMMLongTimer::AddTimer(TMMLongTimer* instance)
{
    bool mustStart = false;
    {
        std::lock_guard lock(Lock());
        auto& shared = Shared();
        if (!shared) {
            shared = std::make_unique<SharedRecord>();
            shared->window = std::make_unique<MessageTarget>(&TMMLongTimer::WindowProc);
        }
        mustStart = shared->timerId == 0;
    }
    if (mustStart) {
        try {
            SetTimerRunning(true);
        } catch (...) {
            // Nobody is registered: the next registration starts from a
            // fresh record and tries the tick again.
            std::lock_guard lock(Lock());
            if (Shared() && Shared()->userCount == 0)
                Shared().reset();
            throw;
        }
    }
    std::lock_guard lock(Lock());
    auto& shared = Shared();
    if (std::find(shared->list.begin(), shared->list.end(), instance) != shared->list.end())
        return;
    shared->list.push_back(instance);
    ++shared->userCount;
}

void TMMLongTimer::RemoveTimer(TMMLongTimer* instance)
{
    std::unique_ptr<SharedRecord> gone;
    {
        std::lock_guard lock(Lock());
        auto& shared = Shared();
        if (!shared)
            return;
        auto it = std::find(shared->list.begin(), shared->list.end(), instance);
        if (it == shared->list.end())
            return; // never registered (made in design mode)
        shared->list.erase(it);
        if (--shared->userCount > 0)
            return;
        shared->timerId = 0;
        gone = std::move(shared);
    }
    // The tick thread may be waiting for the lock: stop it outside.
    if (gone->source)
        gone->source->Stop();
    gone.reset(); // the hidden target goes with it, and the ticks queued to it
}

void TMMLongTimer::SetTimerRunning(bool run)
{
    std::unique_ptr<LongTimerTickSource> old;
    {
        std::lock_guard lock(Lock());
        auto& shared = Shared();
        if (!shared)
            return;
        shared->timerId = 0;
        old = std::move(shared->source);
    }
    if (old)
        old->Stop();
    if (!run)
        return;
    std::unique_ptr<LongTimerTickSource> source;
    {
        std::lock_guard lock(Lock());
        source = Factory() ? Factory()() : nullptr;
    }
    if (!source || !source->Start(&TMMLongTimer::TimerCallback))
        throw EOutOfResources("Not enough timers available");
    std::lock_guard lock(Lock());
    auto& shared = Shared();
    if (!shared) { // cannot happen on the GUI thread; keep the tick from running alone
        source->Stop();
        return;
    }
    shared->timerId = nextTimerId++;
    if (nextTimerId == 0)
        nextTimerId = 1;
    shared->source = std::move(source);
}

void TMMLongTimer::TimerCallback()
{
    std::lock_guard lock(Lock());
    auto& shared = Shared();
    if (!shared || shared->timerId == 0)
        return;
    const size_t n = shared->list.size();
    for (size_t i = 0; i < n; ++i) {
        TMMLongTimer* t = shared->list[i];
        if (t->interval_ == 0 || !t->enabled_ || !t->hasHandler_)
            continue;
        if (t->counter_ < INT32_MAX) // a negative interval counts without end
            ++t->counter_;
        if (t->counter_ == t->interval_) {
            t->counter_ = 0;
            shared->window->post(MM_LONGTIMER, shared->timerId, static_cast<LPARAM>(t->serial_));
        }
    }
}

LRESULT TMMLongTimer::WindowProc(uint32_t msg, WPARAM w, LPARAM l)
{
    TMMLongTimer* due = nullptr;
    {
        std::lock_guard lock(Lock());
        auto& shared = Shared();
        if (!shared || msg != MM_LONGTIMER || w != shared->timerId || shared->list.empty())
            return 0;
        for (TMMLongTimer* t : shared->list)
            if (static_cast<LPARAM>(t->serial_) == l) {
                due = t;
                break;
            }
    }
    if (due) // an instance that went since the post is not found: dropped
        RunGuarded([due] { due->DoTimer(); });
    return 0;
}

TMMLongTimer::TickSourceFactory TMMLongTimer::SetTickSourceFactory(TickSourceFactory factory)
{
    std::lock_guard lock(Lock());
    std::swap(Factory(), factory);
    return factory;
}

bool TMMLongTimer::SharedRecordExists()
{
    std::lock_guard lock(Lock());
    return static_cast<bool>(Shared());
}

TargetHandle TMMLongTimer::SharedWindow()
{
    std::lock_guard lock(Lock());
    return Shared() ? Shared()->window->handle() : 0;
}

uintptr_t TMMLongTimer::CurrentTimerId()
{
    std::lock_guard lock(Lock());
    return Shared() ? Shared()->timerId : 0;
}

int TMMLongTimer::UserCount()
{
    std::lock_guard lock(Lock());
    return Shared() ? Shared()->userCount : 0;
}

} // namespace orv::media
