#include "net/daemon_socket.h"

#include "net/error_text.h"

#include <netinet/in.h>
#include <new>
#include <sys/socket.h>

namespace orv {

namespace {

const long kConnectionMask = ws::FD_READ | ws::FD_WRITE | ws::FD_CLOSE; // 0x23
const int kBacklog = 5;
// The most connections one accept notification takes: others still waiting
// then get a notification of their own, after the messages queued meanwhile.
const int kAcceptsPerNotification = 16;

} // namespace

// Raises a connection's busy depth for a step of the server's own and
// lowers it again (also when a handler throws), unless the server is gone.
class netDaemonSocket::BusyScope {
public:
    BusyScope(netDaemonSocket& server, netDaemonConnection& c)
        : server_(server), c_(c), alive_(c.AliveToken())
    {
        ++c_.BusyDepth;
    }
    ~BusyScope()
    {
        if (*alive_)
            server_.leaveBusy(c_);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    netDaemonSocket& server_;
    netDaemonConnection& c_;
    std::shared_ptr<const bool> alive_;
};

netDaemonSocket::netDaemonSocket(netWinsockState& winsock) : netSockBase(winsock, true) {}

netDaemonSocket::~netDaemonSocket()
{
    if (api().WSAIsBlocking())
        api().WSACancelBlockingCall();
    closeListener();
    for (auto& slot : slots_)
        slot.reset(); // each closes its descriptor without events
}

// ---- listening ----------------------------------------------------------

int netDaemonSocket::SetListening(bool on)
{
    ClearError();
    if (!on) {
        purge();
        closeListener();
        return 0;
    }
    if (GetListening()) {
        SetErrorText("TcpDaemon is already listening.");
        return kErrAlreadyListening;
    }
    const ws::SOCKET s = api().socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == ws::INVALID_SOCKET)
        return SetError(api().WSAGetLastError());
    const int one = 1;
    api().setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // What every accepted socket is given goes to the listening socket,
    // which hands it on to the sockets it accepts: an accept then needs no
    // call of its own for it (unless the defaults change while listening).
    inherited_ = Inherited{};
    const auto in = static_cast<int32_t>(InBufferSize), out = static_cast<int32_t>(OutBufferSize);
    if (api().setsockopt(s, SOL_SOCKET, SO_RCVBUF, &in, sizeof in) == 0)
        inherited_.in = InBufferSize;
    if (api().setsockopt(s, SOL_SOCKET, SO_SNDBUF, &out, sizeof out) == 0)
        inherited_.out = OutBufferSize;
    inherited_.oobInline = api().setsockopt(s, SOL_SOCKET, SO_OOBINLINE, &one, sizeof one) == 0;
    if (api().bind(s, LocalAddress(), localPort_) != 0 || api().listen(s, kBacklog) != 0
        || api().WSAAsyncSelect(s, Window(), kListenMessage, ws::FD_ACCEPT) != 0) {
        const int err = api().WSAGetLastError();
        api().closesocket(s);
        return SetError(err);
    }
    listenSocket_ = s;
    return 0;
}

void netDaemonSocket::closeListener()
{
    if (listenSocket_ == ws::INVALID_SOCKET)
        return;
    api().closesocket(listenSocket_);
    listenSocket_ = ws::INVALID_SOCKET;
}

int netDaemonSocket::SetLocalPort(uint16_t port)
{
    ClearError();
    if (GetListening()) {
        SetErrorText("Cannot change LocalPort when TcpDaemon is Listening.");
        return kErrLocalPortListening;
    }
    localPort_ = port;
    return 0;
}

uint16_t netDaemonSocket::GetLocalPort() const
{
    uint16_t port = 0;
    if (GetListening() && api().getsockname(listenSocket_, nullptr, &port) == 0)
        return port;
    return localPort_;
}

int netDaemonSocket::SetLocalHost(const std::string& text)
{
    ClearError();
    if (GetListening()) {
        SetErrorText("Cannot change LocalHost when TcpDaemon is Listening.");
        return kErrLocalHostListening;
    }
    return SetError(ResolveLocalAddress(text));
}

int netDaemonSocket::SetWinsockLoaded(bool load)
{
    // Giving back the last hold ends the socket calls: the listening socket
    // is closed while it still can be.
    if (!load && HoldsLastWinsockReference())
        closeListener();
    return netSockBase::SetWinsockLoaded(load);
}

// ---- connections --------------------------------------------------------

netDaemonConnection* netDaemonSocket::Connection(int64_t id) const
{
    if (id <= 0 || id > highest_)
        return nullptr;
    return slots_[static_cast<size_t>(id)].get();
}

int netDaemonSocket::SetConnectionConnected(int64_t id, int64_t value)
{
    netDaemonConnection* c = Connection(id);
    if (!c) {
        SetErrorText("Invalid ConnectionId");
        return kErrInvalidConnectionId;
    }
    if (value != 0)
        return c->SetConnected(true);
    BusyScope busy(*this, *c);
    release(static_cast<int>(id)); // deferred: the slot is freed by a later purge
    c->HandOverSocket();           // so that the close below closes the socket
    return c->SetConnected(false);
}

void netDaemonSocket::connectionDisconnected(netDaemonConnection& c, int code, const std::string& text)
{
    const uint16_t id = c.ConnectionId;
    auto alive = c.AliveToken();
    FireDisconnected(id, code, text);
    if (*alive && Connection(id) == &c)
        release(id);
}

int netDaemonSocket::release(int n)
{
    netDaemonConnection* c = Connection(n);
    if (!c)
        return 0;
    if (c->BusyDepth > 0) {
        const ws::SOCKET s = c->GetSocket();
        if (s != ws::INVALID_SOCKET) {
            const int r = map_.Remove(s);
            if (r != SocketMap::kOk) {
                FireError(r, "Error unmapping the socket.");
            } else if (!c->ReleasePending) {
                c->ReleasePending = true;
                ++pendingReleases_;
            }
        }
        return 0;
    }
    if (c->GetSocket() != ws::INVALID_SOCKET)
        map_.Remove(c->GetSocket());
    freeSlot(n);
    return 1;
}

void netDaemonSocket::freeSlot(int n)
{
    std::unique_ptr<netDaemonConnection> c = std::move(slots_[static_cast<size_t>(n)]);
    if (c && c->ReleasePending)
        --pendingReleases_;
    if (n >= highest_ && highest_ > 0)
        --highest_;
    // The connection's descriptor is closed here, once it left the map: a
    // peer's close or an error leaves it open until now.
    c.reset();
}

void netDaemonSocket::purge()
{
    purgePosted_ = false;
    if (pendingReleases_ <= 0)
        return;
    for (int n = 1; n <= highest_; ++n) {
        netDaemonConnection* c = slots_[static_cast<size_t>(n)].get();
        if (c && !c->GetConnected() && c->BusyDepth == 0)
            release(n);
    }
}

void netDaemonSocket::leaveBusy(netDaemonConnection& c)
{
    if (--c.BusyDepth > 0 || !c.ReleasePending || purgePosted_)
        return;
    // The connection's own message, not inside another's wait: the purge at
    // the end of the message frees it.
    if (inMessage_ == 1 && dispatching_ == &c)
        return;
    // The release waits for a purge; a socket message makes sure one runs
    // soon, also when nothing else happens on any socket.
    purgePosted_ = MessageTarget::post(Window(), kSocketMessage, static_cast<WPARAM>(ws::INVALID_SOCKET), 0);
}

// ---- notifications ------------------------------------------------------

intptr_t netDaemonSocket::WindowMessage(uint32_t msg, uintptr_t w, intptr_t l)
{
    const ws::SOCKET s = static_cast<ws::SOCKET>(w);
    if (msg != kSocketMessage && msg != kListenMessage)
        return netSockBase::WindowMessage(msg, w, l);
    // A connection that closed during the message is freed once the message
    // is over (its handlers have all returned), as the next message would.
    ++inMessage_;
    struct End {
        netDaemonSocket& server;
        std::shared_ptr<const bool> alive;
        ~End()
        {
            if (!*alive || --server.inMessage_ > 0)
                return;
            server.dispatching_ = nullptr;
            server.purge();
        }
    } end{*this, AliveToken()};
    if (msg == kSocketMessage) {
        purge();
        uint16_t id = 0;
        if (map_.Find(s, id) != SocketMap::kOk)
            return 0;
        netDaemonConnection* c = Connection(id);
        if (inMessage_ == 1)
            dispatching_ = c;
        return c ? c->HandleMessage(msg, w, l) : 0;
    }
    if (msg == kListenMessage) {
        purge();
        if (s == ws::INVALID_SOCKET || s != listenSocket_)
            return netSockBase::WindowMessage(msg, w, l);
        // Queued for an earlier listening socket that had the same number.
        if (!ws::WSAIsCurrentNotification(s, l))
            return 0;
        if (ws::WSAGETSELECTEVENT(l) != ws::FD_ACCEPT)
            return 0;
        acceptPending();
        return 0;
    }
    return netSockBase::WindowMessage(msg, w, l);
}

// ---- accept -------------------------------------------------------------

netDaemonSocket::Accepted netDaemonSocket::takeNext()
{
    Accepted next;
    next.socket = api().accept(listenSocket_, nullptr, nullptr);
    next.error = next.socket == ws::INVALID_SOCKET ? api().WSAGetLastError() : 0;
    next.taken = true;
    return next;
}

void netDaemonSocket::refuse(Accepted& next)
{
    if (!next.taken)
        next = takeNext();
    if (next.socket != ws::INVALID_SOCKET)
        api().closesocket(next.socket);
    next.socket = ws::INVALID_SOCKET;
}

void netDaemonSocket::acceptPending()
{
    auto alive = AliveToken();
    // The connection the notification is for, as its accept always went.
    Accepted first;
    if (!acceptConnection(first))
        return;
    // Every other one already waiting is taken now, each accepted before its
    // ConnectionRequest (a refusal closes it): one notification, one round of
    // the message loop, for all of them. The first accept that finds none
    // waiting ends the round without a word.
    for (int round = 1; round < kAcceptsPerNotification && *alive && GetListening(); ++round) {
        Accepted next = takeNext();
        if (next.socket == ws::INVALID_SOCKET && next.error == ws::WSAEWOULDBLOCK)
            return;
        // A failed accept is reported as a notification's own would be, and
        // ends the round.
        const bool failed = next.socket == ws::INVALID_SOCKET;
        if (!acceptConnection(next) || failed)
            return;
    }
}

void netDaemonSocket::abandon(int n, ws::SOCKET s)
{
    netDaemonConnection* c = slots_[static_cast<size_t>(n)].get();
    if (!c)
        return;
    // Unmapped only while the entry is still this slot's: a handler may have
    // closed the socket and its number may serve another connection now.
    uint16_t mappedTo = 0;
    if (s != ws::INVALID_SOCKET && map_.Find(s, mappedTo) == SocketMap::kOk && mappedTo == n)
        map_.Remove(s);
    c->Abort();
    c->BusyDepth = 0;
    freeSlot(n); // closes the accepted descriptor
}

bool netDaemonSocket::acceptConnection(Accepted& next)
{
    auto alive = AliveToken();
    // A connection already taken is closed when the steps below refuse it,
    // also when a handler ends them early.
    struct CloseUnused {
        netDaemonSocket& server;
        Accepted& next;
        std::shared_ptr<const bool> alive;
        ~CloseUnused()
        {
            if (next.socket == ws::INVALID_SOCKET)
                return;
            if (*alive)
                server.api().closesocket(next.socket);
            else
                ws::closesocket(next.socket); // the server went in a handler
        }
    } closeUnused{*this, next, alive};

    int64_t accept = 1;
    FireConnectionRequest(accept);
    if (!*alive)
        return false;
    if (accept == 0) {
        refuse(next);
        return GetListening();
    }

    int n = 1;
    while (n <= kMaxConnections && slots_[static_cast<size_t>(n)])
        ++n;
    if (n > kMaxConnections) {
        FireError(kErrOutOfMemory, "Out of connection slots.");
        if (!*alive)
            return false;
        refuse(next);
        return GetListening();
    }
    const uint16_t highestBefore = highest_;
    if (n > highest_)
        highest_ = static_cast<uint16_t>(n);

    // Allocation and construction fail apart, as two steps.
    void* memory = ::operator new(sizeof(netDaemonConnection), std::nothrow);
    if (!memory) {
        highest_ = highestBefore;
        FireError(kErrOutOfMemory, "Can't allocate new connection.");
        if (!*alive)
            return false;
        refuse(next);
        return GetListening();
    }
    netDaemonConnection* c = nullptr;
    try {
        c = new (memory) netDaemonConnection(winsockState(), Window());
    } catch (const std::bad_alloc&) {
        ::operator delete(memory);
        highest_ = highestBefore;
        FireError(kErrOutOfMemory, "Can't initialize new connection.");
        if (!*alive)
            return false;
        refuse(next);
        return GetListening();
    }
    slots_[static_cast<size_t>(n)].reset(c);
    c->ServerOwned = true;
    c->Server = nullptr;
    c->ConnectionId = 0;
    // The whole accept runs with the connection busy: a purge run by a
    // handler that pumps messages must not free it half made.
    c->BusyDepth = 1;
    auto connectionAlive = c->AliveToken();
    ws::SOCKET s = ws::INVALID_SOCKET;
    bool complete = false;
    // Still the connection this accept made (a handler may have freed the
    // server, or closed the connection and let a purge free it).
    auto stillOurs = [&] { return *alive && *connectionAlive && slots_[static_cast<size_t>(n)].get() == c; };

    try {
        if (!next.taken)
            next = takeNext();
        s = next.socket;
        next.socket = ws::INVALID_SOCKET; // the connection's from here on
        if (s == ws::INVALID_SOCKET) {
            abandon(n, s);
            FireError(next.error, ("ACCEPT: " + ErrorText(next.error)).substr(0, 90));
            return *alive && GetListening();
        }
        c->TakeAccepted(s);
        const int mapped = map_.Add(s, static_cast<uint16_t>(n));
        if (mapped != SocketMap::kOk) {
            abandon(n, ws::INVALID_SOCKET); // closes the socket with the connection
            FireError(mapped, "Can't map new socket. Connection killed.");
            return *alive && GetListening();
        }

        if (const int r = c->SetMaxLineLength(MaxLineLength); r != 0) {
            FireError(r, "Can't allocate LineBuffer.");
            if (!stillOurs())
                return *alive && GetListening();
        }

        // The buffer sizes the socket has from the listening socket are only
        // noted (before it is attached, the connection makes no call).
        const bool buffersInherited = inherited_.in == int64_t{InBufferSize} && inherited_.out == int64_t{OutBufferSize};
        if (buffersInherited) {
            c->SetInBufferSize(static_cast<int32_t>(InBufferSize));
            c->SetOutBufferSize(static_cast<int32_t>(OutBufferSize));
        }
        c->Server = this;
        c->ConnectionId = static_cast<uint16_t>(n);
        c->AttachAccepted(s, inherited_.oobInline);
        if (api().WSAAsyncSelect(s, Window(), kSocketMessage, kConnectionMask) != 0) {
            FireError(api().WSAGetLastError(), "Error attaching new connection (WSAAsyncSelect).");
            // A connection that can get no notification would never be
            // served nor closed: it goes at once, without any event.
            if (stillOurs()) {
                c->Server = nullptr;
                abandon(n, s);
            }
            return *alive && GetListening();
        }

        if (!buffersInherited) {
            c->SetInBufferSize(static_cast<int32_t>(InBufferSize));
            c->SetOutBufferSize(static_cast<int32_t>(OutBufferSize));
        }
        // A new socket (of a listener that sets neither) has the graceful
        // close and no keep-alive, as a new connection object: only other
        // values need a call.
        if (const int r = Linger ? 0 : c->SetLinger(false); r != 0) {
            FireError(r, "Error setting Linger option for new connection.");
            if (!stillOurs())
                return *alive && GetListening();
        }
        if (const int r = KeepAlive ? c->SetKeepAlive(true) : 0; r != 0) {
            FireError(r, "Error setting KeepAlive option for new connection.");
            if (!stillOurs())
                return *alive && GetListening();
        }
        c->SetOobInline(1);
        complete = true;
        if (c->GetConnected())
            FireConnected(static_cast<uint16_t>(n), 0, "OK");
        // What came with the connection (a peer that speaks first) is read
        // now, as its read notification would read it, not a turn of the
        // loop later. A close in its handlers frees it once this message is
        // over.
        if (stillOurs()) {
            if (inMessage_ == 1)
                dispatching_ = c;
            c->ReadArrived();
        }
    } catch (...) {
        if (stillOurs()) {
            if (complete)
                leaveBusy(*c);
            else
                abandon(n, s);
        }
        throw;
    }
    if (stillOurs())
        leaveBusy(*c);
    return *alive && GetListening();
}

// ---- events -------------------------------------------------------------

int netDaemonSocket::FireConnected(uint16_t, int, const std::string&) { return 0; }
int netDaemonSocket::FireConnectionRequest(int64_t&) { return 0; }
int netDaemonSocket::FireDataIn(uint16_t, std::string_view, bool) { return 0; }
int netDaemonSocket::FireDisconnected(uint16_t, int, const std::string&) { return 0; }
int netDaemonSocket::FireError(int, const std::string&) { return 0; }
int netDaemonSocket::FireReadyToSend(uint16_t) { return 0; }

} // namespace orv
