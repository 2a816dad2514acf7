// The engine of the TCP client component: a connection object reached by
// property ids, reporting its five events through the engine callback.
#pragma once

#include "net/engine.h"
#include "net/net_socket.h"

#include <memory>

namespace orv {

class netTcpPortEngine : public netEngine {
public:
    enum PropId : int {
        kAcceptData = 1,
        kBytesSent = 2,
        kConnected = 3,
        kDataToSend = 4,
        kEOL = 5,
        kInBufferSize = 6,
        kKeepAlive = 7,
        kLinger = 8,
        kLocalHost = 9,
        kLocalPort = 10,
        kMaxLineLength = 11,
        kOutBufferSize = 12,
        kRemoteHost = 13,
        kRemotePort = 14,
        kSocket = 15,
        kWinsockInfo = 16,
        kWinsockLoaded = 17,
        kWinsockMaxDatagramSize = 18,
        kWinsockMaxSockets = 19,
        kWinsockPath = 20,
        kWinsockStatus = 21,
    };
    enum EventId : int {
        kOnConnected = 1,
        kOnDataIn = 2,
        kOnDisconnected = 3,
        kOnError = 4,
        kOnReadyToSend = 5,
    };

    // Null when the engine cannot be created.
    static std::unique_ptr<netTcpPortEngine> Create(void* owner, EngineCallback callback);
    // Resets the Winsock state of all TCP client engines; only before any
    // engine exists.
    static void GlobalInit();
    // The Winsock state shared by all TCP client engines.
    static netWinsockState& Winsock();

    PropValue GetProp(int id, int index) override;
    int SetProp(int id, int index, const PropValue& value) override;
    const char* GetLastError() const override { return connection_.LastError(); }
    void DoEvents() override { connection_.DoEvents(10); }
    int Method(int, int64_t) override { return 0; }

    netSocket& Connection() { return connection_; }

private:
    class PortConnection;
    netTcpPortEngine(void* owner, EngineCallback callback);

    int fire(int eventId, std::vector<EventArg> args);
    int applyProp(int id, const PropValue& value);

    // The connection whose event hooks fire the engine's events.
    class PortConnection : public netSocket {
    public:
        explicit PortConnection(netTcpPortEngine& engine);

    protected:
        int OnConnected(int code, const std::string& text) override;
        int OnDataIn(std::string_view bytes, bool eol) override;
        int OnDisconnected(int code, const std::string& text) override;
        int OnError(int code, const std::string& text) override;
        int OnReadyToSend() override;

    private:
        netTcpPortEngine& engine_;
    };

    PortConnection connection_;
    EngineCallback callback_;
    void* owner_;
};

} // namespace orv
