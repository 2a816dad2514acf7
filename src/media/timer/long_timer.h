// TMMLongTimer: calls OnTimer on the GUI thread every Interval seconds, for
// periods of minutes or hours. Every instance shares one tick a second (a
// thread of the tick source) and one hidden message target: at each tick
// the instances that are enabled, have a non-zero Interval and a handler
// count one; one whose count reaches its Interval is posted a message
// (MM_LONGTIMER), whose window procedure runs its handler on the GUI thread.
//
// Sound behaviour kept beyond the library's:
// - one mutex guards the registration list, the counters and the setters,
//   which the tick thread reads;
// - a posted tick names its instance by a serial number, so a tick queued
//   for an instance that went never reaches another one made at its address;
// - a registration that finds no tick running starts it again (and raises
//   when it cannot), so that a failed start never leaves timers that never
//   fire.
#pragma once

#include "media/mm_component.h"
#include "media/timer/tick_source.h"
#include "platform/message_target.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

namespace orv::media {

// Raised when the shared tick cannot be started.
class EOutOfResources : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The tick message: word = the id of the tick run that posted it, long = the
// serial number of the instance that is due.
constexpr uint32_t MM_LONGTIMER = 0x800A; // WM_APP + 10

class TMMLongTimer : public TMMNonVisualComponent {
public:
    using TNotifyEvent = std::function<void(QObject* sender)>;

    // Registers the instance unless it is made in design mode; raises
    // EOutOfResources "Not enough timers available" when the shared tick
    // cannot be started.
    explicit TMMLongTimer(QObject* owner = nullptr);
    ~TMMLongTimer() override;

    bool Enabled() const;
    // A new value resets the count; the same value changes nothing.
    void SetEnabled(bool enabled);
    int32_t Interval() const;
    // Seconds; a new value resets the count. 0 never counts, a negative
    // interval counts but never fires.
    void SetInterval(int32_t seconds);
    // Ticks counted since the last firing or reset.
    int32_t Counter() const;
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    // Always resets the count, even for the same handler.
    void SetOnTimer(TNotifyEvent handler);

    // Leaving design mode registers the instance (registering is idempotent).
    void SetDesigning(bool designing) override;

    // The shared record's operations.
    static void AddTimer(TMMLongTimer* instance);
    static void RemoveTimer(TMMLongTimer* instance);
    static void SetTimerRunning(bool run);
    // One tick (the tick source's thread).
    static void TimerCallback();
    // The hidden target's window procedure (GUI thread).
    static LRESULT WindowProc(uint32_t msg, WPARAM w, LPARAM l);

    // The tick source of the next start (tests install their own); returns
    // the previous factory.
    using TickSourceFactory = std::function<std::unique_ptr<LongTimerTickSource>()>;
    static TickSourceFactory SetTickSourceFactory(TickSourceFactory factory);
    // What the shared record holds: whether it exists, its hidden target,
    // the id of the running tick (0: none) and the registered count.
    static bool SharedRecordExists();
    static TargetHandle SharedWindow();
    static uintptr_t CurrentTimerId();
    static int UserCount();

    uint64_t Serial() const { return serial_; }

protected:
    // Calls OnTimer when one is assigned.
    virtual void DoTimer();

private:
    bool enabled_ = true;
    int32_t interval_ = 1;
    int32_t counter_ = 0;
    bool hasHandler_ = false; // read by the tick thread in place of the handler
    TNotifyEvent onTimer_;
    const uint64_t serial_;
};

} // namespace orv::media
