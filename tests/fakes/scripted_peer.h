// Scripted TCP peers for the socket tests: a blocking POSIX server on
// 127.0.0.1 (port 0) whose connections run a script in a thread of their own.
#pragma once

#include "support/loopback_listener.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace orvtest {

// One accepted connection, seen from the peer's side (blocking calls).
class PeerConnection {
public:
    explicit PeerConnection(int fd) : fd_(fd) {}
    ~PeerConnection();
    int fd() const { return fd_; }
    // Reads exactly n bytes (fewer when the client closes first).
    std::string readExactly(size_t n);
    // Reads until the client closes.
    std::string readToEnd();
    // Reads what arrives within waitMs (at least one byte unless closed).
    std::string readSome(int waitMs = 5000);
    bool write(const std::string& bytes);
    void setReceiveBuffer(int bytes);
    void closeGracefully();
    void reset(); // SO_LINGER 0, then close: the client sees a reset
    // True when the client has closed (a read gives 0) within waitMs.
    bool waitForClose(int waitMs = 5000);

private:
    int fd_;
};

class ScriptedPeer {
public:
    using Script = std::function<void(PeerConnection&)>;
    // Accepts `connections` connections one after another, each running the script.
    explicit ScriptedPeer(Script script, int connections = 1, int receiveBuffer = 0);
    ~ScriptedPeer();
    uint16_t port() const { return listener_.port(); }
    void join();
    int accepted() const { return accepted_; }

private:
    LoopbackListener listener_;
    std::thread thread_;
    std::atomic<int> accepted_{0};
};

// A port on 127.0.0.1 where nothing listens.
uint16_t closedPort();

// A blocking client socket connected to 127.0.0.1:port (-1 on failure), with
// send and receive time-outs of waitMs so that a test never hangs on it, and
// the given receive buffer size (0: the system's).
int connectLoopback(uint16_t port, int waitMs = 60000, int receiveBuffer = 0);

// Bytes received by the socket fd and not yet read (-1 when it cannot tell).
int bytesWaiting(int fd);

// True once the other end has closed the client socket fd (a read gives the
// end or a reset); never blocks. A byte that has come is taken.
bool peerClosed(int fd);

} // namespace orvtest
