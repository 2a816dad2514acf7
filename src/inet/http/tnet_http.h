// TnetHTTP: the web client component. Set URL, then Action := httpGet: the
// request runs inside the setter (every event of the thread keeps running
// meanwhile), the status line, headers and body arrive as events, and the
// setter returns once the server has closed the connection, or throws
// EnetHTTP ("151: 404 Not Found", "10061: [10061] Connection refused").
//
// Handlers may set Action := httpIdle (the running request stops with
// "301: Interrupted.") or destroy the component (the request stops and
// nothing more is reported); any other action from a handler gives 143.
#pragma once

#include "inet/http/http_engine.h"
#include "net/enet_base.h"
#include "net/tnet_core.h"

#include <functional>
#include <memory>
#include <string>

namespace orv {

class EnetHTTP : public EnetBase {
public:
    using EnetBase::EnetBase;
};

class TnetHTTP : public TnetCore {
public:
    TnetHTTP(); // throws EnetHTTP(-1, ...) when the engine cannot be created
    ~TnetHTTP() override;

    // Events, in the order of their ids. Direction: 0 the request body
    // going out, 1 the response coming in. Text may hold zero bytes.
    using TStatusEvent = std::function<void(TnetHTTP* Sender, int StatusCode, const std::string& Description)>;
    using TDirectionEvent = std::function<void(TnetHTTP* Sender, int Direction)>;
    using TErrorEvent = std::function<void(TnetHTTP* Sender, int ErrorCode, const std::string& Description)>;
    using THeaderEvent = std::function<void(TnetHTTP* Sender, const std::string& Field, const std::string& Value)>;
    using TTransferEvent =
        std::function<void(TnetHTTP* Sender, int Direction, int BytesTransferred, const std::string& Text)>;

    TStatusEvent OnConnected;
    TStatusEvent OnDisconnected;
    TDirectionEvent OnEndTransfer;
    TErrorEvent OnError;
    THeaderEvent OnHeader;
    TDirectionEvent OnStartTransfer;
    TTransferEvent OnTransfer;

    // Published properties.
    std::string Accept() const;
    void SetAccept(const std::string& v);
    TnethttpActions Action() const; // the action now running, httpIdle when none
    void SetAction(TnethttpActions a);
    std::string LocalHost() const;
    void SetLocalHost(const std::string& v) { SetReadOnly(v); }
    std::string LocalFile() const;
    void SetLocalFile(const std::string& v); // receives the body when set
    std::string Password() const;
    void SetPassword(const std::string& v);
    int ProxyPort() const;
    void SetProxyPort(int port); // low 16 bits
    std::string ProxyServer() const;
    void SetProxyServer(const std::string& v); // empty: direct
    std::string URL() const;
    void SetURL(const std::string& v);
    std::string User() const;
    void SetUser(const std::string& v);
    std::string UserAgent() const;
    void SetUserAgent(const std::string& v);
    std::string WinsockInfo() const;
    void SetWinsockInfo(const std::string& v) { SetReadOnly(v); }
    bool WinsockLoaded() const;
    void SetWinsockLoaded(bool on);
    std::string WinsockStatus() const;
    void SetWinsockStatus(const std::string& v) { SetReadOnly(v); }

    // The time-out of every wait of a request in milliseconds (0, the
    // default, waits without end); a request that runs out stops with 301.
    void SetTimeout(uint32_t ms);
    uint32_t Timeout() const;
    // The most bytes a response may have, head and body as received (0,
    // the default, is no limit); a request whose response passes it stops
    // reading, closes its connection and fails with "154: Response too long".
    void SetMaxResponse(uint64_t bytes);
    uint64_t MaxResponse() const;

protected:
    [[noreturn]] void ThrowException(int code, const std::string& text) const override;

private:
    static int EventCallback(void* owner, int eventId, const std::vector<EventArg>& args);
    netHttpEngine& engine() const { return static_cast<netHttpEngine&>(*engine_); }

    std::string extraHeaders_; // mirrors the engine's ExtraHeaders around each action
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace orv
