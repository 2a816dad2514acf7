// The product's own network endpoints that are not user messages. They sit in
// the reserved ".invalid" domain (as do the addresses of the message table),
// so that no build of this program ever reaches a real server with them;
// a deployment replaces them.
//
// Two switches point them elsewhere (tests, a local trial):
// ORVRC_VERSION_URL replaces the version file's address and
// ORVRC_MAIL_SERVER ("host" or "host:port") the mail server.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The mail server the mailing-list messages are sent through.
inline constexpr char kMailServer[] = "mail.orvalen.invalid";
inline constexpr int kMailPort = 25;

// Every wait of the version check and of the mailing-list send ends after
// this long (the protocol components wait without end by default).
inline constexpr uint32_t kOnlineTimeoutMs = 30000;

struct MailServerAddress {
    std::string host;
    int port = kMailPort;
};

// The version file of the new-version check: $ORVRC_VERSION_URL when set
// and not empty, else the address of the message table.
std::string VersionFileUrl();

// The mailing list's mail server: $ORVRC_MAIL_SERVER when it is a host,
// optionally followed by ":" and a port of 1..65535; else kMailServer on
// port 25 (a value with a bad port is not used).
MailServerAddress MailServerEndpoint();

// The parse of a "host[:port]" value; false when it is not one.
bool ParseMailServer(const std::string& value, MailServerAddress& address);

} // namespace orv
