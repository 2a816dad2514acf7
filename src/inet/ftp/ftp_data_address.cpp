/*
 * Converts FTP data-connection addresses between wire text and values: ParsePasvReply reads a PASV
 * reply into a dotted host and port, and PortArgument builds the six-number PORT argument.
 */
#include "inet/ftp/ftp_data_address.h"

#include <cstdio>

namespace orv {

bool ParsePasvReply(std::string_view reply, FtpDataAddress& address)
{
    if (reply.substr(0, 3) != "227")
        return false;
    const size_t open = reply.find('(');
    if (open == std::string_view::npos)
        return false;

    unsigned numbers[6] = {};
    size_t pos = open + 1;
    for (unsigned& n : numbers) {
        if (pos >= reply.size())
            break;
        unsigned value = 0;
        while (pos < reply.size() && reply[pos] >= '0' && reply[pos] <= '9') {
            value = value * 10 + static_cast<unsigned>(reply[pos] - '0');
            if (value > 255)
                return false; // no byte of an address or port
            ++pos;
        }
        n = value;
        ++pos; // the separator
    }

    char host[16];
    std::snprintf(host, sizeof host, "%u.%u.%u.%u", numbers[0], numbers[1], numbers[2], numbers[3]);
    address.Host = host;
    // Example: p1=19, p2=137 gives 19*256+137 = 5001.
    address.Port = static_cast<uint16_t>(numbers[4] * 256 + numbers[5]);
    return true;
}

std::string PortArgument(uint32_t address, uint16_t port)
{
    // Reads the address's bytes in memory order, which for network byte order is the dotted order.
    const auto* b = reinterpret_cast<const unsigned char*>(&address);
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d,%d", b[0], b[1], b[2], b[3], port >> 8, port & 0xFF);
    return text;
}

} // namespace orv
