// The connection object under every network engine: one TCP stream socket
// driven by notifications posted to the object's hidden target, so that
// connecting, receiving, sending and closing never block. Received bytes
// are split into lines (or passed as chunks) by the line buffer; everything
// is reported through five notifications. The connection can reach its host
// through an HTTP proxy tunnel ("CONNECT host:port").
//
// Every notification may run arbitrary code: a handler may send, close,
// pump messages, change AcceptData, or destroy the object. Nothing here
// keeps buffer offsets or the socket across a notification, and the alive
// token is checked after each one.
#pragma once

#include "net/line_buffer.h"
#include "net/sock_base.h"

#include <span>
#include <string>
#include <string_view>

namespace orv {

// The connection's own error codes.
enum : int {
    kErrRemotePortBusy = 100,
    kErrRemoteHostBusy = 101,
    kErrInvalidAddress = 102,
    kErrAlreadyConnected = 104,
    kErrLocalPortBusy = 106,
    kErrMaxLineBusy = 112,
    kErrPortZero = 116,
    kErrProxyRefused = 118,
};

class netSocket : public netSockBase {
public:
    // A reader that takes received bytes straight into memory of its own,
    // in as few reads as the system allows, instead of data-in
    // notifications of at most the line length: while one is set and the
    // line buffer holds nothing, each read goes to the space it offers
    // (what comes past that space goes to the line buffer and is delivered
    // as usual), and the reader is told how many bytes came there.
    class DirectReader {
    public:
        // Where the next bytes go: up to two pieces, filled in turn; none
        // while it wants no bytes.
        struct Space {
            std::span<char> pieces[2];
        };
        virtual Space ReadSpace() = 0;
        // n bytes came into the space last offered (into its pieces in
        // turn); `spilled`: the read went on past it, and those bytes follow
        // as data-in. Runs where a data-in notification would, and may do
        // what a handler may.
        virtual void BytesRead(size_t n, bool spilled) = 0;

    protected:
        ~DirectReader() = default;
    };

    explicit netSocket(netWinsockState& winsock);
    // A connection whose notifications go to another object's hidden target
    // (a listener's, which routes them back by socket).
    netSocket(netWinsockState& winsock, TargetHandle sharedWindow);
    ~netSocket() override; // closes an open socket without notifications

    // Properties. Setters return an error code (0 = success); every one
    // clears the error text first.
    int SetRemoteHost(const std::string& text);
    std::string GetRemoteHost() const;
    int SetRemotePort(uint16_t port);
    uint16_t GetRemotePort() const { return remotePort_; }
    int SetLocalPort(uint16_t port);
    uint16_t GetLocalPort() const;
    std::string GetLocalHost() override;
    int SetInBufferSize(int32_t n);
    int32_t GetInBufferSize() const { return inBufferSize_; }
    int SetOutBufferSize(int32_t n);
    int32_t GetOutBufferSize() const { return outBufferSize_; }
    int SetKeepAlive(bool on);
    bool GetKeepAlive() const { return keepAlive_; }
    int SetLinger(bool on);
    bool GetLinger() const { return linger_; }
    int SetOobInline(int value);
    int SetMaxLineLength(uint16_t n);
    uint16_t GetMaxLineLength() const { return lines_.Capacity(); }
    int SetEOL(std::string_view eol);
    const std::string& GetEOL() const { return lines_.EOL(); }
    void SetEOLAnyOf(bool on) { lines_.SetAnyOf(on); }
    int SetAcceptData(bool on);
    bool GetAcceptData() const { return acceptData_; }
    int SetConnected(bool on);
    bool GetConnected() const { return connected_; }
    int32_t GetBytesSent() const { return bytesSent_; }
    // The reader (null: none) stays until it is replaced or cleared; its
    // owner clears it before it goes.
    void SetDirectReader(DirectReader* reader) { reader_ = reader; }
    DirectReader* GetDirectReader() const { return reader_; }
    // Giving back the last hold closes an open socket first, without events
    // (the layer's calls fail from then on, so it could not be closed later).
    int SetWinsockLoaded(bool load) override;
    ws::SOCKET GetSocket() const { return socket_; }

    // HTTP proxy tunnel settings (type 3 switches the tunnel on).
    enum : uint8_t { kTunnelNone = 0, kTunnelHttp = 3 };
    void SetTunnelType(uint8_t type) { tunnel_.type = type; }
    uint8_t GetTunnelType() const { return tunnel_.type; }
    int SetFirewallHost(const std::string& text);
    void SetFirewallPort(uint16_t port) { tunnel_.port = port; }
    void SetProxyUser(const std::string& user) { tunnel_.user = user; }
    void SetProxyPassword(const std::string& password) { tunnel_.password = password; }

    // Operations.
    int Send(const char* bytes, int length, int flags = 0);
    int Close(intptr_t code);
    void Abort();
    // mode 0: a read notification; 1: the last delivery before a close this
    // side asked for; 2: the peer has closed.
    int Receive(int mode);

    // Server-side use: the socket belongs to a listener's engine, and
    // closing or aborting the connection leaves the descriptor to it.
    bool ServerOwned = false;
    // Server-side use: an accepted socket becomes this connection's socket,
    // connected at once (the caller selects its notifications);
    // oobInline: it has SO_OOBINLINE on already (from its listening socket).
    void AttachAccepted(ws::SOCKET s, bool oobInline = false);
    // Server-side use: reads what has arrived as a read notification would
    // (what came with a connection just accepted is there before any
    // notification of it).
    void ReadArrived();

protected:
    // Event hooks; the defaults do nothing. Engines override them.
    virtual int OnConnected(int code, const std::string& text);
    virtual int OnDataIn(std::string_view bytes, bool eol);
    virtual int OnDisconnected(int code, const std::string& text);
    virtual int OnError(int code, const std::string& text);
    virtual int OnReadyToSend();

    // The five notifications (the tunnel sees connects and data first).
    int NotifyConnected(int code);
    int NotifyDisconnected(int code);
    int NotifyDataIn(std::string_view bytes, bool eol);
    int NotifyError(int code, const std::string& text);
    int NotifyReadyToSend();

    intptr_t WindowMessage(uint32_t msg, uintptr_t w, intptr_t l) override;

private:
    struct Tunnel {
        uint8_t type = kTunnelNone;
        bool pending = false;      // the proxy's reply is being collected
        bool writeHeld = false;    // a ready-to-send waits for the tunnel
        uint16_t port = 0;
        uint32_t address = 0;
        std::string reply;
        std::string user;
        std::string password;
    };

    void handleConnect(int error);
    void readNotified(); // the receive loop of a read notification, unless it runs already
    int deliverBuffered(); // lines, then the rest as a chunk; -1 when destroyed or replaced
    int closeDeferred();   // the close that waited for the receive loop
    void endReceiveLoop(bool failed);
    int finishClose(intptr_t code); // Close after the last delivery
    int tunnelConnectCompleted(int error);
    int tunnelDataIn(std::string_view bytes, bool eol);

    int32_t inBufferSize_ = 2048;
    int32_t outBufferSize_ = 2048;
    ws::SOCKET socket_ = ws::INVALID_SOCKET;
    uint32_t remoteAddress_ = 0;
    std::string remoteHost_;
    uint16_t remotePort_ = 0;
    uint16_t localPort_ = 0;
    intptr_t deferredCloseCode_ = 0;
    int32_t bytesSent_ = 0;
    Tunnel tunnel_;
    LineBuffer lines_;
    bool connected_ = false;
    bool acceptData_ = true;
    bool inReceive_ = false;
    bool linger_ = true;
    bool keepAlive_ = false;
    bool deferredClose_ = false;
    bool oobInline_ = false; // SO_OOBINLINE as last set on the open socket
    bool readMissed_ = false; // a read notification came while the receive loop ran
    DirectReader* reader_ = nullptr;
    uint32_t serial_ = 0; // counts connections: a handler may start a new one
};

} // namespace orv
