/*
 * Start runs a thread that calls the tick each second. Stop sets a flag under the mutex, wakes the
 * thread and joins it.
 */
#include "media/timer/tick_source.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace orv::media {

namespace {

class ThreadTickSource : public LongTimerTickSource {
public:
    ~ThreadTickSource() override { Stop(); }

    bool Start(std::function<void()> tick) override
    {
        // Joins any earlier thread first; assigning to a joinable std::thread would call
        // std::terminate.
        Stop();
        stopping_ = false;
        try {
            thread_ = std::thread([this, tick = std::move(tick)] { run(tick); });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    void Stop() override
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

private:
    void run(const std::function<void()>& tick)
    {
        // Every tick is due one second after the one before, however late
        // the one before ran: the timer keeps its phase.
        auto due = std::chrono::steady_clock::now();
        std::unique_lock lock(mutex_);
        for (;;) {
            due += std::chrono::seconds(1);
            // Returns true only once stopping_ is set; a timeout with the flag clear goes on to
            // the tick.
            if (wake_.wait_until(lock, due, [this] { return stopping_; }))
                return;
            // Unlocked around the tick, so Stop can set the flag meanwhile.
            lock.unlock();
            tick();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace

std::unique_ptr<LongTimerTickSource> NewThreadTickSource() { return std::make_unique<ThreadTickSource>(); }

} // namespace orv::media
