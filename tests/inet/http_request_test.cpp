// The HTTP client's text side without a socket: URL parsing, Basic
// authorisation, the request head, the header split and the status check.
#include "inet/extra_headers.h"
#include "inet/http/http_request.h"

#include <gtest/gtest.h>

using namespace orv;

// The port defaults to 443 for https in any letter case and to 80 otherwise, ftp included; digits
// are read up to the first non-digit, so "12ab" gives 12, while an empty port or one above 65535
// gives 0. Without "//" the scheme becomes http, the server stays empty and the path is "/".
TEST(HttpUrl, ParsesSchemeServerPortPathAndCredentials)
{
    struct Case {
        const char* url;
        const char* scheme;
        const char* server;
        int port;
        const char* path;
        const char* user;
        const char* password;
    } cases[] = {
        {"http://h/a/b?x=1", "http", "h", 80, "/a/b?x=1", "", ""},
        {"scheme://u:p@h:8080", "scheme", "h", 8080, "/", "u", "p"},
        {"http://u@h/x", "http", "h", 80, "/x", "u", ""},
        {"https://h", "https", "h", 443, "/", "", ""},
        {"HTTPS://h/", "HTTPS", "h", 443, "/", "", ""},
        {"http://h:8080", "http", "h", 8080, "/", "", ""},
        {"http://h:99999/", "http", "h", 0, "/", "", ""},  // no such port
        {"http://h:65535/", "http", "h", 65535, "/", "", ""},
        {"http://h:12ab/", "http", "h", 12, "/", "", ""},  // digits up to the first other byte
        {"http://h:/", "http", "h", 0, "/", "", ""},
        {"http://h?x=1", "http", "h", 80, "?x=1", "", ""},
        {"ftp://h", "ftp", "h", 80, "/", "", ""},
        {"h/x", "http", "", 80, "/", "", ""},             // no "//": the server stays
    };
    for (const Case& c : cases) {
        HttpSettings s;
        SetHttpUrl(s, c.url);
        EXPECT_EQ(s.URL, c.url);
        EXPECT_EQ(s.URLScheme, c.scheme) << c.url;
        EXPECT_EQ(s.URLServer, c.server) << c.url;
        EXPECT_EQ(s.URLPort, c.port) << c.url;
        EXPECT_EQ(s.URLPath, c.path) << c.url;
        EXPECT_EQ(s.User, c.user) << c.url;
        EXPECT_EQ(s.Password, c.password) << c.url;
    }
}

// Credentials belong to a server: a URL for the same host keeps User, Password and Authorization,
// one naming no server leaves them, and a different host clears all three.
TEST(HttpUrl, AnotherServerForgetsTheCredentialsTheSameServerKeepsThem)
{
    HttpSettings s;
    SetHttpUrl(s, "http://h/");
    s.User = "u";
    s.Password = "p";
    UpdateAuthorization(s);
    SetHttpUrl(s, "http://h/other");
    EXPECT_EQ(s.User, "u");
    EXPECT_EQ(s.Authorization, "Basic dTpw");
    SetHttpUrl(s, "h2/x"); // no server in it: kept
    EXPECT_EQ(s.User, "u");
    SetHttpUrl(s, "http://g/");
    EXPECT_EQ(s.URLServer, "g");
    EXPECT_EQ(s.User, "");
    EXPECT_EQ(s.Password, "");
    EXPECT_EQ(s.Authorization, "");
}

// Authorization becomes "Basic " plus the Base64 of user:password, built even when only one side
// is set; only both empty clears it, and the stale value is replaced in every row.
TEST(HttpUrl, BasicAuthorisation)
{
    const struct {
        const char *user, *password, *expected;
    } cases[] = {{"u", "", "Basic dTo="}, {"", "p", "Basic OnA="}, {"user", "pass", "Basic dXNlcjpwYXNz"}, {"", "", ""}};
    for (const auto& c : cases) {
        HttpSettings s;
        s.User = c.user;
        s.Password = c.password;
        s.Authorization = "stale";
        UpdateAuthorization(s);
        EXPECT_EQ(s.Authorization, c.expected) << c.user << ":" << c.password;
    }
}

// Trailing line ends are cut and exactly one CR LF is appended, so a bare LF becomes CR LF; inner
// CR LF pairs stay and an empty text stays empty.
TEST(HttpRequest, ExtraHeadersEndInExactlyOneLineEnd)
{
    const std::pair<const char*, const char*> cases[] = {
        {"X\r\n\r\n", "X\r\n"}, {"X\n", "X\r\n"}, {"X", "X\r\n"}, {"A: 1\r\nB: 2", "A: 1\r\nB: 2\r\n"}, {"", ""}};
    for (auto [in, out] : cases)
        EXPECT_EQ(NormaliseExtraHeaders(in), out) << in;
}

TEST(HttpRequest, TheHeadHoldsTheGivenHeadersInTheirOrder)
{
    struct Case {
        const char* name;
        std::function<void(HttpSettings&)> setup;
        const char* method;
        const char* head;
    } cases[] = {
        {"plain", [](HttpSettings& s) { SetHttpUrl(s, "http://h/"); s.UserAgent = "UA"; }, "GET",
         "GET / HTTP/1.0\r\nHost: h\r\nUser-Agent: UA\r\n"},
        {"no agent", [](HttpSettings& s) { SetHttpUrl(s, "http://h:81/x"); }, "HEAD", "HEAD /x HTTP/1.0\r\nHost: h\r\n"},
        {"through a proxy, with a port", [](HttpSettings& s) { SetHttpUrl(s, "http://h:81/x"); s.ProxyServer = "p"; },
         "GET", "GET http://h:81/x HTTP/1.0\r\nHost: h\r\n"},
        {"a query without a path", [](HttpSettings& s) { SetHttpUrl(s, "http://h?x=1"); }, "GET",
         "GET /?x=1 HTTP/1.0\r\nHost: h\r\n"},
        {"every header",
         [](HttpSettings& s) {
             SetHttpUrl(s, "http://u:p@h/");
             s.Accept = "*/*";
             s.From = "me@x";
             s.UserAgent = "UA";
             s.IfModifiedSince = "Sat, 1 Jan 2005";
             s.Referer = "http://r/";
             s.Pragma = "no-cache";
             s.ExtraHeaders = "X-A: 1\n";
         },
         "POST",
         "POST / HTTP/1.0\r\nHost: h\r\nAuthorization: Basic dTpw\r\nAccept: */*\r\nFrom: me@x\r\nUser-Agent: UA\r\n"
         "IfModifiedSince: Sat, 1 Jan 2005\r\nReferer: http://r/\r\nPragma: no-cache\r\nX-A: 1\r\n"},
        {"a Host line of the caller's", [](HttpSettings& s) { SetHttpUrl(s, "http://h/"); s.ExtraHeaders = "hOsT: other\r\n\r\n"; },
         "GET", "GET / HTTP/1.0\r\nhOsT: other\r\n"},
    };
    for (const Case& c : cases) {
        HttpSettings s;
        // Clearing the agent first means only rows that set one expect a User-Agent line.
        s.UserAgent.clear();
        c.setup(s);
        // In the last row a Host line among the extra headers, matched in any letter case, takes
        // the place of the built one.
        EXPECT_EQ(BuildRequestHead(s, c.method), c.head) << c.name;
    }
}

// The field ends at the first colon and one following space is dropped, so "A:  b" keeps " b"; a
// line without a colon is all field, and one starting with a space or tab gives an empty field and
// the text after that blank.
TEST(HttpResponse, HeaderLinesSplitIntoFieldAndValue)
{
    const struct {
        const char *line, *field, *value;
    } cases[] = {{"A: b", "A", "b"},   {"A:b", "A", "b"},       {"A:  b", "A", " b"},
                 {"NoColon", "NoColon", ""}, {"\tc", "", "c"}, {" d: e", "", "d: e"}};
    for (const auto& c : cases) {
        const auto [field, value] = SplitHeaderLine(c.line);
        EXPECT_EQ(field, c.field) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

// A zero code with a 200 or an empty status line stays 0; any other status, or a bare "HTTP/1.0",
// gives 151 with the text after the version. Code 10054 is kept on a 200 but becomes 151 on a 500,
// while 301 stays 301 with empty text.
TEST(HttpResponse, TheStatusDecidesTheResult)
{
    const struct {
        int code;
        const char* statusLine;
        int result;
        const char* text;
    } cases[] = {
        {0, "HTTP/1.0 200 OK", 0, ""},
        {0, "HTTP/1.1 404 Not Found", 151, "404 Not Found"},
        {0, "HTTP/1.0", 151, ""},
        {0, "HTTP/1.0 301 Moved Permanently", 151, "301 Moved Permanently"},
        {0, "", 0, ""},
        {10054, "HTTP/1.0 200 OK", 10054, ""},
        {10054, "HTTP/1.0 500 Oops", 151, "500 Oops"},
        {301, "HTTP/1.0 500 Oops", 301, ""},
    };
    for (const auto& c : cases) {
        std::string text = "stale";
        EXPECT_EQ(HttpStatusCheck(c.code, c.statusLine, text), c.result) << c.statusLine;
        EXPECT_EQ(text, c.text) << c.statusLine;
    }
}
