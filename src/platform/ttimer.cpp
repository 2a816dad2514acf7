/*
 * Wraps a precise QTimer that runs only while it is enabled, has a nonzero interval and has a
 * handler. Each setter restarts it through update().
 */
#include "platform/ttimer.h"

#include "platform/guard.h"

#include <QTimer>

namespace orv {

TTimer::TTimer() : timer_(new QTimer), alive_(std::make_shared<bool>(true))
{
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_, &QTimer::timeout, [this] { fire(); });
}

TTimer::~TTimer()
{
    *alive_ = false;
    timer_->stop();
    QObject::disconnect(timer_, nullptr, nullptr, nullptr);
    if (firing_ > 0)
        timer_->deleteLater(); // freed from inside its own timeout: let it return first
    else
        delete timer_;
}

void TTimer::SetInterval(uint32_t ms)
{
    interval_ = ms;
    update();
}

void TTimer::SetEnabled(bool on)
{
    enabled_ = on;
    update();
}

void TTimer::SetOnTimer(std::function<void()> handler)
{
    onTimer_ = std::move(handler);
    update();
}

void TTimer::update()
{
    timer_->stop();
    // QTimer takes an int, so larger intervals are clamped to INT32_MAX.
    if (enabled_ && interval_ != 0 && onTimer_)
        timer_->start(static_cast<int>(std::min<uint32_t>(interval_, INT32_MAX)));
}

void TTimer::fire()
{
    // The shared flag and the handler copy outlive this object. If the handler deletes the TTimer,
    // firing_ is not touched afterwards.
    std::shared_ptr<bool> alive = alive_;
    std::function<void()> handler = onTimer_; // the handler may replace itself
    ++firing_;
    RunGuarded(handler);
    if (*alive)
        --firing_;
}

} // namespace orv
