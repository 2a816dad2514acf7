/*
 * Starts a test program with posix_spawn and lets a test signal it and wait for it to exit. The
 * child's environment is this process's, plus sanitizer options, plus the caller's changes. Its
 * standard output is discarded, its standard error goes to a file, and one descriptor can be
 * passed in as 3. pid_ is -1 when no child was started or the child has been reaped; otherwise the
 * destructor kills and reaps it.
 */
#include "child_process.h"

#include <QElapsedTimer>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace orvtest {

// The path is fixed when the tests are built.
std::string ClientProgram() { return ORVRC_CLIENT; }

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const EnvChanges& env,
                           const std::string& errorFile, int passedFd)
{
    EnvChanges all;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const size_t eq = entry.find('=');
        if (eq != std::string::npos)
            all[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    all["ASAN_OPTIONS"] = "detect_leaks=1:abort_on_error=1";
    all["LSAN_OPTIONS"] = "suppressions=" ORV_LSAN_SUPPRESSIONS;
    // The caller's changes come last and win. An entry with no value is left out below, which
    // removes that variable from the child.
    for (const auto& [name, value] : env)
        all[name] = value;
    std::vector<std::string> entries;
    for (const auto& [name, value] : all)
        if (value)
            entries.push_back(name + "=" + *value);
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    // These copies give posix_spawn the non-const char* it needs, and they must outlive the call.
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& arg : args)
        argp.push_back(arg.data());
    argp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (passedFd >= 0)
        posix_spawn_file_actions_adddup2(&files, passedFd, 3);
    // The signals the tests send keep their default effect in the child.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with no signal blocked and these four at their default action, even if the
    // test process blocks or ignores them.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // argp[0] must be a path, because posix_spawn does no PATH search; on failure pid_ becomes -1.
    if (posix_spawn(&pid_, argp[0], &files, &attributes, argp.data(), envp.data()) != 0)
        pid_ = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
}

ChildProcess::~ChildProcess()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

void ChildProcess::signal(int number) const
{
    if (pid_ > 0)
        ::kill(pid_, number);
}

std::optional<ChildProcess::Exit> ChildProcess::waitForExit(int waitMs)
{
    if (pid_ <= 0)
        return std::nullopt;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        int status = 0;
        // WNOHANG polls without blocking, once every 10 ms, until the child is reaped or waitMs
        // has passed.
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // The child is reaped, so the destructor has nothing left to kill.
            pid_ = -1;
            if (WIFEXITED(status))
                return Exit{true, WEXITSTATUS(status)};
            return Exit{false, WIFSIGNALED(status) ? WTERMSIG(status) : -1};
        }
        // An interrupted call is retried. On a timeout or another error the result is nullopt and
        // pid_ is kept, so the destructor still ends the child.
        if ((done < 0 && errno != EINTR) || clock.elapsed() > waitMs)
            return std::nullopt;
        QThread::msleep(10);
    }
}

} // namespace orvtest
