// The launcher thread: runs one procedure with one string away from the GUI
// thread (a shell launch: a file, a web page, a second copy of the program)
// and ends, freeing itself. An exception of the procedure is swallowed.
//
// Nothing stops a launch once started; the program's end waits for the
// launches still running, within a bound (WaitForAll), so that none runs
// while the process takes its services down.
#pragma once

#include <functional>
#include <string>

namespace orv {

class tddestdthread {
public:
    using Method = std::function<void(const std::string& argument)>;

    // Creates the thread with the argument and the method and lets it run;
    // throws std::system_error when no thread can be created.
    static void Start(const std::string& argument, Method method);

    // Waits at most waitMs for every running launch to end; false when one
    // still runs.
    static bool WaitForAll(int waitMs);

    // The launches now running.
    static int Running();

private:
    tddestdthread(std::string argument, Method method);
    void Execute();

    std::string argument_;
    Method method_;
};

} // namespace orv
