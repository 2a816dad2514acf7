// The source of the long timer's shared one-second tick. The program's source
// is a thread that calls the tick every second and keeps its phase (a late
// tick does not shift the later ones); tests put their own in its place and
// tick by hand.
#pragma once

#include <functional>
#include <memory>

namespace orv::media {

class LongTimerTickSource {
public:
    virtual ~LongTimerTickSource() = default;
    // Starts calling tick every second, from a thread of its own; false when
    // the tick cannot be had.
    virtual bool Start(std::function<void()> tick) = 0;
    // Stops the tick; when it returns, tick runs no more.
    virtual void Stop() = 0;
};

// The thread that ticks every 1000 ms.
std::unique_ptr<LongTimerTickSource> NewThreadTickSource();

} // namespace orv::media
