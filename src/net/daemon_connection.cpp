#include "net/daemon_connection.h"

#include "net/daemon_socket.h"

namespace orv {

netDaemonConnection::netDaemonConnection(netWinsockState& winsock, TargetHandle serverWindow)
    : netSocket(winsock, serverWindow)
{
}

netDaemonConnection::~netDaemonConnection()
{
    if (owned_ != ws::INVALID_SOCKET)
        api().closesocket(owned_);
}

void netDaemonConnection::HandOverSocket()
{
    // Only an open socket is handed over: the connection's close closes it.
    // A socket the connection has already let go of stays the server's.
    if (GetSocket() != ws::INVALID_SOCKET && GetSocket() == owned_) {
        ServerOwned = false;
        owned_ = ws::INVALID_SOCKET;
    }
}

std::string netDaemonConnection::LocalAddressText(const std::string& fallback) const
{
    uint32_t address = 0;
    if (GetSocket() != ws::INVALID_SOCKET && api().getsockname(GetSocket(), &address, nullptr) == 0)
        return api().inet_ntoa(address);
    return fallback;
}

std::string netDaemonConnection::PeerAddress() const
{
    uint32_t address = 0;
    if (GetSocket() != ws::INVALID_SOCKET && api().getpeername(GetSocket(), &address, nullptr) == 0)
        return api().inet_ntoa(address);
    return {};
}

uint16_t netDaemonConnection::PeerPort() const
{
    uint16_t port = 0;
    if (GetSocket() != ws::INVALID_SOCKET && api().getpeername(GetSocket(), nullptr, &port) == 0)
        return port;
    return 0;
}

intptr_t netDaemonConnection::HandleMessage(uint32_t msg, uintptr_t w, intptr_t l)
{
    auto alive = AliveToken();
    ++BusyDepth;
    struct Lower {
        netDaemonConnection& c;
        std::shared_ptr<const bool> alive;
        ~Lower()
        {
            if (!*alive)
                return;
            if (c.Server)
                c.Server->leaveBusy(c);
            else
                --c.BusyDepth;
        }
    } lower{*this, alive};
    return WindowMessage(msg, w, l);
}

int netDaemonConnection::OnConnected(int, const std::string&) { return 0; }

int netDaemonConnection::OnDataIn(std::string_view bytes, bool eol)
{
    if (!Server)
        return 0;
    if (bytes.empty())
        return Server->FireDataIn(ConnectionId, std::string_view("", 0), eol);
    // The bytes lie in this connection's line buffer, which keeps one byte
    // of room behind its capacity: the text is terminated in place for the
    // call and the byte put back afterwards.
    char* end = const_cast<char*>(bytes.data()) + bytes.size();
    const char saved = *end;
    *end = '\0';
    auto alive = AliveToken();
    struct Restore {
        char* end;
        char saved;
        std::shared_ptr<const bool> alive;
        ~Restore()
        {
            if (*alive)
                *end = saved;
        }
    } restore{end, saved, alive};
    return Server->FireDataIn(ConnectionId, bytes, eol);
}

int netDaemonConnection::OnDisconnected(int code, const std::string& text)
{
    if (Server)
        Server->connectionDisconnected(*this, code, text.substr(0, 100));
    return 0;
}

int netDaemonConnection::OnError(int code, const std::string& text)
{
    return Server ? Server->FireError(code, text) : 0;
}

int netDaemonConnection::OnReadyToSend() { return Server ? Server->FireReadyToSend(ConnectionId) : 0; }

} // namespace orv
