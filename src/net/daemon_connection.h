// One connection accepted by the TCP server: a connection object whose
// notifications arrive at the server's hidden target (routed back here by
// socket) and whose five notifications become the server's events with the
// connection's ConnectionId.
//
// The descriptor belongs to the server while the server owns the
// connection: the connection's own close and abort leave it open, and it is
// closed when the server frees the connection (or hands it over to a close
// the application asks for).
#pragma once

#include "net/net_socket.h"

#include <cstdint>

namespace orv {

class netDaemonSocket;

class netDaemonConnection : public netSocket {
public:
    netDaemonConnection(netWinsockState& winsock, TargetHandle serverWindow);
    ~netDaemonConnection() override; // closes the descriptor the server still owns

    netDaemonSocket* Server = nullptr; // set once the connection is attached
    uint16_t ConnectionId = 0;
    int32_t BusyDepth = 0;       // its own handlers (and the server's steps on it) running
    bool ReleasePending = false; // counted among the server's pending releases

    // The accepted descriptor, owned by the server until the connection is
    // freed or HandOverSocket gives it to the connection's own close.
    void TakeAccepted(ws::SOCKET s) { owned_ = s; }
    ws::SOCKET OwnedSocket() const { return owned_; }
    void HandOverSocket();

    // The socket's local address in dotted form, or the fallback when it
    // has none; the peer's address (empty) and port (0) when there is none.
    std::string LocalAddressText(const std::string& fallback) const;
    std::string PeerAddress() const;
    uint16_t PeerPort() const;

    // A socket notification for this connection, handled with the busy depth
    // raised so that nothing frees the connection under its handlers.
    intptr_t HandleMessage(uint32_t msg, uintptr_t w, intptr_t l);

protected:
    int OnConnected(int code, const std::string& text) override;
    int OnDataIn(std::string_view bytes, bool eol) override;
    int OnDisconnected(int code, const std::string& text) override;
    int OnError(int code, const std::string& text) override;
    int OnReadyToSend() override;

private:
    ws::SOCKET owned_ = ws::INVALID_SOCKET;
};

} // namespace orv
