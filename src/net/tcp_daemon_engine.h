// The engine of the TCP server: listens on a port, accepts connections into
// numbered slots (ConnectionId 1..995) and reports each connection's traffic
// through the engine callback. Per-connection properties take the
// ConnectionId as their index.
//
// Events run on the thread that owns the engine, from its message loop or
// from any wait that pumps messages. A handler may send, close its own or
// another connection, change properties and pump messages: a connection is
// never freed while one of its handlers runs; its slot is freed at the next
// socket message after it closed.
#pragma once

#include "net/daemon_socket.h"
#include "net/engine.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace orv {

class netTcpDaemonEngine : public netEngine {
public:
    enum PropId : int {
        kAcceptData = 1,       // ConnectionId
        kBytesSent = 2,        // ConnectionId, read-only
        kConnectionSocket = 3, // ConnectionId, read-only
        kConnected = 4,        // ConnectionId; 0 closes
        kDataToSend = 5,       // ConnectionId, write-only
        kEOL = 6,              // ConnectionId
        kInBufferSize = 7,
        kKeepAlive = 8,
        kLinger = 9,
        kListening = 10,
        kLocalAddress = 11, // ConnectionId, read-only
        kLocalHost = 12,
        kLocalPort = 13,
        kMaxLineLength = 14,
        kOutBufferSize = 15,
        kRemoteHost = 16, // ConnectionId, read-only
        kRemotePort = 17, // ConnectionId, read-only
        kListenSocket = 18,
        kWinsockInfo = 19,
        kWinsockLoaded = 20,
        kWinsockMaxDatagramSize = 21,
        kWinsockMaxSockets = 22,
        kWinsockPath = 23,
        kWinsockStatus = 24,
    };
    enum EventId : int {
        kOnConnected = 1,         // ConnectionId, StatusCode, Description
        kOnConnectionRequest = 2, // Accept (in/out through `out`, starts as 1)
        kOnDataIn = 3,            // ConnectionId, Text (NUL-terminated during the call), EOL
        kOnDisconnected = 4,      // ConnectionId, StatusCode, Description
        kOnError = 5,             // ErrorCode, Description
        kOnReadyToSend = 6,       // ConnectionId
    };
    enum : int {
        kErrInvalidConnectionIdMethod = 280,
    };

    // Null when the engine cannot be created.
    static std::unique_ptr<netTcpDaemonEngine> Create(void* owner, EngineCallback callback);
    // With the Winsock state of the caller's choice (tests).
    static std::unique_ptr<netTcpDaemonEngine> Create(void* owner, EngineCallback callback,
                                                      netWinsockState& winsock);
    // Resets the Winsock state of all TCP server engines; only before any
    // engine exists.
    static void GlobalInit();
    static netWinsockState& Winsock();

    // True for the ids whose index is a ConnectionId.
    static bool TakesConnectionId(int id);

    PropValue GetProp(int id, int index) override;
    int SetProp(int id, int index, const PropValue& value) override;
    const char* GetLastError() const override { return daemon_.LastError(); }
    void DoEvents() override { daemon_.DoEvents(10); }
    // 280 "Invalid ConnectionId." when id takes a ConnectionId and index is
    // not one in use; else 0.
    int Method(int id, int64_t index) override;

    netDaemonSocket& Daemon() { return daemon_; }

private:
    netTcpDaemonEngine(void* owner, EngineCallback callback, netWinsockState& winsock);

    int fire(int eventId, std::initializer_list<EventArg> args);
    int applyProp(int id, int index, const PropValue& value);
    int applyConnectionProp(int id, int index, const PropValue& value);

    // The listener whose event forwarders fire the engine's events.
    class Listener : public netDaemonSocket {
    public:
        Listener(netTcpDaemonEngine& engine, netWinsockState& winsock);

    protected:
        int FireConnected(uint16_t id, int code, const std::string& text) override;
        int FireConnectionRequest(int64_t& accept) override;
        int FireDataIn(uint16_t id, std::string_view bytes, bool eol) override;
        int FireDisconnected(uint16_t id, int code, const std::string& text) override;
        int FireError(int code, const std::string& text) override;
        int FireReadyToSend(uint16_t id) override;

    private:
        netTcpDaemonEngine& engine_;
    };

    EngineCallback callback_;
    void* owner_;
    Listener daemon_;
};

} // namespace orv
