#include "app/launcher/launcher_thread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace orv {

namespace {

// The count of running launches. Never freed: a launch may still be ending
// while the process runs its exit handlers.
struct Launches {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
};

Launches& State()
{
    static Launches* state = new Launches;
    return *state;
}

} // namespace

tddestdthread::tddestdthread(std::string argument, Method method)
    : argument_(std::move(argument)), method_(std::move(method))
{
}

void tddestdthread::Start(const std::string& argument, Method method)
{
    auto* launch = new tddestdthread(argument, std::move(method));
    Launches& state = State();
    {
        std::lock_guard lock(state.mutex);
        ++state.running;
    }
    try {
        std::thread([launch] { launch->Execute(); }).detach();
    } catch (...) {
        delete launch;
        std::lock_guard lock(state.mutex);
        --state.running;
        state.ended.notify_all();
        throw;
    }
}

void tddestdthread::Execute()
{
    try {
        method_(argument_);
    } catch (...) {
        // A launch that fails has nobody to tell: the shell reports its own failures.
    }
    delete this;
    Launches& state = State();
    std::lock_guard lock(state.mutex);
    --state.running;
    state.ended.notify_all();
}

bool tddestdthread::WaitForAll(int waitMs)
{
    Launches& state = State();
    std::unique_lock lock(state.mutex);
    return state.ended.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return state.running == 0; });
}

int tddestdthread::Running()
{
    Launches& state = State();
    std::lock_guard lock(state.mutex);
    return state.running;
}

} // namespace orv
