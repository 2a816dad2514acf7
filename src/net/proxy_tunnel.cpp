// The HTTP proxy tunnel of the connection object: after the TCP connect to
// the proxy, "CONNECT host:port HTTP/1.0" (with basic authorisation when a
// user or password is set); the proxy's reply is collected until its blank
// line, and only a 2xx status reports the connection as up.
#include "net/net_socket.h"

#include "platform/text/base64.h"

#include <cstdio>

namespace orv {

namespace {
// The longest proxy reply collected while the tunnel is set up.
constexpr size_t kMaxProxyReply = 64 * 1024;
} // namespace

int netSocket::tunnelConnectCompleted(int error)
{
    tunnel_.reply.clear();
    tunnel_.writeHeld = false;
    if (tunnel_.type != kTunnelHttp || error != 0) {
        tunnel_.pending = false;
        return NotifyConnected(error);
    }
    tunnel_.pending = true;
    std::string request = "CONNECT " + remoteHost_ + ":" + std::to_string(remotePort_) + " HTTP/1.0\r\n";
    if (!tunnel_.user.empty() || !tunnel_.password.empty())
        request += "Proxy-authorization: basic " + Base64Encode(tunnel_.user + ":" + tunnel_.password) + "\r\n";
    request += "\r\n";
    Send(request.data(), static_cast<int>(request.size()));
    return 0;
}

int netSocket::tunnelDataIn(std::string_view bytes, bool eol)
{
    const size_t before = tunnel_.reply.size();
    tunnel_.reply.append(bytes.data(), bytes.size());
    if (eol)
        tunnel_.reply += lines_.EOL();

    auto alive = AliveToken();
    const uint32_t serial = serial_;
    auto refuse = [&] {
        tunnel_.pending = false;
        tunnel_.writeHeld = false;
        std::string reply = std::move(tunnel_.reply);
        tunnel_.reply.clear();
        if (reply.size() > kMaxProxyReply)
            reply.resize(kMaxProxyReply);
        NotifyError(kErrProxyRefused, reply);
        if (!*alive || serial_ != serial)
            return 0;
        return NotifyConnected(kErrProxyRefused);
    };
    // "HTTP/1.x 2.." is the only answer that opens the tunnel.
    if (tunnel_.reply.size() > 9 && tunnel_.reply[9] != '2')
        return refuse();

    size_t end = std::string::npos;
    const size_t crlf = tunnel_.reply.find("\r\n\r\n");
    const size_t lf = tunnel_.reply.find("\n\n");
    if (crlf != std::string::npos)
        end = crlf + 4;
    if (lf != std::string::npos && (end == std::string::npos || lf + 2 < end))
        end = lf + 2;
    if (end == std::string::npos) {
        // A reply that grows past any real proxy's without ending is refused.
        return tunnel_.reply.size() > kMaxProxyReply ? refuse() : 0;
    }

    tunnel_.pending = false;
    // Bytes of this delivery behind the end of the proxy's reply belong to
    // the host: they are passed on once the connection is reported.
    std::string extra;
    if (end < before + bytes.size())
        extra.assign(bytes.substr(end - before));
    const bool writeHeld = tunnel_.writeHeld;
    tunnel_.writeHeld = false;

    NotifyConnected(0);
    if (!*alive || serial_ != serial || !connected_)
        return 0;
    if (writeHeld) {
        OnReadyToSend();
        if (!*alive || serial_ != serial || !connected_)
            return 0;
    }
    if (!extra.empty())
        return OnDataIn(extra, eol);
    return 0;
}

} // namespace orv
