// The text side of the HTTP client, without a socket: the request settings,
// URL parsing, Basic authorisation, the request head, the header split and
// the status check.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace orv {

// The settings of the next request, as the component's properties hold them.
struct HttpSettings {
    std::string DefaultScheme = "http";
    uint16_t DefaultPort = 80;

    std::string Accept;
    std::string AttachedFile;
    std::string Authorization;
    std::string ContentType;
    std::string From;
    std::string HTTPVersion = "HTTP/1.0";
    std::string IfModifiedSince;
    std::string ExtraHeaders;
    std::string Password;
    std::string PostData; // bytes, zero bytes allowed
    std::string Pragma;
    uint16_t ProxyPort = 80;
    std::string ProxyServer;
    std::string Referer;
    std::string StatusLine;
    std::string URL;
    std::string URLPath = "/";
    uint16_t URLPort = 80;
    std::string URLScheme = "http";
    std::string URLServer;
    std::string User;
    std::string UserAgent;
};

// Sets URL and everything it names: scheme, server, port (0 when it is not
// a number up to 65535), path ("/" when none), and the user name and
// password written before "@". Another server forgets the credentials.
void SetHttpUrl(HttpSettings& s, std::string_view url);

// Authorization := "Basic " + base64(User ":" Password), or empty when both
// are empty.
void UpdateAuthorization(HttpSettings& s);

// The request line and headers up to and including the CR LF that ends the
// last generated header, then ExtraHeaders (normalised and stored back).
// The request target is absolute through a proxy. The empty line that ends
// the head is not included.
std::string BuildRequestHead(HttpSettings& s, std::string_view method);

// A response header line split into field and value: a line starting with
// a byte below 33 continues the previous header (empty field); the value
// loses one blank after the colon; a line without a colon is all field.
std::pair<std::string, std::string> SplitHeaderLine(std::string_view line);

// The outcome of a request that ended with code: 301 stays 301; a status
// line whose status does not start with "2" gives 151 with the status text
// (after the first blank) in text; otherwise code.
int HttpStatusCheck(int code, std::string_view statusLine, std::string& text);

// The component's own codes.
enum : int {
    kErrHttpBusy = 143,
    kErrHttpStatus = 151,
    kErrHttpNoServer = 152,
    kErrHttpBadScheme = 153,
    kErrHttpTooLong = 154, // "Response too long": past the request's response limit
    kErrHttpCantOpenFile = 302,
    kErrHttpReadFile = 6,
    kErrHttpLocalFile = 7,
};

} // namespace orv
