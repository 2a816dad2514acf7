// The product's own network endpoints that are not user messages. They sit in
// the reserved ".invalid" domain (as do the addresses of the message table),
// so that no build of this program ever reaches a real server with them;
// a deployment replaces them.
#pragma once

namespace orv {

// The mail server the mailing-list messages are sent through.
inline constexpr char kMailServer[] = "mail.orvalen.invalid";

} // namespace orv
