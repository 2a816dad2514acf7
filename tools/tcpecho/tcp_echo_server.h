// An echo server on the TCP server engine: every DataIn goes back on its
// connection. Bytes the socket does not take at once wait, with AcceptData
// off, until ReadyToSend, so that a slow reader slows its own connection
// down and nothing else.
#pragma once

#include "net/tcp_daemon_engine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvtools {

class TcpEchoServer {
public:
    // Sees every event of the engine before the echo acts on it.
    using Observer = std::function<void(int eventId, const std::vector<orv::EventArg>& args)>;

    struct Stats {
        uint64_t bytesIn = 0;
        uint64_t bytesOut = 0;
        int wouldBlock = 0; // sends the socket took only part of (10035)
        int resumed = 0;    // connections whose held bytes went after ReadyToSend
        int errors = 0;
    };

    TcpEchoServer(); // throws std::runtime_error when the engine cannot be created
    ~TcpEchoServer();

    // Listens on address:port (port 0: a free one); 0 or the engine's code,
    // with its text in LastError().
    int Listen(const std::string& address, uint16_t port);
    std::string LastError() const;
    uint16_t Port() const;

    orv::netTcpDaemonEngine& Engine() { return *engine_; }
    void SetObserver(Observer observer) { observer_ = std::move(observer); }
    const Stats& stats() const { return stats_; }

private:
    int onEvent(int eventId, const std::vector<orv::EventArg>& args);
    void sendHeld(uint16_t id);

    std::unique_ptr<orv::netTcpDaemonEngine> engine_;
    Observer observer_;
    Stats stats_;
    // Bytes not yet taken by each connection's socket, by ConnectionId.
    std::array<std::string, orv::netDaemonSocket::kMaxConnections + 1> held_;
    orv::PropValue sending_ = std::string(); // the bytes of the send under way
};

} // namespace orvtools
