// A program run as a child of the test: the client itself (the orvrc of this
// build, with the sanitizers when the build has them) for what only a whole
// process shows (signals, the display going away, what is left at exit), or
// a peer such as a display server.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orvtest {

// Environment changes for a child: a value of nullopt removes the variable.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

class ChildProcess {
public:
    // Starts argv[0] with the test's environment changed by `env`, leak
    // checking on with the project's suppressions; standard output is
    // dropped and standard error goes to `errorFile`. A `passedFd` is the
    // child's descriptor 3.
    ChildProcess(const std::vector<std::string>& argv, const EnvChanges& env, const std::string& errorFile,
                 int passedFd = -1);
    // A child still running is killed and reaped.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    void signal(int number) const;

    struct Exit {
        bool exited = false; // false: ended by a signal
        int code = -1;       // the exit code, or the signal's number
    };
    // Waits for the child to end, at most waitMs.
    std::optional<Exit> waitForExit(int waitMs = 60000);

private:
    pid_t pid_ = -1;
};

// The client program of this build.
std::string ClientProgram();

} // namespace orvtest
