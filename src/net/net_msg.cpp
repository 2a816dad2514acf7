/*
 * Turns netSocket's event-driven connection into blocking, lock-step operations. Each operation
 * starts a socket action, then loops in 10 ms wait steps. The socket hooks run inside those steps
 * and set member flags (connectArrived_, disconnectArrived_, replyPending_, replyError_,
 * receiveError_), which the loop polls after each step. Waits end on one of those flags, on an
 * interrupt, or when the socket goes away. A local file descriptor for transfers is also kept
 * here; it is closed on destruction and on each reported disconnect.
 */
#include "net/net_msg.h"

#include "platform/application.h"
#include "platform/files/write_all.h"

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace orv {

namespace {
constexpr uint32_t kStepMs = 10;
// At 10 ms per step, 1000 steps forces a read pass about every 10 seconds of an unanswered
// WaitReply.
constexpr uint32_t kForcedReceiveSteps = 1000;
} // namespace

netMsg::netMsg(netWinsockState& winsock) : netSocket(winsock) {}

netMsg::~netMsg() { CloseLocalFile(); }

void netMsg::BeginAction()
{
    ClearInterrupt();
    StartTimeout();
}

// The interrupt is checked before blocking, so a stopped action never runs another step; a false
// WaitStep also maps to the stop code.
int netMsg::waitStep()
{
    if (ActionInterrupted())
        return kErrInterrupted;
    return WaitStep(Window(), kStepMs) ? 0 : kErrInterrupted;
}

// Posts a synthetic FD_READ for the current socket, so WindowMessage runs a read as if Winsock had
// notified one; nothing is posted without a socket.
void netMsg::forceReceive()
{
    if (GetSocket() != ws::INVALID_SOCKET)
        MessageTarget::post(Window(), kSocketMessage, static_cast<WPARAM>(GetSocket()),
                            ws::WSAMakeSelectReply(GetSocket(), ws::FD_READ, 0));
}

int netMsg::Connect()
{
    if (GetConnected())
        return 0;
    if (ActionInterrupted())
        return kErrInterrupted;
    WaitScope scope;
    // A connect still under way (an earlier wait for it was stopped) is
    // waited for, not started twice.
    if (GetSocket() == ws::INVALID_SOCKET) {
        // State from an earlier connection is reset only when a new socket is made. Data is held
        // back until the connect's outcome is recorded, and turning it back on later posts a read
        // for anything buffered.
        reply_.clear();
        connectResult_ = 0;
        connectArrived_ = false;
        receiveError_ = 0;
        SetAcceptData(false);
        if (const int rc = SetConnected(true))
            return rc;
    }
    while (!connectArrived_ && GetSocket() != ws::INVALID_SOCKET) {
        if (const int rc = waitStep())
            return rc;
    }
    // The loop also ends when the socket disappears, for example when a failed connect aborts it,
    // before any outcome was recorded.
    if (!connectArrived_)
        return kErrInterrupted; // closed meanwhile by something else
    SetAcceptData(true);
    return connectResult_;
}

int netMsg::Disconnect()
{
    if (GetSocket() == ws::INVALID_SOCKET)
        return 0;
    if (!GetConnected()) {
        Abort(); // a connect under way: nothing was ever reported
        return 0;
    }
    // Close may deliver the last data and report the disconnect at once, or defer it while a
    // receive loop runs; WaitDisconnect returns 0 at once in the first case.
    if (const int rc = SetConnected(false))
        return rc;
    return WaitDisconnect();
}

int netMsg::WaitDisconnect()
{
    if (ActionInterrupted())
        return kErrInterrupted;
    if (!GetConnected())
        return 0;
    WaitScope scope;
    disconnectResult_ = 0;
    disconnectArrived_ = false;
    while (GetConnected() && !disconnectArrived_) {
        if (const int rc = waitStep())
            return rc;
    }
    if (ActionInterrupted())
        return kErrInterrupted; // the close came from the interrupt
    return disconnectResult_;
}

int netMsg::SendData(std::string_view bytes)
{
    if (ActionInterrupted())
        return kErrInterrupted;
    WaitScope scope;
    size_t done = 0;
    while (done < bytes.size()) {
        // Send takes an int length, so larger views go out in pieces of at most INT_MAX bytes.
        const int chunk = static_cast<int>(std::min<size_t>(bytes.size() - done, INT_MAX));
        const int rc = Send(bytes.data() + done, chunk);
        if (rc == 0) {
            done += static_cast<size_t>(chunk);
            continue;
        }
        if (rc != ws::WSAEWOULDBLOCK)
            return rc;
        // Send reports a short send as WSAEWOULDBLOCK and keeps its byte count. For example, 60000
        // of a 100000-byte chunk advances done by 60000, and the remaining 40000 are sent after
        // the wait.
        done += static_cast<size_t>(std::max(GetBytesSent(), 0));
        if (const int stop = waitStep())
            return stop;
        if (const int stop = Progress(static_cast<int64_t>(done)))
            return stop;
    }
    return 0;
}

int netMsg::CheckCommandText(std::string_view command, std::string_view argument)
{
    auto hasLineBreak = [](std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; };
    if (!hasLineBreak(command) && !hasLineBreak(argument))
        return 0;
    SetErrorText("Invalid character in command text.");
    return kErrBadCommandText;
}

std::string netMsg::CommandLine(std::string_view command, std::string_view argument, std::string_view eol)
{
    std::string line;
    line.reserve(command.size() + 1 + argument.size() + eol.size());
    line.append(command);
    if (!argument.empty())
        line.append(" ").append(argument);
    line.append(eol);
    return line;
}

int netMsg::SendCommand(std::string_view command, std::string_view argument, std::string_view eol)
{
    if (const int rc = CheckCommandText(command, argument))
        return rc;
    // Data stays off while the command goes out, so no earlier line is taken as its reply; on a
    // send failure it is turned back on.
    reply_.clear();
    replyPending_ = true;
    SetAcceptData(false);
    if (!command.empty()) {
        if (const int rc = SendData(CommandLine(command, argument, eol))) {
            SetAcceptData(true);
            return rc;
        }
    }
    return WaitReply();
}

int netMsg::WaitReply()
{
    if (ActionInterrupted())
        return kErrInterrupted;
    WaitScope scope;
    reply_.clear();
    replyPending_ = true;
    replyError_ = 0;
    SetAcceptData(true);
    for (uint32_t steps = 1;; ++steps) {
        if (const int rc = waitStep())
            return rc;
        if (steps % kForcedReceiveSteps == 0)
            forceReceive();
        // The reply is checked before Check and the connection state, so a line that arrived
        // together with the close still counts as an answer.
        if (!replyPending_)
            return 0;
        if (replyError_ != 0)
            return replyError_;
        if (const int rc = Check())
            return rc;
        if (!GetConnected())
            return kErrInterrupted;
    }
}

int netMsg::Progress(int64_t) { return 0; }
int netMsg::Check() { return 0; }

int netMsg::OnConnected(int code, const std::string&)
{
    connectResult_ = code;
    connectArrived_ = true;
    return 0;
}

int netMsg::OnDisconnected(int code, const std::string&)
{
    // A reset seen by a read first may reach the close as a clean one: the
    // read's error is the connection's end all the same.
    disconnectResult_ = code != 0 ? code : receiveError_;
    disconnectArrived_ = true;
    CloseLocalFile();
    return 0;
}

int netMsg::OnDataIn(std::string_view bytes, bool eol)
{
    // With 65530 bytes kept, a 10-byte piece makes 65540 > 65536 and is refused whole rather than
    // cut to fit.
    if (reply_.size() + bytes.size() > kMaxReplyLength) {
        // A peer that never ends its line must not grow the reply without
        // bound: the wait ends with 200 and the rest stays unread.
        replyError_ = kErrOutOfMemory;
        SetAcceptData(false);
        NotifyError(kErrOutOfMemory, "Out of memory in DataIn [IPPMsg].");
        return kErrOutOfMemory;
    }
    reply_.append(bytes);
    if (eol) {
        replyPending_ = false;
        // Leaving acceptance off keeps the following lines in netSocket's buffer until WaitReply
        // turns it on again.
        if (hold_)
            SetAcceptData(false);
    }
    return 0;
}

int netMsg::OnError(int code, const std::string&)
{
    // An overlong reply is kept out of receiveError_, so OnDisconnected never reports it as the
    // connection's end code.
    if (code != kErrOutOfMemory)
        receiveError_ = code;
    return 0;
}

bool netMsg::CreateLocalFile()
{
    CloseLocalFile();
    // Any earlier descriptor is closed first; O_TRUNC empties an existing file.
    localFd_ = ::open(LocalFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return localFd_ >= 0;
}

bool netMsg::WriteLocalFile(std::string_view bytes)
{
    return localFd_ >= 0 && WriteAll(localFd_, bytes);
}

void netMsg::CloseLocalFile()
{
    if (localFd_ >= 0)
        ::close(localFd_);
    localFd_ = -1;
}

} // namespace orv
