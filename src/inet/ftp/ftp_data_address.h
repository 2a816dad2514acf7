// The address of a data connection as the control connection carries it:
// the server's reply to PASV ("227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)")
// and the argument of PORT ("h1,h2,h3,h4,p1,p2").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

struct FtpDataAddress {
    std::string Host; // dotted
    uint16_t Port = 0;
};

// Reads a PASV reply: it must start with "227" and hold "("; the six numbers
// follow the first "(", each a run of digits (none reads as 0) followed by
// one separator; numbers missing at the end of the text are 0. False when
// the reply is not usable: no "227", no "(", or a number above 255.
bool ParsePasvReply(std::string_view reply, FtpDataAddress& address);

// The PORT argument for an IPv4 address (network byte order) and a port.
std::string PortArgument(uint32_t address, uint16_t port);

} // namespace orv
