#include "inet/ftp/ftp_protocol.h"

#include "inet/ftp/ftp_data_address.h"
#include "platform/application.h"
#include "platform/clock.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

constexpr uint32_t kStepMs = 10;
// Passes that deliver what is pending once a transfer's data connection is down.
constexpr int kDrainPasses = 100;
// How long a transfer the server has ended waits for the server's data
// connection to be accepted (it is already queued at the listener).
constexpr uint32_t kAcceptGraceMs = 30000;

bool isUploadCommand(std::string_view command) { return command == "STOR" || command == "APPE" || command == "STOU"; }

// A file the upload can read: an existing regular file.
bool canOpenForReading(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return ok;
}

// Sets a flag for a scope and puts the old value back.
class FlagScope {
public:
    FlagScope(bool& flag, bool value) : flag_(flag), old_(flag) { flag_ = value; }
    ~FlagScope() { flag_ = old_; }

private:
    bool& flag_;
    bool old_;
};

} // namespace

netFTPProtocol::netFTPProtocol(netWinsockState& winsock, netFTPEvents& events)
    : netMsg(winsock), events_(events), data_(winsock, *this)
{
    SetEOL("\r\n");
    SetEOLAnyOf(true);
    SetRemotePort(21);
}

netFTPProtocol::~netFTPProtocol()
{
    Interrupt();
    data_.CloseLocalFile();
    data_.CloseListener();
    data_.Abort();
    Abort();
}

// ---- notifications ------------------------------------------------------------

intptr_t netFTPProtocol::WindowMessage(uint32_t msg, uintptr_t w, intptr_t l)
{
    if (msg != kSocketMessage)
        return netMsg::WindowMessage(msg, w, l);
    // The control socket's notifications are the connection's own; every
    // other one is the data side's (its socket or its listener).
    if (GetSocket() != ws::INVALID_SOCKET && static_cast<ws::SOCKET>(w) == GetSocket())
        return netMsg::WindowMessage(msg, w, l);
    return data_.HandleMessage(msg, w, l);
}

void netFTPProtocol::forgetReplies()
{
    unread_.clear();
    repliesOwed_ = 0;
    repliesRead_ = 0;
    multiLineOpen_ = false;
    multiLineCode_.clear();
    replyBytes_ = 0;
    replyTooLong_ = false;
}

int netFTPProtocol::endTooLongReply()
{
    // A server that never ends its reply is not answering: nothing more of
    // it is read, and the session ends.
    SetAcceptData(false);
    if (GetSocket() != ws::INVALID_SOCKET)
        SetConnected(false);
    SetErrorText("Reply too long");
    return kErrFtpReply;
}

int netFTPProtocol::OnConnected(int code, const std::string& text)
{
    netMsg::OnConnected(code, text);
    forgetReplies();
    if (code == 0) {
        repliesOwed_ = 1; // the greeting
        events_.FirePITrail(piStatus, "Connected.");
    } else {
        events_.FireError(kErrFtpConnection, "Failed to connect: " + text);
    }
    return 0;
}

int netFTPProtocol::OnDisconnected(int code, const std::string& text)
{
    netMsg::OnDisconnected(code, text);
    if (code == 0)
        events_.FirePITrail(piStatus, "Disconnected.");
    else
        events_.FireError(kErrFtpConnection, "Disconnected: " + text);
    return 0;
}

int netFTPProtocol::OnError(int code, const std::string& text)
{
    netMsg::OnError(code, text);
    events_.FireError(code, text);
    return 0;
}

int netFTPProtocol::Check()
{
    if (replyTooLong_)
        return kErrFtpReply;
    return pumpArmed_ ? data_.Pump() : 0;
}

// ---- commands and replies -------------------------------------------------------

int netFTPProtocol::Command(std::string_view commandText, std::string_view argumentText)
{
    // Copies: a handler of the events below may change the texts they came from.
    const std::string command(commandText);
    const std::string argument(argumentText);
    if (const int rc = CheckCommandText(command, argument))
        return rc;
    if (ActionInterrupted())
        return kErrInterrupted;
    RestartTimeout(); // each command waits the whole time for its reply

    FlagScope pump(pumpArmed_, isUploadCommand(command));
    const bool abor = command == "ABOR";
    const bool retr = command == "RETR";
    uint64_t mine; // the number of the final reply that answers this command
    if (!command.empty()) {
        std::string trail(command);
        if (!argument.empty() && command.size() < kFtpTrailLength)
            trail.append(" ").append(argument);
        if (trail.size() > kFtpTrailLength)
            trail.resize(kFtpTrailLength);
        events_.FirePITrail(piCommand, trail);
        if (ActionInterrupted())
            return kErrInterrupted;
        mine = ++repliesOwed_;
        SetAcceptData(false);
        if (const int rc = SendData(CommandLine(command, argument, "\r\n")))
            return rc;
    } else {
        // Only a wait: for the reply the server owes first (the greeting).
        if (repliesOwed_ == repliesRead_)
            ++repliesOwed_;
        mine = repliesRead_ + 1;
    }

    for (;;) {
        // Lines arrive in order; one may have come in before this command
        // (for a command beneath this one, whose wait is suspended).
        while (unread_.empty()) {
            if (repliesRead_ >= mine)
                return kErrInterrupted; // read by an action started inside this wait
            const int rc = WaitReply();
            if (replyTooLong_)
                return endTooLongReply();
            if (rc != 0)
                return rc;
        }
        const std::string line = std::move(unread_.front());
        unread_.pop_front();
        replyBytes_ += line.size() + 2;
        if (replyBytes_ > kMaxFtpReplyBytes)
            return endTooLongReply();
        lastReply_ = line;

        // Is this line a final reply, and whose?
        bool closes = true;
        if (multiLineOpen_) {
            closes = line.compare(0, 3, multiLineCode_) == 0 && (line.size() == 3 || line[3] == ' ');
            if (closes)
                multiLineOpen_ = false;
        } else if (line.size() >= 4 && line[3] == '-') {
            multiLineOpen_ = true;
            multiLineCode_ = line.substr(0, 3);
            closes = false;
        }
        const bool isMine = repliesRead_ + 1 == mine;
        const char first = line.empty() ? '\0' : line[0];
        bool final = closes && first != '1';
        if (final && isMine && abor && line.compare(0, 3, "426") == 0)
            final = false; // the aborted transfer's reply; ABOR's own follows
        if (closes)
            replyBytes_ = 0;
        if (final)
            ++repliesRead_;
        if (isMine && closes && retr && (first == '1' || first == '2'))
            data_.TransferAccepted();

        auto alive = AliveToken();
        events_.FirePITrail(piReply, line);
        if (!*alive || ActionInterrupted())
            return kErrInterrupted;
        if (final && isMine) {
            if (first == '2' || first == '3')
                return 0;
            SetErrorText(line);
            return kErrFtpReply;
        }
    }
}

int netFTPProtocol::OnDataIn(std::string_view bytes, bool eol)
{
    if (Reply().size() + bytes.size() > kMaxReplyLength) {
        // No reply line is this long: the wait ends (Check) and the session
        // with it; the rest stays unread.
        replyTooLong_ = true;
        SetAcceptData(false);
        return 0;
    }
    const int rc = netMsg::OnDataIn(bytes, eol);
    if (rc == 0 && eol && !ReplyPending())
        unread_.push_back(Reply());
    return rc;
}

// ---- actions --------------------------------------------------------------------

int netFTPProtocol::DoAction(uint8_t action)
{
    ClearError();
    const uint8_t outer = action_;
    if (outer != 0 && action != ftpIdle && action != ftpAbort) {
        SetErrorText("Busy performing current action.");
        return kErrFtpBusy;
    }
    BeginAction();
    if (!GetConnected() && action != ftpIdle && action != ftpLogon && action != ftpLogoff) {
        const int rc = logon();
        if (rc == kErrInterrupted) {
            action_ = outer; // no longer logging on
            return rc;
        }
        if (rc != 0)
            return finish(rc, outer, action);
    }
    action_ = action;
    return finish(perform(action), outer, action);
}

int netFTPProtocol::finish(int code, uint8_t outerAction, uint8_t action)
{
    // An action run from a handler inside another leaves that one running.
    action_ = outerAction;
    if (code != 0)
        closeDataSide();
    if (code == kErrInterrupted)
        SetErrorText(TimedOut() ? "Timeout." : "Interrupted");
    // The action beneath has lost its replies (or its transfer): it ends.
    if (outerAction != 0 && action == ftpAbort)
        Interrupt();
    return code;
}

void netFTPProtocol::closeDataSide()
{
    data_.CloseListener();
    if (data_.GetSocket() != ws::INVALID_SOCKET)
        data_.SetConnected(false);
    data_.CloseLocalFile();
}

int netFTPProtocol::perform(uint8_t action)
{
    switch (action) {
    case ftpIdle:
        Interrupt();
        return 0;
    case ftpAbort:
        return abort();
    case ftpLogon:
        return logon();
    case ftpLogoff:
        return logoff();
    case ftpDownload:
    case ftpUpload:
    case ftpAppend:
    case ftpStoreUnique:
    case ftpListDirectory:
    case ftpListDirectoryLong:
        return transfer(action);
    case ftpDeleteFile:
        return Command("DELE", RemoteFile);
    case ftpRenameFile:
        if (const int rc = Command("RNFR", RemoteFile))
            return rc;
        return Command("RNTO", AltFile);
    case ftpMakeDirectory:
        return Command("MKD", RemoteFile);
    case ftpRemoveDirectory:
        return Command("RMD", RemoteFile);
    case kFtpActionTypeAscii:
        if (const int rc = Command("TYPE", "A"))
            return rc;
        transferMode_ = tmASCII;
        return 0;
    case kFtpActionTypeBinary:
        if (const int rc = Command("TYPE", "I"))
            return rc;
        transferMode_ = tmBinary;
        return 0;
    case kFtpActionChangeDirectory:
        if (remotePath_ == "..")
            return Command("CDUP", {});
        return Command("CWD", remotePath_);
    case kFtpActionCommand:
        return Command(command_, {});
    default:
        return 0;
    }
}

int netFTPProtocol::logon()
{
    action_ = ftpLogon;
    if (!GetConnected()) {
        events_.FirePITrail(piStatus, "Connecting to FTP server.");
        if (const int rc = Connect())
            return rc;
        if (const int rc = Command({}, {})) // the greeting
            return rc;
    }
    bool loggedOnByUser = false;
    if (!User.empty()) {
        if (const int rc = Command("USER", User))
            return rc;
        // A server that logs on at USER (230) takes no password.
        loggedOnByUser = !lastReply_.empty() && lastReply_[0] == '2';
    }
    if (!Password.empty() && !loggedOnByUser) {
        if (const int rc = Command("PASS", Password))
            return rc;
    }
    action_ = 0;
    if (transferMode_ != tmDefault)
        return SetTransferMode(transferMode_);
    return 0;
}

int netFTPProtocol::logoff()
{
    if (!GetConnected())
        return 0;
    const int rc = Command("QUIT", {});
    const std::string failure = LastError() ? LastError() : "";
    if (rc != 0)
        events_.FirePITrail(piStatus, "Forcing disconnection from FTP server.");
    closeDataSide();
    Disconnect(); // also after a failed or interrupted QUIT
    if (rc != 0 && !failure.empty())
        SetErrorText(failure);
    return rc;
}

int netFTPProtocol::abort()
{
    // Telnet "interrupt process" and "data mark", the mark sent urgent, so
    // that a server busy with a transfer looks at the control connection.
    SetOobInline(1);
    static const char kInterrupt[] = {'\xFF', '\xF4', '\xFF', '\xF2'};
    Send(kInterrupt, sizeof kInterrupt, MSG_OOB);
    ClearError();
    data_.CloseNow();
    return Command("ABOR", {});
}

int netFTPProtocol::transfer(uint8_t action)
{
    const bool upload = action == ftpUpload || action == ftpAppend || action == ftpStoreUnique;
    const char* command = nullptr;
    uint8_t mode = netFTPDataListener::kModeNone;
    switch (action) {
    case ftpDownload:
        command = "RETR";
        mode = LocalFile.empty() ? netFTPDataListener::kModeToEvents : netFTPDataListener::kModeToFile;
        break;
    case ftpUpload: command = "STOR"; break;
    case ftpAppend: command = "APPE"; break;
    case ftpStoreUnique: command = "STOU"; break;
    case ftpListDirectory:
        command = "NLST";
        mode = netFTPDataListener::kModeShortList;
        break;
    case ftpListDirectoryLong:
        command = "LIST";
        mode = netFTPDataListener::kModeLongList;
        break;
    default: return 0;
    }
    if (upload) {
        if (action != ftpStoreUnique && RemoteFile.empty()) {
            SetErrorText("Please specify a remote file for upload.");
            return kErrFtpNoRemoteFile;
        }
        if (LocalFile.empty()) {
            SetErrorText("Please specify a local file for upload.");
            return kErrFtpNoLocalFile;
        }
        if (!canOpenForReading(LocalFile)) {
            SetErrorText("Can't open LocalFile for reading.");
            return kErrFtpNoLocalFile;
        }
        mode = netFTPDataListener::kModeUpload;
    }

    data_.BeginTransfer();
    if (const int rc = data_.SetDataMode(mode))
        return rc;
    if (const int rc = openDataConnection())
        return rc;
    if (RestOffset != 0 && (action == ftpDownload || upload)) {
        if (const int rc = Command("REST", std::to_string(RestOffset)))
            return rc;
    }
    data_.TakeQueuedConnection();
    auto dataSideFailed = [this] {
        SetErrorText(data_.TransferErrorText());
        return data_.TransferError();
    };
    // A server that connects at PORT may have brought an error of the data
    // side already: the transfer is not asked for (the server would wait
    // for a new data connection).
    if (data_.TransferError() != 0)
        return dataSideFailed();
    int rc = Command(command, RemoteFile);
    if (rc == 0)
        rc = waitForData();
    // Such an error has closed the data connection; the server's final
    // reply to the transfer has been read all the same.
    if (data_.TransferError() != 0 && rc != kErrInterrupted)
        return dataSideFailed();
    if (rc == 0)
        data_.CloseLocalFile();
    return rc;
}

int netFTPProtocol::openDataConnection()
{
    if (!Passive) {
        if (const int rc = data_.Listen(0))
            return rc;
        std::string argument;
        if (const int rc = data_.MakePortArgument(GetSocket(), argument))
            return rc;
        return Command("PORT", argument);
    }

    data_.SetConnected(false);
    if (const int rc = Command("PASV", {}))
        return rc;
    FtpDataAddress address;
    if (!ParsePasvReply(lastReply_, address)) {
        events_.FireError(kErrFtpReply, "Unexpected server reply.");
        SetErrorText("Unexpected server reply.");
        return kErrFtpReply;
    }
    // The data connection goes to the server of the control connection,
    // whatever address the reply names: a server must not point the client
    // at another host of its network. Only the port is taken.
    uint32_t peer = 0;
    if (api().getpeername(GetSocket(), &peer, nullptr) != 0)
        return SetError(api().WSAGetLastError());
    int rc = data_.SetRemoteHost(api().inet_ntoa(peer));
    if (rc == 0)
        rc = data_.SetRemotePort(address.Port);
    if (rc == 0)
        rc = data_.SetConnected(true);
    if (rc != 0 && data_.LastError())
        SetErrorText(data_.LastError());
    return rc; // the connect completes while the transfer command goes
}

int netFTPProtocol::waitForData()
{
    WaitScope scope;
    const uint32_t start = GetTickCount();
    for (;;) {
        const bool connection = data_.GetSocket() != ws::INVALID_SOCKET;
        // The server's connection may still sit at the listener.
        const bool queued = !connection && data_.Listening() && GetTickCount() - start < kAcceptGraceMs;
        if (!connection && !queued)
            break;
        if (ActionInterrupted() || !WaitStep(Window(), kStepMs))
            return kErrInterrupted;
    }
    for (int i = 0; i < kDrainPasses; ++i) {
        if (!WaitStep(Window(), 0))
            return kErrInterrupted;
    }
    return 0;
}

// ---- properties with side effects ------------------------------------------------

int netFTPProtocol::SetTransferMode(uint8_t mode)
{
    ClearError();
    if (action_ != 0) {
        SetErrorText("Busy performing current action.");
        return kErrFtpBusy;
    }
    if (GetConnected() && mode == tmASCII)
        return DoAction(kFtpActionTypeAscii);
    if (GetConnected() && mode == tmBinary)
        return DoAction(kFtpActionTypeBinary);
    transferMode_ = mode;
    return 0;
}

int netFTPProtocol::SetRemotePath(const std::string& path)
{
    ClearError();
    if (action_ != 0) {
        SetErrorText("Busy performing current action.");
        return kErrFtpBusy;
    }
    remotePath_ = path;
    if (GetConnected())
        return DoAction(kFtpActionChangeDirectory);
    return 0;
}

std::string netFTPProtocol::GetRemotePath()
{
    // Not while an action runs: its replies must not be taken.
    if (!GetConnected() || action_ != 0)
        return remotePath_;
    BeginAction();
    action_ = kFtpActionCommand;
    const int rc = Command("PWD", {});
    action_ = 0;
    if (rc != 0)
        return remotePath_;
    // 257 "/the/path" ...: from the sixth character to the next quote.
    const std::string& reply = lastReply_;
    if (reply.size() >= 5) {
        const size_t end = reply.find('"', 5);
        remotePath_ = reply.substr(5, end == std::string::npos ? std::string::npos : end - 5);
    }
    return remotePath_;
}

int netFTPProtocol::SetCommand(const std::string& command)
{
    command_ = command;
    return DoAction(kFtpActionCommand);
}

} // namespace orv
