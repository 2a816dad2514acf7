#include "net/net_socket.h"

#include "net/error_text.h"

#include <algorithm>
#include <cstdint>
#include <netinet/in.h>
#include <new>
#include <sys/socket.h>

namespace orv {

namespace {

const long kSelectMask = ws::FD_READ | ws::FD_WRITE | ws::FD_CONNECT | ws::FD_CLOSE; // 0x33

int highWord(intptr_t code) { return static_cast<int>((code >> 16) & 0xFFFF); }

} // namespace

netSocket::netSocket(netWinsockState& winsock) : netSockBase(winsock, true), lines_(2048) {}

netSocket::netSocket(netWinsockState& winsock, TargetHandle sharedWindow)
    : netSockBase(winsock, sharedWindow, true), lines_(2048)
{
}

netSocket::~netSocket() { Abort(); }

// ---- properties ---------------------------------------------------------

int netSocket::SetRemoteHost(const std::string& text)
{
    ClearError();
    remoteHost_ = text;
    if (tunnel_.type != kTunnelNone)
        return 0; // the proxy resolves the name
    if (socket_ != ws::INVALID_SOCKET) {
        SetErrorText("You cannot change the RemoteHost at this time. A connection is in progress.");
        return kErrRemoteHostBusy;
    }
    return SetError(ResolveAddress(text, remoteAddress_));
}

std::string netSocket::GetRemoteHost() const
{
    if (tunnel_.type != kTunnelNone)
        return remoteHost_;
    return remoteAddress_ ? ws::inet_ntoa(remoteAddress_) : std::string();
}

int netSocket::SetRemotePort(uint16_t port)
{
    ClearError();
    if (socket_ != ws::INVALID_SOCKET) {
        SetErrorText("You cannot change the RemotePort at this time. A connection is in progress.");
        return kErrRemotePortBusy;
    }
    remotePort_ = port;
    return 0;
}

int netSocket::SetLocalPort(uint16_t port)
{
    ClearError();
    if (socket_ != ws::INVALID_SOCKET) {
        SetErrorText("You cannot change the LocalPort at this time. A connection is in progress.");
        return kErrLocalPortBusy;
    }
    localPort_ = port;
    return 0;
}

uint16_t netSocket::GetLocalPort() const
{
    if (socket_ == ws::INVALID_SOCKET)
        return localPort_;
    uint16_t port = 0;
    if (api().getsockname(socket_, nullptr, &port) != 0)
        return 0;
    return port;
}

std::string netSocket::GetLocalHost()
{
    uint32_t addr = 0;
    if (connected_ && api().getsockname(socket_, &addr, nullptr) == 0)
        return api().inet_ntoa(addr);
    return netSockBase::GetLocalHost();
}

int netSocket::SetInBufferSize(int32_t n)
{
    ClearError();
    inBufferSize_ = n;
    if (socket_ != ws::INVALID_SOCKET && api().setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &n, sizeof n) != 0)
        return SetError(api().WSAGetLastError());
    return 0;
}

int netSocket::SetOutBufferSize(int32_t n)
{
    ClearError();
    outBufferSize_ = n;
    if (socket_ != ws::INVALID_SOCKET && api().setsockopt(socket_, SOL_SOCKET, SO_SNDBUF, &n, sizeof n) != 0)
        return SetError(api().WSAGetLastError());
    return 0;
}

int netSocket::SetKeepAlive(bool on)
{
    ClearError();
    keepAlive_ = on;
    if (socket_ == ws::INVALID_SOCKET)
        return 0;
    const int value = on ? 1 : 0;
    if (api().setsockopt(socket_, SOL_SOCKET, SO_KEEPALIVE, &value, sizeof value) != 0) {
        const int err = api().WSAGetLastError();
        int current = 0;
        int len = sizeof current;
        if (api().getsockopt(socket_, SOL_SOCKET, SO_KEEPALIVE, &current, &len) == 0)
            keepAlive_ = current != 0;
        return SetError(err);
    }
    return 0;
}

int netSocket::SetLinger(bool on)
{
    ClearError();
    if (socket_ == ws::INVALID_SOCKET) {
        linger_ = on;
        return 0;
    }
    // Linger on is the ordinary graceful close; off closes at once with a
    // reset (linger enabled with no time).
    ::linger value{on ? 0 : 1, 0};
    if (api().setsockopt(socket_, SOL_SOCKET, SO_LINGER, &value, sizeof value) != 0)
        return SetError(api().WSAGetLastError());
    linger_ = on;
    return 0;
}

int netSocket::SetOobInline(int value)
{
    ClearError();
    if (socket_ == ws::INVALID_SOCKET)
        return 0;
    // The connect sets it and the connect's completion sets it again: the
    // second call finds the option as asked and need not touch the socket.
    if ((value != 0) == oobInline_)
        return 0;
    if (api().setsockopt(socket_, SOL_SOCKET, SO_OOBINLINE, &value, sizeof value) != 0)
        return SetError(api().WSAGetLastError());
    oobInline_ = value != 0;
    return 0;
}

int netSocket::SetMaxLineLength(uint16_t n)
{
    ClearError();
    if (socket_ != ws::INVALID_SOCKET) {
        SetErrorText("You cannot change MaxLineSize at this time. A connection is in progress.");
        return kErrMaxLineBusy;
    }
    // A buffer without room for one byte could never receive anything.
    if (n == 0)
        return SetError(ws::WSAEINVAL);
    try {
        lines_.SetCapacity(n);
    } catch (const std::bad_alloc&) {
        return SetError(kErrOutOfMemory);
    }
    return 0;
}

int netSocket::SetEOL(std::string_view eol)
{
    ClearError();
    try {
        lines_.SetEOL(eol);
    } catch (const std::bad_alloc&) {
        return SetError(kErrOutOfMemory);
    }
    // Buffered data is split again under the new rule.
    if (connected_)
        MessageTarget::post(Window(), kSocketMessage, static_cast<WPARAM>(socket_),
                            ws::WSAMakeSelectReply(socket_, ws::FD_READ, 0));
    return 0;
}

int netSocket::SetAcceptData(bool on)
{
    ClearError();
    const bool wasOn = acceptData_;
    acceptData_ = on;
    // Data held back is delivered without waiting for new data.
    if (on && !wasOn && connected_)
        MessageTarget::post(Window(), kSocketMessage, static_cast<WPARAM>(socket_),
                            ws::WSAMakeSelectReply(socket_, ws::FD_READ, 0));
    return 0;
}

int netSocket::SetFirewallHost(const std::string& text)
{
    ClearError();
    return SetError(ResolveAddress(text, tunnel_.address));
}

int netSocket::SetWinsockLoaded(bool load)
{
    if (!load && socket_ != ws::INVALID_SOCKET && HoldsLastWinsockReference())
        Abort();
    return netSockBase::SetWinsockLoaded(load);
}

int netSocket::SetConnected(bool on)
{
    ClearError();
    if (!on)
        return Close(0);

    if (socket_ != ws::INVALID_SOCKET) {
        SetErrorText("Already connected. If you want to reconnect, close the current connection first.");
        return kErrAlreadyConnected;
    }
    deferredClose_ = false;
    deferredCloseCode_ = 0;
    lines_.Clear();

    const bool viaTunnel = tunnel_.type == kTunnelHttp;
    const uint32_t address = viaTunnel ? tunnel_.address : remoteAddress_;
    const uint16_t port = viaTunnel ? tunnel_.port : remotePort_;
    if (address == 0) {
        SetErrorText(viaTunnel ? "The FirewallHost address is invalid (0.0.0.0)."
                               : "The RemoteHost address is invalid (0.0.0.0).");
        return kErrInvalidAddress;
    }
    if (port == 0) {
        SetErrorText(viaTunnel ? "The FirewallPort is invalid (0)."
                               : "RemotePort can't be zero. Please specify a valid service port number.");
        return kErrPortZero;
    }

    connected_ = false;
    const ws::SOCKET s = api().socket(AF_INET, SOCK_STREAM, 0);
    if (s == ws::INVALID_SOCKET)
        return SetError(api().WSAGetLastError());
    socket_ = s;
    oobInline_ = false; // a new socket's option is off
    readMissed_ = false;
    ++serial_;

    // Without a local port of its own, the connect picks one (binding to
    // port 0 first would only cost a call, and on Linux takes the port for
    // every peer, which runs the range out sooner under many short connections).
    if (localPort_ != 0 && api().bind(s, 0, localPort_) != 0) {
        const int err = api().WSAGetLastError();
        Abort();
        return SetError(err);
    }
    // A new socket has keep-alive off and the graceful close: only other
    // values need a call.
    if (keepAlive_)
        SetKeepAlive(true);
    if (!linger_)
        SetLinger(false);
    SetInBufferSize(inBufferSize_);
    SetOutBufferSize(outBufferSize_);
    SetOobInline(1);
    ClearError();

    if (api().WSAAsyncSelect(s, Window(), kSocketMessage, kSelectMask) != 0) {
        const int err = api().WSAGetLastError();
        Abort();
        return SetError(err);
    }
    if (api().connect(s, address, port) != 0) {
        const int err = api().WSAGetLastError();
        if (err == ws::WSAEWOULDBLOCK)
            return 0; // the outcome arrives as FD_CONNECT
        Abort();
        return SetError(err);
    }
    return 0;
}

// ---- operations ---------------------------------------------------------

void netSocket::AttachAccepted(ws::SOCKET s, bool oobInline)
{
    deferredClose_ = false;
    deferredCloseCode_ = 0;
    lines_.Clear();
    socket_ = s;
    oobInline_ = oobInline;
    readMissed_ = false;
    connected_ = true;
    ++serial_;
}

int netSocket::Send(const char* bytes, int length, int flags)
{
    ClearError();
    if (!connected_) {
        api().WSASetLastError(ws::WSAENOTCONN);
        return SetError(ws::WSAENOTCONN);
    }
    if (length == 0)
        return 0;
    const int n = api().send(socket_, bytes, length, flags);
    if (n < 0) {
        bytesSent_ = 0;
        return SetError(api().WSAGetLastError());
    }
    bytesSent_ = n;
    if (n < length) {
        api().WSASetLastError(ws::WSAEWOULDBLOCK);
        return SetError(ws::WSAEWOULDBLOCK);
    }
    return 0;
}

void netSocket::Abort()
{
    if (socket_ != ws::INVALID_SOCKET && !ServerOwned)
        api().closesocket(socket_);
    socket_ = ws::INVALID_SOCKET;
    oobInline_ = false;
    connected_ = false;
    bytesSent_ = 0;
    acceptData_ = true;
    inReceive_ = false;
    tunnel_.pending = false;
    tunnel_.writeHeld = false;
}

int netSocket::Close(intptr_t code)
{
    ClearError();
    if (socket_ == ws::INVALID_SOCKET) {
        Abort();
        return 0;
    }
    api().WSAAsyncSelect(socket_, Window(), kSocketMessage, 0);
    if (inReceive_) {
        // The receive loop closes when it next looks.
        deferredClose_ = true;
        deferredCloseCode_ = code;
        return 0;
    }
    auto alive = AliveToken();
    const uint32_t serial = serial_;
    if (acceptData_) {
        try {
            Receive(1);
        } catch (...) {
            // A handler failed during the last delivery: the close still happens.
            if (*alive && serial_ == serial && socket_ != ws::INVALID_SOCKET)
                finishClose(code);
            throw;
        }
        if (!*alive || serial_ != serial || socket_ == ws::INVALID_SOCKET)
            return 0; // a handler closed (or replaced) the connection meanwhile
    }
    return finishClose(code);
}

int netSocket::finishClose(intptr_t code)
{
    auto alive = AliveToken();
    const uint32_t serial = serial_;
    int rc = 0;
    if (!ServerOwned) {
        if (api().closesocket(socket_) != 0)
            rc = api().WSAGetLastError();
        socket_ = ws::INVALID_SOCKET;
    }
    const bool wasConnected = connected_;
    connected_ = false;
    if (!ServerOwned || wasConnected) {
        NotifyDisconnected(highWord(code));
        if (!*alive || serial_ != serial)
            return rc; // a handler reconnected: leave the new connection alone
    }
    Abort();
    return SetError(rc);
}

// ---- notifications ------------------------------------------------------

intptr_t netSocket::WindowMessage(uint32_t msg, uintptr_t w, intptr_t l)
{
    if (msg != kSocketMessage || socket_ == ws::INVALID_SOCKET || static_cast<ws::SOCKET>(w) != socket_)
        return netSockBase::WindowMessage(msg, w, l);
    if (!ws::WSAIsCurrentNotification(socket_, l))
        return 0; // queued for an earlier selection or a closed socket
    auto alive = AliveToken();
    switch (ws::WSAGETSELECTEVENT(l)) {
    case ws::FD_CONNECT:
        if (!connected_)
            handleConnect(ws::WSAGETSELECTERROR(l));
        break;
    case ws::FD_READ:
        if (!connected_) {
            const uint32_t serial = serial_;
            handleConnect(0);
            if (!*alive || serial_ != serial)
                return 0; // a handler connected again: this read was the old one's
        }
        readNotified();
        break;
    case ws::FD_WRITE:
        NotifyReadyToSend();
        break;
    case ws::FD_CLOSE: {
        const uint32_t serial = serial_;
        try {
            Receive(2);
        } catch (...) {
            // A handler failed; the peer's close is still carried out and
            // reported (it will not be notified again).
            if (*alive && serial_ == serial)
                Close(l);
            throw;
        }
        if (!*alive || serial_ != serial)
            return 0; // a handler connected again while the end was reported
        Close(l);
        break;
    }
    default:
        break;
    }
    return 0;
}

void netSocket::ReadArrived()
{
    if (connected_)
        readNotified();
}

void netSocket::readNotified()
{
    if (inReceive_)
        readMissed_ = true; // the running loop reads again before it stops
    if (!acceptData_ || inReceive_ || socket_ == ws::INVALID_SOCKET)
        return;
    auto alive = AliveToken();
    inReceive_ = true;
    try {
        Receive(0);
    } catch (...) {
        // A handler failed: the loop ends here, but the connection must not
        // stay marked as receiving (no read would ever run again, and every
        // close would wait for it).
        if (*alive)
            endReceiveLoop(true);
        throw;
    }
    if (*alive)
        endReceiveLoop(false);
}

void netSocket::handleConnect(int error)
{
    connected_ = true;
    SetOobInline(1);
    auto alive = AliveToken();
    const uint32_t serial = serial_;
    try {
        tunnelConnectCompleted(error);
    } catch (...) {
        // A handler failed: a failed connect still leaves no socket.
        if (*alive && error != 0 && serial_ == serial)
            Abort();
        throw;
    }
    if (!*alive)
        return;
    // A failed connect leaves no socket (unless a handler already started
    // another connection).
    if (error != 0 && serial_ == serial)
        Abort();
}

int netSocket::deliverBuffered()
{
    auto alive = AliveToken();
    const uint32_t serial = serial_;
    std::string_view line;
    while (acceptData_ && socket_ != ws::INVALID_SOCKET && lines_.TakeLine(line)) {
        NotifyDataIn(line, true);
        if (!*alive || serial_ != serial)
            return -1;
    }
    if (acceptData_ && socket_ != ws::INVALID_SOCKET && lines_.Count() > 0) {
        NotifyDataIn(lines_.TakeChunk(), false);
        if (!*alive || serial_ != serial)
            return -1;
    }
    return 0;
}

void netSocket::endReceiveLoop(bool failed)
{
    inReceive_ = false;
    // The loop may stop before it sees a close asked for inside it
    // (AcceptData turned off, an interrupt, a failed read, a failed
    // handler): with notifications already stopped, nothing else would close.
    if (deferredClose_ && socket_ != ws::INVALID_SOCKET) {
        closeDeferred();
        return;
    }
    // Lines still buffered behind a failed handler go on at the next turn.
    if (failed && connected_ && lines_.Count() > 0)
        MessageTarget::post(Window(), kSocketMessage, static_cast<WPARAM>(socket_),
                            ws::WSAMakeSelectReply(socket_, ws::FD_READ, 0));
}

int netSocket::closeDeferred()
{
    inReceive_ = false;
    deferredClose_ = false;
    const intptr_t code = deferredCloseCode_;
    deferredCloseCode_ = 0;
    return Close(code);
}

int netSocket::Receive(int mode)
{
    // A handler may close and connect again; what is left of this loop
    // belongs to the old connection and must not touch the new one.
    auto alive = AliveToken();
    const uint32_t serial = serial_;
    // The last read took less than it asked for: the socket was empty, and
    // what comes next is notified. A read notification then only needs a
    // read of its own when one came while this loop ran.
    bool drained = false;
    while (socket_ != ws::INVALID_SOCKET && serial_ == serial) {
        if (!acceptData_ || InterruptRequested())
            return 0;

        std::string_view line;
        while (lines_.TakeLine(line)) {
            NotifyDataIn(line, true);
            if (!*alive || socket_ == ws::INVALID_SOCKET || serial_ != serial)
                return 0;
            if (!acceptData_ || InterruptRequested())
                return 0;
        }

        if (lines_.FreeSpace() == 0) {
            // Full and no complete line: the content goes as one chunk.
            const int r = NotifyDataIn(lines_.TakeChunk(), false);
            if (!*alive || serial_ != serial)
                return 0;
            if (r != 0)
                return r;
            continue;
        }

        if (mode == 0 && deferredClose_)
            return closeDeferred();
        if (mode == 0 && drained && !readMissed_)
            return 0;
        readMissed_ = false;

        // Straight into a reader's memory when nothing waits in the buffer
        // before (not in the last delivery before this side's close).
        DirectReader* reader = mode != 1 && lines_.Count() == 0 ? reader_ : nullptr;
        ws::WSABUF buffers[3];
        int pieces = 0;
        size_t room = 0;
        if (reader) {
            for (const std::span<char> piece : reader->ReadSpace().pieces) {
                if (piece.empty())
                    continue;
                const auto len = static_cast<int>(std::min<size_t>(piece.size(), INT32_MAX / 4));
                buffers[pieces++] = {piece.data(), len};
                room += size_t(len);
            }
        }
        const size_t free = lines_.FreeSpace();
        int n;
        if (pieces > 0) {
            buffers[pieces++] = {lines_.FreePtr(), static_cast<int>(free)};
            n = api().WSARecv(socket_, buffers, pieces, 0);
            drained = n >= 0 && size_t(n) < room + free;
            if (n > 0) {
                const size_t direct = std::min<size_t>(size_t(n), room);
                lines_.Commit(size_t(n) - direct); // past the reader's space: delivered as usual
                reader->BytesRead(direct, size_t(n) > direct);
                if (!*alive || serial_ != serial)
                    return 0;
                continue;
            }
        } else {
            n = api().recv(socket_, lines_.FreePtr(), static_cast<int>(free), 0);
            drained = n >= 0 && size_t(n) < free;
        }
        const int err = n < 0 ? api().WSAGetLastError() : 0;

        if (n == 0 || mode == 1 || mode == 2) {
            // The bytes just read come after everything buffered before.
            std::string fresh;
            if (n > 0)
                fresh.assign(lines_.FreePtr(), static_cast<size_t>(n));
            if (deliverBuffered() != 0)
                return 0;
            if (n > 0) {
                lines_.Append(fresh);
                if (mode == 1) {
                    // A close this side asked for still delivers what had
                    // arrived before it.
                    deliverBuffered();
                    return 0;
                }
                continue; // mode 2: read on until the end
            }
            if (mode == 1)
                return 0;
            if (n == 0)
                return closeDeferred();
        }

        if (n < 0) {
            if (err == ws::WSAEWOULDBLOCK || err == ws::WSAENOTSOCK)
                return err;
            NotifyError(err, "Winsock error in recv()");
            return err;
        }
        lines_.Commit(static_cast<size_t>(n));
    }
    return 0;
}

int netSocket::NotifyConnected(int code)
{
    code &= 0xFFFF;
    return OnConnected(code, code == 0 ? std::string("OK") : ErrorText(code));
}

int netSocket::NotifyDisconnected(int code)
{
    code &= 0xFFFF;
    tunnel_.pending = false;
    tunnel_.writeHeld = false;
    tunnel_.reply.clear();
    return OnDisconnected(code, code == 0 ? std::string("OK") : ErrorText(code));
}

int netSocket::NotifyDataIn(std::string_view bytes, bool eol)
{
    if (tunnel_.type == kTunnelHttp && tunnel_.pending)
        return tunnelDataIn(bytes, eol);
    return OnDataIn(bytes, eol);
}

int netSocket::NotifyError(int code, const std::string& text) { return OnError(code & 0xFFFF, text); }

int netSocket::NotifyReadyToSend()
{
    if (tunnel_.type == kTunnelHttp && tunnel_.pending) {
        tunnel_.writeHeld = true; // ready once the tunnel stands
        return 0;
    }
    return OnReadyToSend();
}

int netSocket::OnConnected(int, const std::string&) { return 0; }
int netSocket::OnDataIn(std::string_view, bool) { return 0; }
int netSocket::OnDisconnected(int, const std::string&) { return 0; }
int netSocket::OnError(int, const std::string&) { return 0; }
int netSocket::OnReadyToSend() { return 0; }

} // namespace orv
