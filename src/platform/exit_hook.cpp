/*
 * Keeps only the newest hook armed and registers one exit handler for the process, which runs that
 * hook's step.
 */
#include "platform/exit_hook.h"

#include "platform/guard.h"

#include <cstdlib>

namespace orv {

namespace {

ExitHook* g_armed = nullptr;
std::function<void()>* g_step = nullptr;

void RunArmedStep()
{
    // Both are cleared before the step runs, so it runs once at most.
    std::function<void()>* step = g_step;
    g_step = nullptr;
    g_armed = nullptr;
    if (step && *step)
        RunGuarded(*step);
}

} // namespace

ExitHook::ExitHook(std::function<void()> step) : step_(std::move(step))
{
    // The exit handler is registered only once, by the first hook.
    static const bool registered = std::atexit(RunArmedStep) == 0;
    (void)registered;
    g_armed = this;
    g_step = &step_;
}

ExitHook::~ExitHook()
{
    // A hook replaced by a newer one leaves the newer one armed.
    if (g_armed == this) {
        g_armed = nullptr;
        g_step = nullptr;
    }
}

} // namespace orv
