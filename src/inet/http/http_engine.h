// The engine of the HTTP client component: an HTTP/1.0 client that sends
// one request per action over a connection of its own, reads the response
// until the server closes, and reports the status line, every header and
// every piece of the body as events (optionally writing the body to
// LocalFile). No redirects, chunked decoding, keep-alive or TLS: a response
// is everything the server sends until it closes, delivered as it arrives.
//
// An action runs to completion inside SetProp(kAction), while the wait
// loop dispatches every event of the thread; a handler may set the idle
// action (the running one stops with 301) but no other (143).
#pragma once

#include "inet/http/http_request.h"
#include "inet/protocol_engine.h"
#include "net/net_msg.h"

#include <memory>
#include <optional>

namespace orv {

enum TnethttpActions : int {
    httpIdle = 0,
    httpGet = 1,
    httpPost = 2,
    httpHead = 3,
    httpResetHeaders = 4,
    httpPut = 5,
};

class netHttpEngine : public netProtocolEngine {
public:
    enum PropId : int {
        kAccept = 1,
        kAction = 2,
        kAttachedFile = 3,
        kAuthorization = 4,
        kContentType = 5,
        kFrom = 6,
        kHTTPVersion = 7,
        kIfModifiedSince = 8,
        kLocalHost = 9,
        kLocalFile = 10,
        kExtraHeaders = 11,
        kPassword = 12,
        kPostData = 13,
        kPragma = 14,
        kProxyPort = 15,
        kProxyServer = 16,
        kReferer = 17,
        kSocketHandle = 18,
        kStatusLine = 19,
        kURL = 20,
        kURLPath = 21,
        kURLPort = 22,
        kURLScheme = 23,
        kURLServer = 24,
        kUser = 25,
        kUserAgent = 26,
        kWinsockInfo = 27,
        kWinsockLoaded = 28,
        kWinsockMaxDatagramSize = 29,
        kWinsockMaxSockets = 30,
        kWinsockPath = 31,
        kWinsockStatus = 32,
    };
    enum EventId : int {
        kOnConnected = 1,    // StatusCode, Description
        kOnDisconnected = 2, // StatusCode, Description
        kOnEndTransfer = 3,  // Direction
        kOnError = 4,        // ErrorCode, Description
        kOnHeader = 5,       // Field, Value
        kOnStartTransfer = 6, // Direction
        kOnTransfer = 7,     // Direction, BytesTransferred, Text
    };
    // Direction of the transfer events.
    enum : int { kDirectionOut = 0, kDirectionIn = 1 };

    static constexpr const char* kAgentText = "Orvalen net HTTP";

    // Null when the engine cannot be created.
    static std::unique_ptr<netHttpEngine> Create(void* owner, EngineCallback callback);
    static void GlobalInit();
    static netWinsockState& Winsock();

    PropValue GetProp(int id, int index) override;
    int SetProp(int id, int index, const PropValue& value) override;

    // The most bytes a response may have (status line, headers and body as
    // received; 0, the default, is no limit). Set by the program, not by a
    // property. A request whose response passes it stops reading, closes
    // its connection and ends with 154 "Response too long".
    void SetMaxResponse(uint64_t bytes) { maxResponse_ = bytes; }
    uint64_t GetMaxResponse() const { return maxResponse_; }

    netMsg& Connection() override { return connection_; }
    const netMsg& Connection() const override { return connection_; }

private:
    netHttpEngine(void* owner, EngineCallback callback);

    class HttpConnection : public netMsg {
    public:
        explicit HttpConnection(netHttpEngine& engine);
        int PassReplyLine(std::string_view line, bool eol) { return netMsg::OnDataIn(line, eol); }

    protected:
        int OnConnected(int code, const std::string& text) override;
        int OnDisconnected(int code, const std::string& text) override;
        int OnDataIn(std::string_view bytes, bool eol) override;
        int OnError(int code, const std::string& text) override;
        int Progress(int64_t count) override;

    private:
        netHttpEngine& engine_;
    };

    int applyProp(int id, const PropValue& value);
    int runAction(int action);
    int request(const char* method, bool withBody);
    int sendHead(const char* method);
    int sendBody();
    int sendFile();
    int progressHook(int64_t count);
    int statusCheck(int code);
    void reset();
    void finishRequest();

    int dataIn(std::string_view bytes, bool eol);
    void bodyPiece(std::string_view piece);
    void createLocalFile();
    void localFileFailed(const char* text);

    HttpSettings s_;
    HttpConnection connection_;
    uint8_t action_ = 0;
    int state_ = 0;            // 0 status line expected, 1 headers, 2 body
    int64_t bodyCount_ = 0;
    uint64_t maxResponse_ = 0;
    uint64_t received_ = 0;    // bytes of the response so far
    bool tooLong_ = false;     // the response passed maxResponse_
    bool headRequest_ = false; // a HEAD response has no body to store
    bool sendingFile_ = false;
    int64_t fileSent_ = 0;
    std::optional<std::string> localFileError_; // the first LocalFile failure
    std::optional<std::string> resultText_;     // the text of the action's result
};

} // namespace orv
