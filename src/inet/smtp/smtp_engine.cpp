/*
 * Runs an SMTP client over a netMsg connection. SetProp sends Action and Command through RunAction
 * into runAction, which dispatches to connectAndGreet, disconnect, sendMessage, reset, EXPN/VRFY
 * or a raw command; every other id goes to applyProp. command sends one line, reads replies up to
 * a final one and reports each through OnPITrail. SmtpConnection turns the connection's hooks into
 * engine events. runAction finishes by keeping the error text, closing after an interrupt and
 * clearing the action state before SetError.
 */
#include "inet/smtp/smtp_engine.h"

#include "inet/extra_headers.h"
#include "inet/smtp/smtp_text.h"
#include "platform/application.h"
#include "platform/files/unique_fd.h"

#include <fcntl.h>
#include <new>
#include <optional>
#include <unistd.h>

namespace orv {

namespace {

// Message text goes out in 8192-byte pieces and the file is read in 2048-byte pieces, with a
// transfer event after each piece.
constexpr size_t kTextPiece = 8192;
constexpr size_t kFilePiece = 2048;
// Only the trail copy is cut to 512 bytes; the full command is still sent.
constexpr size_t kTrailLength = 512;
// After QUIT there are at most 100 zero-timeout wait steps, and the loop stops at the first step
// that returns false.
constexpr int kSettlePasses = 100;

// Event codes keep only their low 16 bits; for example, 0x10005 is reported as 5.
EventArg code(int64_t v) { return EventArg{v & 0xFFFF, {}}; }
EventArg text(std::string_view t) { return EventArg{0, t}; }

// Texts given to some properties end at their first zero byte.
std::string upToZero(const std::string& t) { return t.substr(0, t.find('\0')); }

} // namespace

netWinsockState& netSmtpEngine::Winsock()
{
    static netWinsockState state;
    return state;
}

void netSmtpEngine::GlobalInit() { Winsock().GlobalInit(); }

std::unique_ptr<netSmtpEngine> netSmtpEngine::Create(void* owner, EngineCallback callback)
{
    try {
        return std::unique_ptr<netSmtpEngine>(new netSmtpEngine(owner, std::move(callback)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

netSmtpEngine::netSmtpEngine(void* owner, EngineCallback callback)
    : netProtocolEngine(owner, std::move(callback)), connection_(*this)
{
    // The default server port is 25.
    connection_.SetEOL("\r\n");
    connection_.SetEOLAnyOf(true);
    connection_.SetRemotePort(25);
    connection_.SetWinsockLoaded(true);
}

// ---- the connection's hooks ----------------------------------------------

netSmtpEngine::SmtpConnection::SmtpConnection(netSmtpEngine& engine) : netMsg(Winsock()), engine_(engine) {}

int netSmtpEngine::SmtpConnection::OnConnected(int code_, const std::string& text_)
{
    // The base hook runs first, then the event.
    netMsg::OnConnected(code_, text_);
    if (code_ == 0)
        engine_.trail(piStatus, "Connected.");
    else
        engine_.fire(kOnError, {code(kErrSmtpConnection), text("Failed to connect: " + text_)});
    return 0;
}

int netSmtpEngine::SmtpConnection::OnDisconnected(int code_, const std::string& text_)
{
    netMsg::OnDisconnected(code_, text_);
    if (code_ == 0)
        engine_.trail(piStatus, "Disconnected.");
    else
        engine_.fire(kOnError, {code(kErrSmtpConnection), text("Disconnected " + text_)});
    return 0;
}

int netSmtpEngine::SmtpConnection::OnError(int code_, const std::string& text_)
{
    netMsg::OnError(code_, text_);
    // The handler's return value is handed back to netMsg.
    return engine_.fire(kOnError, {code(code_), text(text_)});
}

int netSmtpEngine::SmtpConnection::Progress(int64_t count)
{
    // Progress is reported only while the body is sent and a file read has begun (fileRead_ >= 0).
    // During the message text fileRead_ is -1, and sendBody fires its own counts.
    if (!engine_.body_ || engine_.fileRead_ < 0)
        return 0;
    return engine_.fire(kOnTransfer, {EventArg{engine_.fileRead_ + count, {}}});
}

void netSmtpEngine::trail(TPIDirections direction, std::string_view message)
{
    fire(kOnPITrail, {code(direction), text(message)});
}

// ---- the exchange --------------------------------------------------------

int netSmtpEngine::command(std::string_view cmd, std::string_view arg)
{
    // Clearing first means any error text left afterwards belongs to this exchange.
    netMsg& c = connection_;
    c.ClearError();
    // An empty command, used to read the greeting, is not shown in the trail.
    if (!cmd.empty()) {
        std::string shown(cmd);
        if (!arg.empty())
            shown.append(" ").append(arg);
        if (shown.size() > kTrailLength)
            shown.resize(kTrailLength);
        trail(piCommand, shown);
    }
    if (const int rc = c.SendCommand(cmd, arg, "\r\n"))
        return rc;
    // For example, "250-SIZE" waits for the next line and "250 OK" succeeds. A 1xx line also
    // waits, while "550 no" becomes that line as error text plus kErrSmtpRefused.
    for (;;) {
        const std::string line = c.Reply();
        // When the loop ends, LastReply holds the final line.
        lastReply_ = line;
        trail(piReply, line);
        // A line too short for a code and a separator is a final line.
        const bool coded = line.size() >= 4;
        if (coded && line[3] == '-') {
            if (action_ == smtpExpand)
                fire(kOnExpand, {text(std::string_view(line).substr(4))});
            if (const int rc = c.WaitReply())
                return rc;
            continue;
        }
        if (coded && line[0] == '1') {
            if (const int rc = c.WaitReply())
                return rc;
            continue;
        }
        // A short line such as "2" counts as success, and an empty line counts as a refusal.
        if (!line.empty() && (line[0] == '2' || line[0] == '3')) {
            if (action_ == smtpExpand)
                fire(kOnExpand, {text(line.size() > 4 ? std::string_view(line).substr(4) : std::string_view())});
            return 0;
        }
        c.SetErrorText(line);
        return kErrSmtpRefused;
    }
}

void netSmtpEngine::closeConnection()
{
    netMsg& c = connection_;
    // The close's own steps clear the error text; the action's result keeps it.
    std::optional<std::string> keep;
    // The text is copied into the optional before the close can clear it.
    if (c.LastError())
        keep = c.LastError();
    // A connected socket is shut down normally, while a socket that exists without being connected
    // is aborted.
    if (c.GetConnected())
        c.SetConnected(false);
    else if (c.GetSocket() != ws::INVALID_SOCKET)
        c.Abort();
    if (keep)
        c.SetErrorText(*keep);
}

int netSmtpEngine::connectAndGreet()
{
    netMsg& c = connection_;
    // The greeting is read only on a fresh connection; an open one is greeted again with HELO/EHLO
    // alone.
    if (!c.GetConnected()) {
        trail(piStatus, "Connecting to mail server.");
        if (const int rc = c.Connect())
            return rc;
        // The greeting; a server that refuses us is left at once.
        if (const int rc = command({}, {})) {
            closeConnection();
            return rc;
        }
    }
    if (heloName_.empty()) {
        // Passing 100 of the 101 bytes keeps the last byte zero, so a truncated name is still
        // terminated.
        char name[101] = {};
        if (::gethostname(name, sizeof name - 1) == 0)
            heloName_ = name;
    }
    int rc = 0;
    // An ehloMode_ of 0 sends HELO only. Any other value, including the default -1, tries EHLO
    // first and falls back to HELO.
    if (ehloMode_ == 0) {
        rc = command("HELO", heloName_);
    } else {
        rc = command("EHLO", heloName_);
        if (rc != 0)
            rc = command("HELO", heloName_);
    }
    // An ungreeted connection would refuse every later command.
    if (rc != 0)
        closeConnection();
    return rc;
}

int netSmtpEngine::ensureConnected()
{
    if (connection_.GetConnected())
        return 0;
    // While an implicit connection runs, Action reads Connect; callers set their own action
    // afterwards.
    action_ = smtpConnect;
    return connectAndGreet();
}

int netSmtpEngine::disconnect()
{
    int rc = 0;
    if (connection_.GetConnected()) {
        rc = command("QUIT", {});
        // A failed QUIT still closes the connection, and its code is still returned.
        if (rc != 0)
            trail(piStatus, "Forcing disconnection from mail server.");
        closeConnection();
    }
    return rc;
}

int netSmtpEngine::sendRecipients(const std::string& list, bool strict)
{
    for (const std::string& address : ScanAddressList(list)) {
        const int rc = command("RCPT TO:<" + address + ">", {});
        // A recipient list that is not strict (BCc) reports a refused address as OnError with the
        // server's reply and goes on. Any other failure stops the send.
        if (rc == kErrSmtpRefused && !strict) {
            const std::string reply = lastReply_;
            fire(kOnError, {code(kErrSmtpRefused), text(reply)});
            continue;
        }
        if (rc != 0)
            return rc;
    }
    return 0;
}

int netSmtpEngine::sendMessage(const char* verb)
{
    netMsg& c = connection_;
    // With body_ false, connection progress during commands is not reported.
    body_ = false;
    if (from_.empty()) {
        c.SetErrorText("Please specify a sender (From).");
        return kErrSmtpNoSender;
    }
    if (sendTo_.empty()) {
        c.SetErrorText("Please specify a recipient (To).");
        return kErrSmtpNoRecipient;
    }
    // The file is opened before anything is sent: once the server takes
    // the message, a missing file could no longer be reported cleanly.
    UniqueFd file;
    // UniqueFd closes the file on every return path.
    if (!attachedFile_.empty()) {
        file.reset(::open(attachedFile_.c_str(), O_RDONLY | O_CLOEXEC));
        if (!file) {
            c.SetErrorText("Can't open file for reading.");
            return kErrSmtpCantOpenFile;
        }
    }
    // RSET first discards any envelope left over from an earlier transaction.
    if (const int rc = command("RSET", {}))
        return rc;
    if (const int rc = command(std::string(verb) + " FROM:" + SenderAddress(from_), {}))
        return rc;
    // A refused To or Cc address aborts the send before DATA.
    if (const int rc = sendRecipients(sendTo_, true))
        return rc;
    if (const int rc = sendRecipients(cc_, true))
        return rc;
    if (const int rc = sendRecipients(bcc_, false))
        return rc;
    if (const int rc = command("DATA", {}))
        return rc;
    // The server now reads the message: a failure before the final reply
    // leaves it inside the message, so the connection is closed without the
    // ending "." (the next send connects again).
    const int rc = sendBody(file.get());
    body_ = false;
    // A refused final reply means the server answered and the exchange is still in step, so the
    // connection is kept.
    if (rc != 0 && rc != kErrSmtpRefused)
        closeConnection();
    return rc;
}

int netSmtpEngine::sendBody(int fileFd)
{
    netMsg& c = connection_;
    // To and From are always written; the other headers only when they are not empty, each
    // preceded by CR LF.
    std::string head = "To: " + sendTo_ + "\r\nFrom: " + from_;
    if (!subject_.empty())
        head += "\r\nSubject: " + subject_;
    if (!replyTo_.empty())
        head += "\r\nReply-To: " + replyTo_;
    if (!date_.empty())
        head += "\r\nDate: " + date_;
    if (!cc_.empty())
        head += "\r\nCc: " + cc_;
    head += "\r\n";
    if (const int rc = c.SendData(head))
        return rc;
    if (!extraHeaders_.empty()) {
        // The normalised form is stored back, so ExtraHeaders reads it after a send.
        extraHeaders_ = NormaliseExtraHeaders(extraHeaders_);
        if (const int rc = c.SendData(extraHeaders_))
            return rc;
    }
    // The blank line separates the headers from the body.
    if (const int rc = c.SendData("\r\n"))
        return rc;

    body_ = true;
    fileRead_ = -1;
    if (!messageText_.empty()) {
        fire(kOnStartTransfer, {});
        const std::string stuffed = DotStuff(messageText_);
        // Counts are of stuffed bytes. For example, 20000 bytes go out as 8192, 8192 and 3616,
        // reported as 8192, 16384 and 20000.
        for (size_t at = 0; at < stuffed.size(); at += kTextPiece) {
            const std::string_view piece = std::string_view(stuffed).substr(at, kTextPiece);
            if (const int rc = c.SendData(piece))
                return rc;
            // Unlike in sendFile, the handler's return value is ignored here.
            fire(kOnTransfer, {EventArg{static_cast<int64_t>(at + piece.size()), {}}});
        }
        fire(kOnEndTransfer, {});
    }
    if (fileFd >= 0) {
        fire(kOnStartTransfer, {});
        if (const int rc = sendFile(fileFd))
            return rc;
        fire(kOnEndTransfer, {});
    }
    // The closing CR LF and "." are not counted as transfer. The "." goes through command so its
    // reply is read and checked.
    body_ = false;
    if (const int rc = c.SendData("\r\n"))
        return rc;
    return command(".", {});
}

int netSmtpEngine::sendFile(int fd)
{
    char piece[kFilePiece];
    // previous carries across pieces, so a "." right after a newline at a piece boundary is still
    // doubled; for example, "a\n.b" becomes "a\n..b".
    char previous = '\n'; // a "." at the very start is stuffed too
    fileRead_ = 0;
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0)
            return kErrSmtpReadFile;
        if (n == 0)
            return 0;
        std::string stuffed;
        stuffed.reserve(static_cast<size_t>(n) + 8);
        for (ssize_t i = 0; i < n; ++i) {
            if (piece[i] == '.' && previous == '\n')
                stuffed += '.';
            stuffed += piece[i];
            previous = piece[i];
        }
        if (const int rc = connection_.SendData(stuffed))
            return rc;
        // The count is of file bytes read, not of stuffed bytes sent.
        fileRead_ += n;
        // A nonzero handler return stops the send and becomes the result.
        if (const int rc = fire(kOnTransfer, {EventArg{fileRead_, {}}}))
            return rc;
    }
}

// Only the message fields are cleared. Server, port, HeloName, EhloMode, FoldWidth and LastReply
// are kept.
void netSmtpEngine::reset()
{
    from_.clear();
    sendTo_.clear();
    cc_.clear();
    bcc_.clear();
    replyTo_.clear();
    date_.clear();
    subject_.clear();
    extraHeaders_.clear();
    messageText_.clear();
    attachedFile_.clear();
}

int netSmtpEngine::runAction(int a, const std::string& commandText)
{
    netMsg& c = connection_;
    if (a == smtpIdle) {
        // Only an action that runs is interrupted: an idle request while
        // nothing runs leaves nothing pending for the next action.
        if (action_ != 0)
            c.Interrupt();
        action_ = 0;
        return 0;
    }
    c.BeginAction();
    int rc = 0;
    bool settle = false;
    switch (a) {
    case smtpConnect:
        action_ = smtpConnect;
        rc = connectAndGreet();
        break;
    case smtpDisconnect:
        action_ = smtpDisconnect;
        rc = disconnect();
        settle = true;
        break;
    case smtpSend:
    case smtpSendToTerminalAndEmail:
    case smtpSendToTerminalOrEmail:
    case smtpSendToTerminalOnly: {
        // Index 0 serves smtpSend, and actions 7, 8 and 9 map to 1, 2 and 3.
        static const char* const verbs[] = {"MAIL", "SAML", "SOML", "SEND"};
        rc = ensureConnected();
        if (rc == 0) {
            // action_ is set only after ensureConnected, so Action reads Connect during an
            // implicit connect.
            action_ = static_cast<uint8_t>(a);
            rc = sendMessage(verbs[a == smtpSend ? 0 : a - smtpSendToTerminalAndEmail + 1]);
        }
        break;
    }
    case smtpResetHeaders:
        action_ = smtpResetHeaders;
        reset();
        break;
    case smtpExpand:
    case smtpVerify:
        rc = ensureConnected();
        if (rc == 0) {
            action_ = static_cast<uint8_t>(a);
            rc = command(a == smtpExpand ? "EXPN" : "VRFY", UnfoldAddress(sendTo_));
            if (rc == 0 && a == smtpVerify)
                sendTo_ = lastReply_.size() > 4 ? lastReply_.substr(4) : std::string();
        }
        break;
    // The raw command sets no action of its own.
    case kCommandAction:
        rc = ensureConnected();
        if (rc == 0)
            rc = command(commandText, {});
        break;
    default:
        break;
    }
    // The text is saved now because the settle steps and the close may clear it.
    std::optional<std::string> resultText;
    if (rc != 0 && c.LastError())
        resultText = c.LastError();
    if (settle) {
        WaitScope scope;
        for (int i = 0; i < kSettlePasses; ++i)
            if (!c.WaitStep(c.Window(), 0))
                break;
    }
    // An interrupt overrides whatever code the action produced.
    if (c.ActionInterrupted())
        rc = kErrInterrupted;
    if (rc == kErrInterrupted) {
        // The reply that was awaited may still come and would be taken for
        // the answer to a later command: the connection is not used again.
        closeConnection();
        // An interrupted action reports no server text, and the interrupt flag is reset for the
        // next action.
        resultText.reset();
        c.ClearInterrupt();
    }
    action_ = 0;
    body_ = false;
    c.ClearError();
    if (resultText)
        c.SetErrorText(*resultText);
    return c.SetError(rc);
}

// ---- properties ----------------------------------------------------------

PropValue netSmtpEngine::GetProp(int id, int)
{
    netMsg& c = connection_;
    switch (id) {
    case kAction: return int64_t{action_};
    case kEhloMode: return int64_t{ehloMode_};
    case kAttachedFile: return attachedFile_;
    case kBCc: return bcc_;
    case kCc: return cc_;
    case kDate: return date_;
    case kFrom: return from_;
    case kHeloName: return heloName_;
    case kLastReply: return lastReply_;
    case kLocalHost: return c.GetLocalHost();
    case kMailPort: return int64_t{c.GetRemotePort()};
    case kMailServer: return c.GetRemoteHost();
    case kFoldWidth: return int64_t{foldWidth_};
    case kMessageText: return messageText_;
    case kExtraHeaders: return extraHeaders_;
    case kReplyTo: return replyTo_;
    case kSocketHandle: return int64_t{c.GetSocket()};
    case kSubject: return subject_;
    case kSendTo: return sendTo_;
    case kWinsockInfo: return c.GetWinsockInfo();
    case kWinsockLoaded: return int64_t{c.GetWinsockLoaded()};
    case kWinsockMaxDatagramSize: return int64_t{c.GetWinsockMaxDatagramSize()};
    case kWinsockMaxSockets: return int64_t{c.GetWinsockMaxSockets()};
    case kWinsockPath: return c.GetWinsockPath();
    case kWinsockStatus: return c.GetWinsockStatus();
    // Unknown ids, and the write-only Command, read as 0.
    default: return int64_t{0}; // Command is write-only
    }
}

int netSmtpEngine::applyProp(int id, const PropValue& value)
{
    netMsg& c = connection_;
    // The value is read both as text and as an integer up front, and each case uses the one it
    // needs.
    const std::string t = PropText(value);
    const int64_t n = PropInt(value);
    auto folded = [&](std::string& field) {
        // Folding uses the width current when the value is set; changing FoldWidth later does not
        // refold stored values.
        field = FoldHeader(t, foldWidth_);
        return 0;
    };
    switch (id) {
    case kEhloMode: ehloMode_ = static_cast<int32_t>(n); return 0;
    case kAttachedFile: attachedFile_ = t; return 0;
    case kBCc: return folded(bcc_);
    case kCc: return folded(cc_);
    case kDate: return folded(date_);
    case kFrom: return folded(from_);
    case kHeloName: heloName_ = t; return 0;
    // The port is cast to 16 bits, so 65536 becomes 0.
    case kMailPort: return c.SetRemotePort(static_cast<uint16_t>(n));
    case kMailServer: return c.SetRemoteHost(t);
    case kFoldWidth: foldWidth_ = static_cast<uint16_t>(n); return 0;
    case kMessageText: messageText_ = upToZero(t); return 0;
    case kExtraHeaders: extraHeaders_ = upToZero(t); return 0;
    case kReplyTo: return folded(replyTo_);
    case kSubject: return folded(subject_);
    case kSendTo: return folded(sendTo_);
    case kWinsockLoaded: return c.SetWinsockLoaded(n != 0);
    case kWinsockPath: c.SetWinsockPath(t); return 0;
    default: return -1; // read-only or unknown
    }
}

int netSmtpEngine::SetProp(int id, int, const PropValue& value)
{
    netMsg& c = connection_;
    // Every set starts with no error text.
    c.ClearError();
    if (id != kAction && id != kCommand)
        return c.SetError(applyProp(id, value));
    // Only the low byte of the action is used; for example, 259 becomes 3 (Send).
    const int a = id == kCommand ? kCommandAction : static_cast<int>(PropInt(value) & 0xFF);
    // One guard for the whole action: also after an idle inside it, no
    // other action may start on the same connection.
    if (InAction() && a != smtpIdle) {
        c.SetErrorText("Busy performing current action.");
        return kErrSmtpBusy;
    }
    const std::string commandText = id == kCommand ? PropText(value) : std::string();
    // RunAction may free the engine, so its result is returned without touching any member.
    return RunAction([this, a, commandText] { return runAction(a, commandText); });
}

} // namespace orv
