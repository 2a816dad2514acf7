// Real peers for the protocol tests: Debian's own servers started as child
// processes on 127.0.0.1, each on a free port it reports itself.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orvtest {

// A child process whose standard output the test reads line by line
// (standard error is dropped). Stopped (SIGTERM, then SIGKILL) and reaped
// when destroyed.
class PeerProcess {
public:
    explicit PeerProcess(const std::vector<std::string>& argv);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool running() const { return pid_ > 0; }
    // The first output line containing text, or "" when none came within
    // waitMs (or the process ended).
    std::string waitForLine(const std::string& text, int waitMs = 20000);

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
};

// Debian's Python, which sees Debian's python3 packages.
inline constexpr const char* kPython = "/usr/bin/python3";

// Empty when the peer can run here; otherwise why not. A test then skips,
// except under CI (CI=true), where a missing peer is a failure.
std::string MissingPeer(const std::string& pythonModule);

// A peer script of tests/fakes run by Debian's Python with its arguments;
// it prints "PORT <n>" once it listens on 127.0.0.1, then lines of its own.
class ScriptPeer {
public:
    ScriptPeer(const std::string& script, const std::vector<std::string>& args);
    uint16_t port() const { return port_; }
    // The first further output line containing text ("" when none came).
    std::string waitForLine(const std::string& text, int waitMs = 20000) { return process_.waitForLine(text, waitMs); }

private:
    PeerProcess process_;
    uint16_t port_ = 0;
};

// `python3 -m http.server` serving a folder.
class HttpServerPeer {
public:
    explicit HttpServerPeer(const std::string& folder);
    uint16_t port() const { return port_; }

private:
    PeerProcess process_;
    uint16_t port_ = 0;
};

// The mail server of tests/fakes/smtp_peer.py: refuses recipients starting
// with "refuse" (550), stores every accepted mail as a JSON line.
class SmtpServerPeer {
public:
    struct Mail {
        std::string helo, mailFrom, content;
        std::vector<std::string> rcptTos;
    };
    explicit SmtpServerPeer(const std::string& logFile, bool refuseEhlo = false);
    uint16_t port() const { return port_; }
    std::vector<Mail> mails() const;

private:
    std::string log_;
    PeerProcess process_;
    uint16_t port_ = 0;
};

} // namespace orvtest

// Skips (or, under CI, fails) the test when the peer cannot run.
#define ORV_REQUIRE_PEER(module)                                                                                       \
    do {                                                                                                               \
        const std::string missing_ = ::orvtest::MissingPeer(module);                                                   \
        if (!missing_.empty()) {                                                                                       \
            if (::orvtest::RunningUnderCi())                                                                           \
                FAIL() << missing_;                                                                                    \
            GTEST_SKIP() << missing_;                                                                                  \
        }                                                                                                              \
    } while (0)

namespace orvtest {
bool RunningUnderCi();
}
