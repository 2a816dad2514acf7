// The listening side of the TCP server: the listening socket, up to 995
// numbered connection slots, the map from socket to slot, and the release of
// slots, deferred while a connection's handlers run.
//
// Notifications of every accepted connection arrive at this object's hidden
// target (message 1125, routed by socket through the SocketMap), those of
// the listening socket as message 1128. Events go out through the six
// forwarders, which an engine overrides.
#pragma once

#include "net/daemon_connection.h"
#include "net/sock_base.h"
#include "net/socket_map.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace orv {

// The listening socket's notification message.
inline constexpr uint32_t kListenMessage = 1128;

class netDaemonSocket : public netSockBase {
public:
    static constexpr int kMaxConnections = 995;

    enum : int {
        kErrAlreadyListening = 104,
        kErrLocalPortListening = 106,
        kErrLocalHostListening = 107,
        kErrInvalidConnectionId = 126,
    };

    explicit netDaemonSocket(netWinsockState& winsock);
    // Closes the listening socket and every connection (and its descriptor)
    // without events.
    ~netDaemonSocket() override;

    // Listening. Setters return an error code (0 = success).
    int SetListening(bool on);
    bool GetListening() const { return listenSocket_ != ws::INVALID_SOCKET; }
    ws::SOCKET GetListenSocket() const { return listenSocket_; }
    int SetLocalPort(uint16_t port);
    uint16_t GetLocalPort() const; // the bound port while listening
    int SetLocalHost(const std::string& text);
    int SetWinsockLoaded(bool load) override;

    // Given to each new connection; live connections keep theirs.
    uint32_t InBufferSize = 2048;
    uint32_t OutBufferSize = 2048;
    uint16_t MaxLineLength = 2048;
    bool Linger = true;
    bool KeepAlive = false;

    // The connection with this ConnectionId, or null when the id is 0,
    // above the highest in use, or its slot is empty.
    netDaemonConnection* Connection(int64_t id) const;
    uint16_t HighestConnectionId() const { return highest_; }
    int32_t PendingReleases() const { return pendingReleases_; }
    const SocketMap& Map() const { return map_; }

    // Connected := value for a connection: 0 closes it (Disconnected follows
    // and the slot is freed at the next socket message); any other value
    // goes to the connection unchanged.
    int SetConnectionConnected(int64_t id, int64_t value);

protected:
    // The events; the defaults deliver nothing.
    virtual int FireConnected(uint16_t id, int code, const std::string& text);
    virtual int FireConnectionRequest(int64_t& accept);
    virtual int FireDataIn(uint16_t id, std::string_view bytes, bool eol);
    virtual int FireDisconnected(uint16_t id, int code, const std::string& text);
    virtual int FireError(int code, const std::string& text);
    virtual int FireReadyToSend(uint16_t id);

    intptr_t WindowMessage(uint32_t msg, uintptr_t w, intptr_t l) override;

private:
    friend class netDaemonConnection;
    class BusyScope;

    // A connection taken from the listening socket (or the failed accept),
    // or none taken yet.
    struct Accepted {
        ws::SOCKET socket = ws::INVALID_SOCKET;
        int error = 0;
        bool taken = false;
    };
    // The accept notification: its connection, then the others waiting.
    void acceptPending();
    // The steps of one accept; the connection is taken from the listening
    // socket at its step unless `next` holds it already. False when the
    // round must end (the server went or stopped listening).
    bool acceptConnection(Accepted& next);
    Accepted takeNext();
    void refuse(Accepted& next);
    // Frees a half-made connection of the accept at once.
    void abandon(int n, ws::SOCKET s);
    // Frees slot n, or, while the connection is busy, unmaps it and counts
    // the release as pending. Returns 1 when freed.
    int release(int n);
    void freeSlot(int n);
    void purge();
    void leaveBusy(netDaemonConnection& c);
    void connectionDisconnected(netDaemonConnection& c, int code, const std::string& text);
    void closeListener();

    // The options the listening socket took, which its accepted sockets
    // have from it: the buffer sizes (-1 when not set) and SO_OOBINLINE.
    struct Inherited {
        int64_t in = -1;
        int64_t out = -1;
        bool oobInline = false;
    };

    ws::SOCKET listenSocket_ = ws::INVALID_SOCKET;
    Inherited inherited_;
    uint16_t localPort_ = 0;
    std::array<std::unique_ptr<netDaemonConnection>, kMaxConnections + 1> slots_; // [0] unused
    uint16_t highest_ = 0;
    SocketMap map_;
    int32_t pendingReleases_ = 0;
    bool purgePosted_ = false;
    int inMessage_ = 0; // socket messages being handled (nested in handlers' waits)
    const netDaemonConnection* dispatching_ = nullptr; // the outermost message's connection
};

} // namespace orv
