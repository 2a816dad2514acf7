/*
 * Resolves the version file address and the mail server from environment overrides, falling back
 * to the message table and the built-in constants.
 */
#include "remote/messages/product_endpoints.h"

#include "remote/messages/messages.h"

#include <charconv>
#include <cstdlib>

namespace orv {

std::string VersionFileUrl()
{
    const char* url = std::getenv("ORVRC_VERSION_URL");
    if (url && *url)
        return url;
    return LoadResString(msg::VersionFileAddress);
}

bool ParseMailServer(const std::string& value, MailServerAddress& address)
{
    // rfind takes the last colon, so "a:b:25" gives host "a:b" and port 25. With no colon,
    // substr(0, npos) keeps the whole value as the host.
    const size_t colon = value.rfind(':');
    const std::string host = value.substr(0, colon);
    if (host.empty())
        return false;
    int port = kMailPort;
    if (colon != std::string::npos) {
        const char* begin = value.data() + colon + 1;
        const char* end = value.data() + value.size();
        const auto [stop, ec] = std::from_chars(begin, end, port);
        // from_chars must consume every byte after the colon, so "host:", "host:25x" and "host:0"
        // all fail.
        if (begin == end || ec != std::errc() || stop != end || port < 1 || port > 65535)
            return false;
    }
    address = {host, port};
    return true;
}

MailServerAddress MailServerEndpoint()
{
    MailServerAddress address{kMailServer, kMailPort};
    // address is written only on a successful parse, so a bad value keeps the default.
    if (const char* value = std::getenv("ORVRC_MAIL_SERVER"))
        ParseMailServer(value, address);
    return address;
}

} // namespace orv
