/*
 * Connects a listener to the host's callback: the nested Listener turns each server notification
 * into a fire call carrying an event id and an argument list, and GetProp, SetProp and Method
 * dispatch on the property id either to the listener or to the connection chosen by the index.
 * fire takes its argument vector from a thread-local pool with one list per nesting level, so
 * events fired from inside handlers never overwrite an outer event's arguments. SetProp clears the
 * error, applies the property and passes the result to the recorder, which adds the Winsock text
 * only when no setter set its own. Engines made without an explicit state all share one static
 * Winsock state.
 */
#include "net/tcp_daemon_engine.h"

#include <new>

namespace orv {

namespace {
using E = netTcpDaemonEngine;

// The argument lists of the events being fired on this thread, one per
// level (a handler may cause events of its own, of any engine), kept for the
// next events: firing an event allocates nothing. They outlive an engine
// that a handler destroys.
struct ArgLists {
    // Each list sits behind its own pointer, so a reference held by an outer fire stays valid when
    // a nested fire grows the outer vector.
    std::vector<std::unique_ptr<std::vector<EventArg>>> lists;
    // The number of levels now firing, which is also the index of the next free list.
    size_t inUse = 0;
};
thread_local ArgLists firingArgLists;

// Only the low 16 bits are kept: -1 becomes 65535 and 0x10005 becomes 5.
EventArg Code(int code) { return EventArg{code & 0xFFFF, {}}; }
EventArg Text(std::string_view text) { return EventArg{0, text}; }
} // namespace

netWinsockState& netTcpDaemonEngine::Winsock()
{
    // Constructed on the first call and shared by every engine created without its own state.
    static netWinsockState state;
    return state;
}

void netTcpDaemonEngine::GlobalInit() { Winsock().GlobalInit(); }

std::unique_ptr<netTcpDaemonEngine> netTcpDaemonEngine::Create(void* owner, EngineCallback callback)
{
    return Create(owner, std::move(callback), Winsock());
}

std::unique_ptr<netTcpDaemonEngine> netTcpDaemonEngine::Create(void* owner, EngineCallback callback,
                                                              netWinsockState& winsock)
{
    // Only allocation failure becomes a null result; any other exception propagates to the caller.
    try {
        return std::unique_ptr<netTcpDaemonEngine>(new netTcpDaemonEngine(owner, std::move(callback), winsock));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

netTcpDaemonEngine::netTcpDaemonEngine(void* owner, EngineCallback callback, netWinsockState& winsock)
    : callback_(std::move(callback)), owner_(owner), daemon_(*this, winsock)
{
    // The listener takes its Winsock hold here, when the engine is created.
    daemon_.SetWinsockLoaded(true);
}

// The ids whose index names a connection; Method and GetProp check that this connection exists.
bool netTcpDaemonEngine::TakesConnectionId(int id)
{
    switch (id) {
    case kAcceptData:
    case kBytesSent:
    case kConnectionSocket:
    case kConnected:
    case kDataToSend:
    case kEOL:
    case kLocalAddress:
    case kRemoteHost:
    case kRemotePort:
        return true;
    default:
        return false;
    }
}

int netTcpDaemonEngine::fire(int eventId, std::initializer_list<EventArg> args)
{
    if (!callback_)
        return 0;
    ArgLists& pool = firingArgLists;
    // A new list is allocated only when nesting goes deeper than ever before on this thread; the
    // first event allocates list 0, and later events at that depth reuse it.
    if (pool.inUse == pool.lists.size())
        pool.lists.push_back(std::make_unique<std::vector<EventArg>>());
    std::vector<EventArg>& list = *pool.lists[pool.inUse++];
    // The level is given back on every exit, including a callback that throws.
    struct Leave {
        ArgLists& pool;
        ~Leave() { --pool.inUse; }
    } leave{pool};
    // assign reuses the list's existing capacity.
    list.assign(args);
    return callback_(owner_, eventId, list);
}

// ---- events -------------------------------------------------------------

netTcpDaemonEngine::Listener::Listener(netTcpDaemonEngine& engine, netWinsockState& winsock)
    : netDaemonSocket(winsock), engine_(engine)
{
}

int netTcpDaemonEngine::Listener::FireConnected(uint16_t id, int code, const std::string& text)
{
    // Each event handler discards the callback's return value and returns 0.
    engine_.fire(kOnConnected, {Code(id), Code(code), Text(text)});
    return 0;
}

int netTcpDaemonEngine::Listener::FireConnectionRequest(int64_t& accept)
{
    // The argument carries the address of accept, so the handler's answer can reach the caller's
    // variable.
    engine_.fire(kOnConnectionRequest, {EventArg{accept, {}, &accept}});
    return 0;
}

int netTcpDaemonEngine::Listener::FireDataIn(uint16_t id, std::string_view bytes, bool eol)
{
    engine_.fire(kOnDataIn, {Code(id), Text(bytes), EventArg{eol ? 1 : 0, {}}});
    return 0;
}

int netTcpDaemonEngine::Listener::FireDisconnected(uint16_t id, int code, const std::string& text)
{
    engine_.fire(kOnDisconnected, {Code(id), Code(code), Text(text)});
    return 0;
}

int netTcpDaemonEngine::Listener::FireError(int code, const std::string& text)
{
    engine_.fire(kOnError, {Code(code), Text(text)});
    return 0;
}

int netTcpDaemonEngine::Listener::FireReadyToSend(uint16_t id)
{
    engine_.fire(kOnReadyToSend, {Code(id)});
    return 0;
}

// ---- properties ---------------------------------------------------------

int netTcpDaemonEngine::Method(int id, int64_t index)
{
    // Only the connection's existence is checked, and the error is cleared first so that the text
    // recorded is the one set here.
    if (TakesConnectionId(id) && !daemon_.Connection(index)) {
        daemon_.ClearError();
        daemon_.SetErrorText("Invalid ConnectionId.");
        return kErrInvalidConnectionIdMethod;
    }
    return 0;
}

PropValue netTcpDaemonEngine::GetProp(int id, int index)
{
    // DataToSend is excluded because it is write-only; it falls to the second switch and reads as
    // 0.
    if (TakesConnectionId(id) && id != kDataToSend) {
        netDaemonConnection* c = daemon_.Connection(index);
        const bool text = id == kEOL || id == kLocalAddress || id == kRemoteHost;
        if (!c) {
            daemon_.SetErrorText("Invalid ConnectionId");
            // On a missing connection the text properties read as an empty string and the others
            // read as 0.
            return text ? PropValue(std::string()) : PropValue(int64_t{0});
        }
        switch (id) {
        case kAcceptData: return int64_t{c->GetAcceptData()};
        case kBytesSent: return int64_t{c->GetBytesSent()};
        case kConnectionSocket: return int64_t{c->GetSocket()};
        case kConnected: return int64_t{c->GetConnected()};
        case kEOL: return c->GetEOL();
        case kLocalAddress: return c->LocalAddressText(daemon_.GetLocalHost());
        case kRemoteHost: return c->PeerAddress();
        case kRemotePort: return int64_t{c->PeerPort()};
        default: break;
        }
    }
    netDaemonSocket& d = daemon_;
    switch (id) {
    case kInBufferSize: return int64_t{d.InBufferSize};
    case kKeepAlive: return int64_t{d.KeepAlive};
    case kLinger: return int64_t{d.Linger};
    case kListening: return int64_t{d.GetListening()};
    case kLocalHost: return d.GetLocalHost();
    case kLocalPort: return int64_t{d.GetLocalPort()};
    case kMaxLineLength: return int64_t{d.MaxLineLength};
    case kOutBufferSize: return int64_t{d.OutBufferSize};
    case kListenSocket: return int64_t{d.GetListenSocket()};
    case kWinsockInfo: return d.GetWinsockInfo();
    case kWinsockLoaded: return int64_t{d.GetWinsockLoaded()};
    case kWinsockMaxDatagramSize: return int64_t{d.GetWinsockMaxDatagramSize()};
    case kWinsockMaxSockets: return int64_t{d.GetWinsockMaxSockets()};
    case kWinsockPath: return d.GetWinsockPath();
    case kWinsockStatus: return d.GetWinsockStatus();
    default: return int64_t{0}; // write-only or unknown
    }
}

int netTcpDaemonEngine::applyConnectionProp(int id, int index, const PropValue& value)
{
    netDaemonConnection* c = daemon_.Connection(index);
    if (!c) {
        daemon_.SetErrorText("Invalid ConnectionId");
        return netDaemonSocket::kErrInvalidConnectionId;
    }
    // Taken before the setter runs, since Send and SetConnectionConnected may run handlers.
    auto alive = c->AliveToken();
    int code = 0;
    switch (id) {
    case kAcceptData: code = c->SetAcceptData(PropInt(value) != 0); break;
    case kConnected: code = daemon_.SetConnectionConnected(index, PropInt(value)); break;
    case kDataToSend: {
        // A non-string value sends zero bytes; a string longer than INT32_MAX is refused with
        // WSAEMSGSIZE before the narrowing cast.
        const auto* bytes = std::get_if<std::string>(&value);
        if (!bytes)
            code = c->Send("", 0);
        else if (bytes->size() > static_cast<size_t>(INT32_MAX))
            code = ws::WSAEMSGSIZE;
        else
            code = c->Send(bytes->data(), static_cast<int>(bytes->size()));
        break;
    }
    case kEOL: code = c->SetEOL(PropText(value)); break;
    default: return -1;
    }
    // The connection's own text becomes the server's (the connection is
    // never freed inside its setter, but the whole server may be).
    if (code != 0 && *alive && c->LastError())
        daemon_.SetErrorText(c->LastError());
    return code;
}

int netTcpDaemonEngine::applyProp(int id, int index, const PropValue& value)
{
    netDaemonSocket& d = daemon_;
    const int64_t n = PropInt(value);
    switch (id) {
    case kAcceptData:
    case kConnected:
    case kDataToSend:
    case kEOL: return applyConnectionProp(id, index, value);
    // The casts wrap without any check: -1 becomes 4294967295 for the buffer sizes, and LocalPort
    // 70000 becomes 4464.
    case kInBufferSize: d.InBufferSize = static_cast<uint32_t>(n); return 0;
    case kKeepAlive: d.KeepAlive = n != 0; return 0;
    case kLinger: d.Linger = n != 0; return 0;
    case kListening: return d.SetListening(n != 0);
    case kLocalHost: return d.SetLocalHost(PropText(value));
    case kLocalPort: return d.SetLocalPort(static_cast<uint16_t>(n));
    // The check applies to the truncated value, so 65536 becomes 0 and is refused as well.
    case kMaxLineLength:
        // A line buffer without room for one byte could never receive.
        if (static_cast<uint16_t>(n) == 0)
            return ws::WSAEINVAL;
        d.MaxLineLength = static_cast<uint16_t>(n);
        return 0;
    case kOutBufferSize: d.OutBufferSize = static_cast<uint32_t>(n); return 0;
    case kWinsockLoaded: return d.SetWinsockLoaded(n != 0);
    case kWinsockPath: d.SetWinsockPath(PropText(value)); return 0;
    default: return -1; // read-only or unknown
    }
}

int netTcpDaemonEngine::SetProp(int id, int index, const PropValue& value)
{
    // Unknown and read-only ids return -1 from applyProp; the recorder then sets that code's
    // Winsock text, because nothing else has set one.
    daemon_.ClearError();
    const int code = applyProp(id, index, value);
    return daemon_.SetError(code);
}

} // namespace orv
