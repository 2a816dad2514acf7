// A step to run if the process is ended by exit() while the hook is armed:
// a library may end the program that way from inside the event loop (the
// window system's does when the display goes away), and then no return from
// the loop ever comes. The step runs once, from the exit handlers, before
// the process's static objects go; a hook that ends normally runs nothing.
#pragma once

#include <functional>

namespace orv {

class ExitHook {
public:
    explicit ExitHook(std::function<void()> step);
    ~ExitHook();
    ExitHook(const ExitHook&) = delete;
    ExitHook& operator=(const ExitHook&) = delete;

private:
    std::function<void()> step_;
};

} // namespace orv
