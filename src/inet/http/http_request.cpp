/*
 * Turns settings into request text and reads response text without a socket: SetHttpUrl splits a
 * URL into the settings' fields and credentials, UpdateAuthorization derives the Basic header from
 * them, BuildRequestHead writes the request line and headers, and SplitHeaderLine and
 * HttpStatusCheck interpret what comes back. BuildRequestHead stores ExtraHeaders back in
 * normalised form, so it changes the settings it reads.
 */
#include "inet/http/http_request.h"

#include "inet/extra_headers.h"

#include "platform/text/base64.h"
#include "platform/text/latin1_case.h"

namespace orv {

namespace {

// Decimal digits up to the first other byte; 0 when none or above 65535.
uint16_t parsePort(std::string_view text)
{
    // "8080/x" gives 8080; "99999" passes 65535 at its fifth digit and gives 0; "" gives 0.
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + static_cast<uint32_t>(c - '0');
        if (value > 65535)
            return 0;
    }
    return static_cast<uint16_t>(value);
}

} // namespace

void SetHttpUrl(HttpSettings& s, std::string_view url)
{
    s.URL = std::string(url);
    // Fields the URL does not mention start from the defaults.
    s.URLScheme = s.DefaultScheme;
    s.URLPort = s.DefaultPort;
    s.URLPath.clear();

    std::string_view rest = url;
    // The first colon ends the scheme, whatever precedes it; "http" gives port 80, "https" 443,
    // and any other scheme keeps DefaultPort.
    if (const size_t colon = rest.find(':'); colon != std::string_view::npos) {
        s.URLScheme = std::string(rest.substr(0, colon));
        rest.remove_prefix(colon + 1);
        if (Latin1EqualsIgnoreCase(s.URLScheme, "http"))
            s.URLPort = 80;
        else if (Latin1EqualsIgnoreCase(s.URLScheme, "https"))
            s.URLPort = 443;
    }
    // Only "//" starts an authority; without it server and credentials stay unchanged and the path
    // becomes "/".
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        // The path starts at the first "/" or, when there is none, at the first "?": "//h?x=1"
        // gives the path "?x=1".
        size_t pathAt = rest.find('/');
        if (pathAt == std::string_view::npos)
            pathAt = rest.find('?');
        std::string_view authority = rest;
        if (pathAt != std::string_view::npos) {
            s.URLPath = std::string(rest.substr(pathAt));
            authority = rest.substr(0, pathAt);
        }
        // The port's colon: past a password's colon when an "@" follows it.
        size_t colon = authority.find(':');
        // "u:p@h:81" finds the colon after "u", sees an "@" after it, and moves on to the colon
        // before "81".
        if (colon != std::string_view::npos && authority.find('@', colon) != std::string_view::npos)
            colon = authority.find(':', colon + 1);
        if (colon != std::string_view::npos) {
            s.URLPort = parsePort(authority.substr(colon + 1));
            authority = authority.substr(0, colon);
        }
        // Credentials are cleared only when a server was already set and differs; the comparison
        // still includes any "user@" part.
        if (authority != s.URLServer && !s.URLServer.empty()) {
            s.User.clear();
            s.Password.clear();
            s.Authorization.clear();
        }
        s.URLServer = std::string(authority);
        if (const size_t at = authority.find('@'); at != std::string_view::npos) {
            s.URLServer = std::string(authority.substr(at + 1));
            const std::string_view credentials = authority.substr(0, at);
            if (const size_t sep = credentials.find(':'); sep != std::string_view::npos) {
                s.Password = std::string(credentials.substr(sep + 1));
                s.User = std::string(credentials.substr(0, sep));
            } else {
                s.User = std::string(credentials);
            }
            UpdateAuthorization(s);
        }
    }
    if (s.URLPath.empty())
        s.URLPath = "/";
}

void UpdateAuthorization(HttpSettings& s)
{
    s.Authorization.clear();
    if (s.User.empty() && s.Password.empty())
        return;
    // User "a" and Password "b" encode "a:b", giving "Basic YTpi".
    s.Authorization = "Basic " + Base64Encode(s.User + ":" + s.Password);
}

std::string BuildRequestHead(HttpSettings& s, std::string_view method)
{
    std::string head;
    head.append(method).append(" ");
    // Through a proxy the target is absolute: scheme, server and, when it differs from
    // DefaultPort, the port.
    if (!s.ProxyServer.empty()) {
        head.append(s.URLScheme).append("://").append(s.URLServer);
        if (s.URLPort != s.DefaultPort)
            head.append(":").append(std::to_string(s.URLPort));
    }
    // "http://h?x=1" has the path "?x=1"; servers want a target from "/".
    if (!s.URLPath.empty() && s.URLPath[0] == '?')
        head.append("/");
    head.append(s.URLPath).append(" ").append(s.HTTPVersion);

    // A Host line is generated unless ExtraHeaders begins with "Host:" in any case; a Host header
    // later in ExtraHeaders does not count.
    const bool hostGiven = s.ExtraHeaders.size() >= 5 && Latin1EqualsIgnoreCase(std::string_view(s.ExtraHeaders).substr(0, 5), "host:");
    if (!hostGiven)
        head.append("\r\nHost: ").append(s.URLServer);
    auto header = [&head](const char* name, const std::string& value) {
        if (!value.empty())
            head.append("\r\n").append(name).append(value);
    };
    header("Authorization: ", s.Authorization);
    header("Accept: ", s.Accept);
    header("From: ", s.From);
    header("User-Agent: ", s.UserAgent);
    header("IfModifiedSince: ", s.IfModifiedSince);
    header("Referer: ", s.Referer);
    header("Pragma: ", s.Pragma);
    head.append("\r\n");
    if (!s.ExtraHeaders.empty()) {
        // Stored back, so the next head and GetProp see the normalised text.
        s.ExtraHeaders = NormaliseExtraHeaders(s.ExtraHeaders);
        head.append(s.ExtraHeaders);
    }
    return head;
}

std::pair<std::string, std::string> SplitHeaderLine(std::string_view line)
{
    if (line.empty())
        return {};
    // A space or control byte marks a continuation; that first byte is dropped and the rest is the
    // value.
    if (static_cast<unsigned char>(line[0]) < 33)
        return {std::string(), std::string(line.substr(1))};
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return {std::string(line), std::string()};
    std::string_view value = line.substr(colon + 1);
    if (!value.empty() && value[0] == ' ')
        value.remove_prefix(1);
    return {std::string(line.substr(0, colon)), std::string(value)};
}

int HttpStatusCheck(int code, std::string_view statusLine, std::string& text)
{
    text.clear();
    // An empty status line leaves the code unchanged.
    if (code == 301 || statusLine.empty())
        return code;
    const size_t blank = statusLine.find(' ');
    // A status line without a blank fails with no text.
    if (blank == std::string_view::npos)
        return kErrHttpStatus;
    const std::string_view status = statusLine.substr(blank + 1);
    if (!status.empty() && status[0] == '2')
        return code;
    text = std::string(status);
    return kErrHttpStatus;
}

} // namespace orv
