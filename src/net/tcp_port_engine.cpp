/*
 * netTcpPortEngine owns one PortConnection, a netSocket bound to the Winsock state that every
 * client engine shares. GetProp and SetProp dispatch property ids to the connection's getters and
 * setters, and ignore the index. The connection's event hooks pack their arguments into EventArg
 * lists, which fire hands to the owner's callback. SetProp clears the connection's error before
 * each setter and records the setter's result afterwards, so GetLastError describes the latest
 * failing set.
 */
#include "net/tcp_port_engine.h"

#include <new>

namespace orv {

netWinsockState& netTcpPortEngine::Winsock()
{
    // A function-local static is built once, on first use and with thread-safe initialisation. It
    // uses the real socket calls, and every client engine and PortConnection shares it.
    static netWinsockState state;
    return state;
}

// This resets the shared state to "Down" with the placeholder table, whatever references are still
// counted.
void netTcpPortEngine::GlobalInit() { Winsock().GlobalInit(); }

std::unique_ptr<netTcpPortEngine> netTcpPortEngine::Create(void* owner, EngineCallback callback)
{
    try {
        // Plain new is used because make_unique cannot reach the private constructor. Only
        // bad_alloc becomes null; any other exception from the constructor propagates.
        return std::unique_ptr<netTcpPortEngine>(new netTcpPortEngine(owner, std::move(callback)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

netTcpPortEngine::netTcpPortEngine(void* owner, EngineCallback callback)
    : connection_(*this), callback_(std::move(callback)), owner_(owner)
{
    // Defaults: an empty EOL, 2048-byte buffers and line limit, graceful linger, and ports 0.
    // Winsock loading is requested last, after every other setting is in place.
    connection_.SetEOL({});
    connection_.SetInBufferSize(2048);
    connection_.SetKeepAlive(false);
    connection_.SetLinger(true);
    connection_.SetLocalPort(0);
    connection_.SetMaxLineLength(2048);
    connection_.SetOutBufferSize(2048);
    connection_.SetRemoteHost({});
    connection_.SetRemotePort(0);
    connection_.SetWinsockLoaded(true);
}

int netTcpPortEngine::fire(int eventId, std::vector<EventArg> args)
{
    // With no callback, every event returns 0.
    if (!callback_)
        return 0;
    return callback_(owner_, eventId, args);
}

netTcpPortEngine::PortConnection::PortConnection(netTcpPortEngine& engine) : netSocket(Winsock()), engine_(engine) {}

int netTcpPortEngine::PortConnection::OnConnected(int code, const std::string& text)
{
    // Codes are reported as 16-bit unsigned values, so -1 becomes 65535. The text always goes at
    // index 1 with value 0, the layout EventCallback reads.
    return engine_.fire(kOnConnected, {EventArg{code & 0xFFFF, {}}, EventArg{0, text}});
}

int netTcpPortEngine::PortConnection::OnDataIn(std::string_view bytes, bool eol)
{
    // The view points into the connection's data and is only valid during this call; the wrapper
    // copies it before running the handler.
    return engine_.fire(kOnDataIn, {EventArg{0, bytes}, EventArg{eol ? 1 : 0, {}}});
}

int netTcpPortEngine::PortConnection::OnDisconnected(int code, const std::string& text)
{
    return engine_.fire(kOnDisconnected, {EventArg{code & 0xFFFF, {}}, EventArg{0, text}});
}

int netTcpPortEngine::PortConnection::OnError(int code, const std::string& text)
{
    return engine_.fire(kOnError, {EventArg{code & 0xFFFF, {}}, EventArg{0, text}});
}

int netTcpPortEngine::PortConnection::OnReadyToSend() { return engine_.fire(kOnReadyToSend, {}); }

// The index is ignored. Numeric values are widened to int64_t, and the write-only kDataToSend
// reads as 0.
PropValue netTcpPortEngine::GetProp(int id, int)
{
    netSocket& c = connection_;
    switch (id) {
    case kAcceptData: return int64_t{c.GetAcceptData()};
    case kBytesSent: return int64_t{c.GetBytesSent()};
    case kConnected: return int64_t{c.GetConnected()};
    case kEOL: return c.GetEOL();
    case kInBufferSize: return int64_t{c.GetInBufferSize()};
    case kKeepAlive: return int64_t{c.GetKeepAlive()};
    case kLinger: return int64_t{c.GetLinger()};
    case kLocalHost: return c.GetLocalHost();
    case kLocalPort: return int64_t{c.GetLocalPort()};
    case kMaxLineLength: return int64_t{c.GetMaxLineLength()};
    case kOutBufferSize: return int64_t{c.GetOutBufferSize()};
    case kRemoteHost: return c.GetRemoteHost();
    case kRemotePort: return int64_t{c.GetRemotePort()};
    case kSocket: return int64_t{c.GetSocket()};
    case kWinsockInfo: return c.GetWinsockInfo();
    case kWinsockLoaded: return int64_t{c.GetWinsockLoaded()};
    case kWinsockMaxDatagramSize: return int64_t{c.GetWinsockMaxDatagramSize()};
    case kWinsockMaxSockets: return int64_t{c.GetWinsockMaxSockets()};
    case kWinsockPath: return c.GetWinsockPath();
    case kWinsockStatus: return c.GetWinsockStatus();
    default: return int64_t{0}; // write-only or unknown
    }
}

int netTcpPortEngine::applyProp(int id, const PropValue& value)
{
    netSocket& c = connection_;
    // PropInt is taken once for every id. Text properties read the value with PropText instead.
    const int64_t n = PropInt(value);
    switch (id) {
    case kAcceptData: return c.SetAcceptData(n != 0);
    case kConnected: return c.SetConnected(n != 0);
    case kDataToSend: {
        const auto* bytes = std::get_if<std::string>(&value);
        // A value that is not a string sends zero bytes. A string longer than INT32_MAX is refused
        // with WSAEMSGSIZE before Send, because Send takes an int length.
        if (!bytes)
            return c.Send("", 0);
        if (bytes->size() > static_cast<size_t>(INT32_MAX))
            return ws::WSAEMSGSIZE;
        return c.Send(bytes->data(), static_cast<int>(bytes->size()));
    }
    case kEOL: return c.SetEOL(PropText(value));
    case kInBufferSize: return c.SetInBufferSize(static_cast<int32_t>(n));
    case kKeepAlive: return c.SetKeepAlive(n != 0);
    case kLinger: return c.SetLinger(n != 0);
    // The uint16_t cast keeps the low 16 bits, matching the wrapper's 0xFFFF mask.
    case kLocalPort: return c.SetLocalPort(static_cast<uint16_t>(n));
    case kMaxLineLength: return c.SetMaxLineLength(static_cast<uint16_t>(n));
    case kOutBufferSize: return c.SetOutBufferSize(static_cast<int32_t>(n));
    case kRemoteHost: return c.SetRemoteHost(PropText(value));
    case kRemotePort: return c.SetRemotePort(static_cast<uint16_t>(n));
    case kWinsockLoaded: return c.SetWinsockLoaded(n != 0);
    // SetWinsockPath reports nothing, so setting the path always succeeds.
    case kWinsockPath: c.SetWinsockPath(PropText(value)); return 0;
    // Read-only ids such as kBytesSent and kSocket, and unknown ids, fail with -1.
    default: return -1; // read-only or unknown
    }
}

int netTcpPortEngine::SetProp(int id, int, const PropValue& value)
{
    // Clearing first keeps an earlier failure's text from remaining after a success. The value
    // SetError returns is what TnetCore treats as failure when nonzero.
    connection_.ClearError();
    const int code = applyProp(id, value);
    return connection_.SetError(code);
}

} // namespace orv
