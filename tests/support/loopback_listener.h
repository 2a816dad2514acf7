// A listening TCP socket on 127.0.0.1 at a free port, for tests that play the
// server side themselves with blocking POSIX calls.
#pragma once

#include <cstdint>

namespace orvtest {

class LoopbackListener {
public:
    // receiveBuffer > 0 sets SO_RCVBUF before listening, so that accepted
    // sockets inherit it.
    explicit LoopbackListener(int backlog = 64, int receiveBuffer = 0);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    uint16_t port() const { return port_; }
    int fd() const { return fd_; }

    // Waits for the next connection; its descriptor (close-on-exec,
    // blocking, owned by the caller) or -1.
    int accept();

    // Wakes an accept() blocked in another thread, which then gives -1.
    void stopAccepting();

    // Closes the listening socket now (later connects are refused).
    void close();

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

} // namespace orvtest
