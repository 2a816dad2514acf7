// A window timer with the GUI library's rules:
// - it fires only while Enabled, with a non-zero Interval and an OnTimer;
// - setting Enabled to true (again) restarts the interval;
// - changing Interval restarts a running timer;
// - an OnTimer handler may free the timer itself.
// Handlers run through the exception guard.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

namespace orv {

class TTimer {
public:
    TTimer();
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    uint32_t Interval() const { return interval_; }
    void SetInterval(uint32_t ms);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);

    void SetOnTimer(std::function<void()> handler);
    bool HasOnTimer() const { return static_cast<bool>(onTimer_); }

private:
    void update();
    void fire();

    uint32_t interval_ = 1000;
    bool enabled_ = true;
    std::function<void()> onTimer_;
    QTimer* timer_;
    int firing_ = 0; // handler calls running (a handler that waits may see the next tick)
    std::shared_ptr<bool> alive_;
};

} // namespace orv
