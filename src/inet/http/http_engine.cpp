/*
 * Drives one HTTP request per action: runAction clears the previous result, request sends the head
 * through sendHead, then either the empty line or sendBody and sendFile, and waits until the
 * connection closes. Incoming data reaches dataIn through HttpConnection::OnDataIn, where state_
 * moves from status line (0) to headers (1) to body (2), firing header and transfer events and
 * writing the body to LocalFile when one is set. received_ and maxResponse_ cut a response off,
 * localFileError_ keeps the first local-file failure, and resultText_ carries the text given to
 * SetError at the end. SetProp starts actions, refusing a second one while one runs, and hands
 * every other property to applyProp.
 */
#include "inet/http/http_engine.h"

#include "platform/application.h"
#include "platform/files/unique_fd.h"
#include "platform/text/latin1_case.h"

#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

// Size of the stack buffer sendFile reads into; each read of up to this many bytes is sent as one
// SendData call and followed by a progress event.
constexpr size_t kUploadPiece = 2048;
// Upper bound on the WaitStep calls runAction makes after a request, so pending events are handled
// without any chance of looping forever.
constexpr int kSettlePasses = 100;

// Opens an existing file for reading; -1 when it cannot.
int openForReading(const std::string& name) { return ::open(name.c_str(), O_RDONLY | O_CLOEXEC); }

// Only the low 16 bits survive: 70000 (0x11170) is reported as 4464 (0x1170).
EventArg code(int64_t v) { return EventArg{v & 0xFFFF, {}}; }
EventArg text(std::string_view t) { return EventArg{0, t}; }

} // namespace

// A function-local static: one state shared by every engine, created on the first call.
netWinsockState& netHttpEngine::Winsock()
{
    static netWinsockState state;
    return state;
}

void netHttpEngine::GlobalInit() { Winsock().GlobalInit(); }

// Returns null instead of throwing when allocation fails; exceptions other than bad_alloc still
// propagate.
std::unique_ptr<netHttpEngine> netHttpEngine::Create(void* owner, EngineCallback callback)
{
    try {
        return std::unique_ptr<netHttpEngine>(new netHttpEngine(owner, std::move(callback)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// SetHttpUrl with an empty URL puts scheme and port back to their defaults and gives the path "/".
netHttpEngine::netHttpEngine(void* owner, EngineCallback callback)
    : netProtocolEngine(owner, std::move(callback)), connection_(*this)
{
    s_.UserAgent = kAgentText;
    SetHttpUrl(s_, {});
    connection_.SetWinsockLoaded(true);
}

// ---- the connection's hooks ----------------------------------------------

netHttpEngine::HttpConnection::HttpConnection(netHttpEngine& engine) : netMsg(Winsock()), engine_(engine) {}

// The base class handles the connect first; the event's return value becomes the hook's.
int netHttpEngine::HttpConnection::OnConnected(int code_, const std::string& text_)
{
    netMsg::OnConnected(code_, text_);
    return engine_.fire(kOnConnected, {code(code_), text(text_)});
}

int netHttpEngine::HttpConnection::OnDisconnected(int code_, const std::string& text_)
{
    // Read after the end-of-transfer event: when the token reports false, the local file, the base
    // handling and the disconnect event are all skipped.
    auto alive = AliveToken();
    engine_.fire(kOnEndTransfer, {code(kDirectionIn)});
    if (!*alive)
        return 0;
    CloseLocalFile();
    netMsg::OnDisconnected(code_, text_);
    return engine_.fire(kOnDisconnected, {code(code_), text(text_)});
}

int netHttpEngine::HttpConnection::OnDataIn(std::string_view bytes, bool eol) { return engine_.dataIn(bytes, eol); }

int netHttpEngine::HttpConnection::OnError(int code_, const std::string& text_)
{
    netMsg::OnError(code_, text_);
    return engine_.fire(kOnError, {code(code_), text(text_)});
}

int netHttpEngine::HttpConnection::Progress(int64_t count)
{
    // Reports only while sendFile runs: count is added to fileSent_, which holds the bytes of
    // finished pieces, so with 2048 sent and count 500 the event shows 2548.
    return engine_.sendingFile_ ? engine_.progressHook(engine_.fileSent_ + count) : 0;
}

// ---- receiving -----------------------------------------------------------

int netHttpEngine::dataIn(std::string_view bytes, bool eol)
{
    // Once the limit has been passed, later deliveries are dropped until sendHead clears tooLong_.
    if (tooLong_)
        return 0;
    // A head line came with its "\n"; without an end of line (the body)
    // every delivery is a line of its own and nothing was taken off.
    received_ += bytes.size() + (eol && !connection_.GetEOL().empty() ? 1 : 0);
    // With maxResponse_ 1000 a count of 1000 still passes and 1001 trips the limit.
    if (maxResponse_ != 0 && received_ > maxResponse_) {
        // Nothing past the limit is read or reported: the connection goes.
        tooLong_ = true;
        connection_.SetAcceptData(false);
        connection_.SetConnected(false);
        return 0;
    }
    // Taken before any event fires, so case 0 can tell afterwards whether the connection may still
    // be touched.
    auto alive = connection_.AliveToken();
    // Strips one trailing CR, and only from deliveries that came with an end of line.
    auto withoutCr = [eol](std::string_view line) {
        if (eol && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    };
    switch (state_) {
    case 0:
        // Each new response restarts the body count and the status line.
        bodyCount_ = 0;
        s_.StatusLine.clear();
        connection_.SetHold(false); // headers and body flow freely
        // Only the first byte is tested: any first line starting with 'H' is taken as the status
        // line.
        if (!bytes.empty() && bytes[0] == 'H') {
            state_ = 1;
            const std::string_view line = withoutCr(bytes);
            s_.StatusLine = std::string(line);
            return connection_.PassReplyLine(line, eol);
        } else {
            // No status line: everything is body, this line first.
            connection_.ClearReply();
            state_ = 2;
            createLocalFile();
            // The line end taken off by the splitting is put back as "\n", so "abc\r" delivered
            // with eol is written as "abc\r\n".
            std::string piece(bytes);
            if (eol)
                piece += '\n';
            bodyPiece(piece);
            // An empty EOL stops line splitting, so later data comes as body pieces; skipped when
            // the token turned false during bodyPiece.
            if (*alive)
                connection_.SetEOL({});
        }
        return 0;
    case 1: {
        const std::string_view line = withoutCr(bytes);
        // A non-empty line is one header; the empty line after the headers switches to the body.
        if (!line.empty()) {
            const auto [field, value] = SplitHeaderLine(line);
            fire(kOnHeader, {text(field), text(value)});
            return 0;
        }
        state_ = 2;
        connection_.SetEOL({});
        // A HEAD response has no body, so no LocalFile is created for it.
        if (!headRequest_)
            createLocalFile();
        fire(kOnStartTransfer, {code(kDirectionIn)});
        return 0;
    }
    default:
        bodyPiece(bytes);
        return 0;
    }
}

void netHttpEngine::createLocalFile()
{
    // No LocalFile set, or an earlier failure in this action: nothing is created.
    if (connection_.LocalFile.empty() || localFileError_)
        return;
    if (!connection_.CreateLocalFile())
        localFileFailed("Can't open local file for writing.");
}

void netHttpEngine::localFileFailed(const char* message)
{
    // After the first failure nothing more is written; every piece is
    // still reported, and the action ends with 7.
    connection_.CloseLocalFile();
    // Setting this also stops createLocalFile from trying again in the same action; runAction
    // later turns it into the result.
    localFileError_ = message;
    fire(kOnError, {code(kErrHttpLocalFile), text(message)});
}

void netHttpEngine::bodyPiece(std::string_view piece)
{
    // Counted before writing, so a failed write still advances the count the transfer event
    // reports.
    bodyCount_ += static_cast<int64_t>(piece.size());
    auto alive = connection_.AliveToken();
    // Writes only while the file is open; after localFileFailed closes it, pieces are reported but
    // not written.
    if (connection_.LocalFileOpen() && !connection_.WriteLocalFile(piece)) {
        localFileFailed("Error writing to LocalFile");
        if (!*alive)
            return;
    }
    // The count is built as an EventArg directly, not through code(), which would keep only its
    // low 16 bits.
    fire(kOnTransfer, {code(kDirectionIn), EventArg{bodyCount_, {}}, text(piece)});
}

// ---- sending -------------------------------------------------------------

int netHttpEngine::sendHead(const char* method)
{
    netMsg& c = connection_;
    // The receive state is reset before anything can fail, so even an early return leaves dataIn
    // ready for a new response.
    state_ = 0;
    bodyCount_ = 0;
    received_ = 0;
    tooLong_ = false;
    // Incoming data is split at "\n" for the status line and headers; dataIn turns the splitting
    // off once the body starts.
    c.SetEOL("\n");
    c.SetEOLAnyOf(true);
    if (s_.URLServer.empty()) {
        resultText_ = "No server specified in URL";
        return kErrHttpNoServer;
    }
    if (c.GetSocket() != ws::INVALID_SOCKET)
        c.Abort(); // every request has a connection of its own
    std::string host = s_.URLServer;
    uint16_t port = s_.URLPort;
    // Through a proxy the connection goes to ProxyServer:ProxyPort and the scheme is not checked;
    // BuildRequestHead then writes an absolute target.
    if (!s_.ProxyServer.empty()) {
        host = s_.ProxyServer;
        port = s_.ProxyPort;
    } else {
        // Without a proxy only the default scheme or "http" is accepted, compared without regard
        // to case.
        if (!Latin1EqualsIgnoreCase(s_.URLScheme, s_.DefaultScheme) && !Latin1EqualsIgnoreCase(s_.URLScheme, "http")) {
            resultText_ = "Specified URLScheme is invalid.";
            return kErrHttpBadScheme;
        }
    }
    if (const int rc = c.SetRemoteHost(host)) {
        // LastError may be null; the result text is then empty rather than absent.
        resultText_ = c.LastError() ? c.LastError() : "";
        return rc;
    }
    if (const int rc = c.SetRemotePort(port))
        return rc;
    if (const int rc = c.Connect()) {
        if (c.LastError() && rc != kErrInterrupted)
            resultText_ = c.LastError(); // "RemotePort can't be zero. ..."
        return rc;
    }
    // The head ends with the CR LF of its last header line; request or sendBody sends the rest,
    // including the empty line.
    return c.SendData(BuildRequestHead(s_, method));
}

int netHttpEngine::request(const char* method, bool withBody)
{
    netMsg& c = connection_;
    // Remembered so that dataIn creates no LocalFile for the response.
    headRequest_ = std::string_view(method) == "HEAD";
    int rc = sendHead(method);
    if (rc == 0)
        rc = withBody ? sendBody() : c.SendData("\r\n");
    if (rc != 0)
        return rc;
    c.SetAcceptData(true);
    // Waits until the server closes, then the status line decides: a status not starting with '2'
    // turns a zero code into 151 with the status text.
    return statusCheck(c.WaitDisconnect());
}

int netHttpEngine::sendBody()
{
    netMsg& c = connection_;
    // Content-Length is PostData plus the attached file's size as fstat reports it: 10 bytes of
    // PostData and a 2048-byte file give 2058.
    uint64_t length = s_.PostData.size();
    if (!s_.ContentType.empty()) {
        if (const int rc = c.SendData("Content-Type: " + s_.ContentType + "\r\n"))
            return rc;
    }
    if (!s_.AttachedFile.empty()) {
        const UniqueFd fd(openForReading(s_.AttachedFile));
        struct stat st {};
        // Only an openable regular file is accepted; this descriptor closes at the end of the
        // block and sendFile opens the file again.
        if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
            resultText_ = "Can't open attached file for reading.";
            return kErrHttpCantOpenFile;
        }
        length += static_cast<uint64_t>(st.st_size);
    }
    c.SetAcceptData(true);
    if (const int rc = c.SendData("Content-Length: " + std::to_string(length) + "\r\n\r\n"))
        return rc;
    // Nothing to upload: no transfer events fire.
    if (s_.PostData.empty() && s_.AttachedFile.empty())
        return 0;

    auto alive = c.AliveToken();
    fire(kOnStartTransfer, {code(kDirectionOut)});
    if (!s_.PostData.empty()) {
        if (const int rc = c.SendData(s_.PostData))
            return rc;
    }
    if (!s_.AttachedFile.empty()) {
        if (const int rc = sendFile())
            return rc;
    }
    // Reached only when every send succeeded; a failure returns without the end-of-transfer event.
    fire(kOnEndTransfer, {code(kDirectionOut)});
    return 0;
}

int netHttpEngine::sendFile()
{
    const UniqueFd fd(openForReading(s_.AttachedFile));
    if (!fd) {
        resultText_ = "Can't open file for reading.";
        return kErrHttpCantOpenFile;
    }
    sendingFile_ = true;
    fileSent_ = 0;
    int rc = 0;
    char piece[kUploadPiece];
    for (;;) {
        // Reads until end of file (0) or an error; a failed read ends with kErrHttpReadFile, a
        // failed send or a non-zero progress result with that code.
        const ssize_t n = ::read(fd.get(), piece, sizeof piece);
        if (n < 0) {
            rc = kErrHttpReadFile;
            break;
        }
        if (n == 0)
            break;
        rc = connection_.SendData(std::string_view(piece, static_cast<size_t>(n)));
        if (rc != 0)
            break;
        fileSent_ += n;
        // Each piece fires a transfer event and checks the status line, so a bad status already
        // received stops the upload.
        rc = progressHook(fileSent_);
        if (rc != 0)
            break;
    }
    // Cleared on every way out of the loop, so Progress stops reporting file counts.
    sendingFile_ = false;
    return rc;
}

int netHttpEngine::progressHook(int64_t count)
{
    fire(kOnTransfer, {code(kDirectionOut), EventArg{count, {}}, text({})});
    // With code 0 this is non-zero only when a status line already received does not start with
    // '2'.
    return statusCheck(0);
}

int netHttpEngine::statusCheck(int rc)
{
    std::string statusText;
    const int result = HttpStatusCheck(rc, s_.StatusLine, statusText);
    // The text is kept only when the check made the 151 itself, not when the code came in as 151.
    if (result == kErrHttpStatus && rc != kErrHttpStatus)
        resultText_ = statusText;
    return result;
}

// ---- actions -------------------------------------------------------------

void netHttpEngine::reset()
{
    // Clears the request fields but keeps HTTPVersion, UserAgent and the proxy settings; scheme
    // and port go back to the defaults, while URLPath is left empty, not "/".
    s_.URL.clear();
    s_.URLServer.clear();
    s_.URLPath.clear();
    s_.PostData.clear();
    s_.ContentType.clear();
    s_.User.clear();
    s_.Password.clear();
    s_.Authorization.clear();
    s_.Accept.clear();
    s_.From.clear();
    s_.IfModifiedSince.clear();
    s_.Referer.clear();
    s_.Pragma.clear();
    s_.ExtraHeaders.clear();
    s_.StatusLine.clear();
    s_.AttachedFile.clear();
    connection_.LocalFile.clear();
    s_.URLScheme = s_.DefaultScheme;
    s_.URLPort = s_.DefaultPort;
}

void netHttpEngine::finishRequest()
{
    // A request that ended without the server's close (a time-out, a failed
    // send) must not leave its connection for the next request.
    if (connection_.GetConnected())
        connection_.SetConnected(false);
    else if (connection_.GetSocket() != ws::INVALID_SOCKET)
        connection_.Abort();
}

int netHttpEngine::runAction(int a)
{
    netMsg& c = connection_;
    if (a == httpIdle) {
        // Only an action that runs is interrupted: an idle request while
        // nothing runs leaves nothing pending for the next action.
        if (action_ != 0)
            c.Interrupt();
        action_ = 0;
        c.SetConnected(false);
        return 0;
    }
    // The previous action's status line, result text and local-file failure are cleared before the
    // new one runs.
    c.BeginAction();
    c.ClearError();
    s_.StatusLine.clear();
    resultText_.reset();
    localFileError_.reset();
    // Non-zero while the action runs; GetProp(kAction) reports it, and it returns to 0 at the end.
    action_ = static_cast<uint8_t>(a);

    int rc = 0;
    switch (a) {
    case httpGet: rc = request("GET", false); break;
    case httpHead: rc = request("HEAD", false); break;
    case httpPost: rc = request("POST", true); break;
    case httpPut: rc = request("PUT", true); break;
    // A reset sends nothing, so finishRequest and the result changes below are skipped for it.
    case httpResetHeaders: reset(); break;
    default: break;
    }
    if (a != httpResetHeaders) {
        finishRequest();
        // A response past the limit becomes 154 even over a status result, unless the action was
        // interrupted.
        if (tooLong_ && rc != kErrInterrupted) {
            rc = kErrHttpTooLong;
            resultText_ = "Response too long";
        }
        // The first LocalFile failure is the result of an otherwise good
        // request (a bad status still wins).
        if (rc == 0 && localFileError_) {
            rc = kErrHttpLocalFile;
            resultText_ = *localFileError_;
        }
    }
    {
        // Handles up to kSettlePasses pending events, stopping at the first step that returns
        // false.
        WaitScope scope;
        for (int i = 0; i < kSettlePasses; ++i)
            if (!c.WaitStep(c.Window(), 0))
                break;
    }
    // An interrupt recorded during the action wins over every other result and carries no text.
    if (c.ActionInterrupted()) {
        rc = kErrInterrupted;
        resultText_.reset();
        c.ClearInterrupt();
    }
    action_ = 0;
    c.ClearError();
    // Text is set only for a failing result; the code is returned through SetError.
    if (resultText_ && rc != 0)
        c.SetErrorText(*resultText_);
    return c.SetError(rc);
}

// ---- properties ----------------------------------------------------------

PropValue netHttpEngine::GetProp(int id, int)
{
    // Unknown ids read as 0; the index argument is ignored.
    netMsg& c = connection_;
    switch (id) {
    case kAccept: return s_.Accept;
    case kAction: return int64_t{action_};
    case kAttachedFile: return s_.AttachedFile;
    case kAuthorization: return s_.Authorization;
    case kContentType: return s_.ContentType;
    case kFrom: return s_.From;
    case kHTTPVersion: return s_.HTTPVersion;
    case kIfModifiedSince: return s_.IfModifiedSince;
    case kLocalHost: return c.GetLocalHost();
    case kLocalFile: return c.LocalFile;
    case kExtraHeaders: return s_.ExtraHeaders;
    case kPassword: return s_.Password;
    case kPostData: return s_.PostData;
    case kPragma: return s_.Pragma;
    case kProxyPort: return int64_t{s_.ProxyPort};
    case kProxyServer: return s_.ProxyServer;
    case kReferer: return s_.Referer;
    case kSocketHandle: return int64_t{c.GetSocket()};
    case kStatusLine: return s_.StatusLine;
    case kURL: return s_.URL;
    case kURLPath: return s_.URLPath;
    case kURLPort: return int64_t{s_.URLPort};
    case kURLScheme: return s_.URLScheme;
    case kURLServer: return s_.URLServer;
    case kUser: return s_.User;
    case kUserAgent: return s_.UserAgent;
    case kWinsockInfo: return c.GetWinsockInfo();
    case kWinsockLoaded: return int64_t{c.GetWinsockLoaded()};
    case kWinsockMaxDatagramSize: return int64_t{c.GetWinsockMaxDatagramSize()};
    case kWinsockMaxSockets: return int64_t{c.GetWinsockMaxSockets()};
    case kWinsockPath: return c.GetWinsockPath();
    case kWinsockStatus: return c.GetWinsockStatus();
    default: return int64_t{0};
    }
}

int netHttpEngine::applyProp(int id, const PropValue& value)
{
    netMsg& c = connection_;
    // Both readings are taken up front; each case uses the one it needs.
    const std::string t = PropText(value);
    const int64_t n = PropInt(value);
    switch (id) {
    case kAccept: s_.Accept = t; return 0;
    case kAttachedFile: s_.AttachedFile = t; return 0;
    case kAuthorization: s_.Authorization = t; return 0;
    case kContentType: s_.ContentType = t; return 0;
    case kFrom: s_.From = t; return 0;
    case kHTTPVersion: s_.HTTPVersion = t; return 0;
    case kIfModifiedSince: s_.IfModifiedSince = t; return 0;
    case kLocalFile: c.LocalFile = t; return 0;
    case kExtraHeaders: s_.ExtraHeaders = t; return 0;
    case kPassword:
        s_.Password = t;
        // Changing User or Password rebuilds Authorization at once, replacing any value set by
        // hand.
        UpdateAuthorization(s_);
        return 0;
    case kPostData: s_.PostData = t; return 0;
    case kPragma: s_.Pragma = t; return 0;
    // Cut to 16 bits: 65616 becomes 80.
    case kProxyPort: s_.ProxyPort = static_cast<uint16_t>(n); return 0;
    case kProxyServer: s_.ProxyServer = t; return 0;
    case kReferer: s_.Referer = t; return 0;
    // Re-parses the URL, overwriting scheme, port and path and, when the URL names them, server
    // and credentials.
    case kURL: SetHttpUrl(s_, t); return 0;
    case kURLPath: s_.URLPath = t; return 0;
    case kURLPort: s_.URLPort = static_cast<uint16_t>(n); return 0;
    case kURLScheme: s_.URLScheme = t; return 0;
    case kURLServer: s_.URLServer = t; return 0;
    case kUser:
        s_.User = t;
        UpdateAuthorization(s_);
        return 0;
    case kUserAgent: s_.UserAgent = t; return 0;
    case kWinsockLoaded: return c.SetWinsockLoaded(n != 0);
    case kWinsockPath: c.SetWinsockPath(t); return 0;
    default: return -1; // read-only or unknown
    }
}

int netHttpEngine::SetProp(int id, int, const PropValue& value)
{
    netMsg& c = connection_;
    if (id != kAction) {
        c.ClearError();
        return c.SetError(applyProp(id, value));
    }
    // Only the low byte names the action: 257 runs httpGet.
    const int a = static_cast<int>(PropInt(value) & 0xFF);
    // One guard for the whole action: also after an idle inside it, no
    // other action may start on the same connection.
    if (InAction() && a != httpIdle) {
        c.SetErrorText("Busy performing current action.");
        return kErrHttpBusy;
    }
    return RunAction([this, a] { return runAction(a); });
}

} // namespace orv
