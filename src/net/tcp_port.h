// TnetTcpPort: the TCP client component. It connects, sends bytes and
// delivers received bytes as lines or chunks, and reports the connection's
// life through five events. Every operation is a property: setting
// Connected true starts a connection (the result arrives as OnConnected),
// false closes it (OnDisconnected(0, "OK") at once); assigning DataToSend
// sends bytes. A failing setter throws EnetTcpPort ("code: text").
//
// Events run on the thread that owns the component, from its message loop or
// from any wait that pumps messages. A handler may close the connection,
// send, pump messages, or destroy the component itself.
#pragma once

#include "net/enet_base.h"
#include "net/tcp_port_engine.h"
#include "net/tnet_core.h"

#include <functional>
#include <string>

namespace orv {

class EnetTcpPort : public EnetBase {
public:
    using EnetBase::EnetBase;
};

class TnetTcpPort : public TnetCore {
public:
    TnetTcpPort(); // throws EnetTcpPort(-1, ...) when the engine cannot be created
    ~TnetTcpPort() override;

    // Events, in the order of their ids. Texts and data are byte strings
    // (data may hold zero bytes). Codes are 16-bit unsigned values.
    using TConnectedEvent = std::function<void(TnetTcpPort* Sender, int StatusCode, const std::string& Description)>;
    using TDataInEvent = std::function<void(TnetTcpPort* Sender, const std::string& Text, bool EOL)>;
    using TDisconnectedEvent = std::function<void(TnetTcpPort* Sender, int StatusCode, const std::string& Description)>;
    using TErrorEvent = std::function<void(TnetTcpPort* Sender, int ErrorCode, const std::string& Description)>;
    using TReadyToSendEvent = std::function<void(TnetTcpPort* Sender)>;

    TConnectedEvent OnConnected;       // 0 and "OK", or the error and "[code] text"
    TDataInEvent OnDataIn;             // a line (EOL true) or a chunk (EOL false)
    TDisconnectedEvent OnDisconnected; // 0 and "OK", or the close error
    TErrorEvent OnError;               // a receive failed ("Winsock error in recv()")
    TReadyToSendEvent OnReadyToSend;   // after the connect, and after a send that would block

    // Published properties.
    std::string EOL() const;
    void SetEOL(const std::string& eol); // empty: every read is one delivery
    int InBufferSize() const;
    void SetInBufferSize(int n);
    bool KeepAlive() const;
    void SetKeepAlive(bool on);
    bool Linger() const;
    void SetLinger(bool on); // true: graceful close; false: reset
    std::string LocalHost() const; // local address while connected, else the host name
    void SetLocalHost(const std::string& v) { SetReadOnly(v); }
    int LocalPort() const;
    void SetLocalPort(int port); // low 16 bits
    int MaxLineLength() const;
    void SetMaxLineLength(int n); // low 16 bits; 0 is refused
    int OutBufferSize() const;
    void SetOutBufferSize(int n);
    std::string RemoteHost() const; // the dotted address
    void SetRemoteHost(const std::string& host);
    int RemotePort() const;
    void SetRemotePort(int port); // low 16 bits
    std::string WinsockInfo() const;
    void SetWinsockInfo(const std::string& v) { SetReadOnly(v); }
    bool WinsockLoaded() const;
    void SetWinsockLoaded(bool on);
    std::string WinsockStatus() const;
    void SetWinsockStatus(const std::string& v) { SetReadOnly(v); }

    // Public members.
    int BytesSent() const; // bytes taken by the last send
    bool Connected() const;
    void SetConnected(bool on);
    void SetDataToSend(const std::string& bytes); // 10035 when only BytesSent went
    void DoEvents(); // one wait step of at most 10 ms

    // Received bytes go straight into the reader's memory rather than to
    // OnDataIn while it offers room (see netSocket::DirectReader); null
    // clears it. Its owner clears it before it goes.
    using DirectReader = netSocket::DirectReader;
    void SetDirectReader(DirectReader* reader);
    DirectReader* GetDirectReader() const;

protected:
    [[noreturn]] void ThrowException(int code, const std::string& text) const override;

private:
    static int EventCallback(void* owner, int eventId, const std::vector<EventArg>& args);
};

} // namespace orv
