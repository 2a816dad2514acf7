/*
 * Trims trailing line ends from extra header text, then appends exactly one CR LF.
 */
#include "inet/extra_headers.h"

namespace orv {

std::string NormaliseExtraHeaders(std::string_view headers)
{
    if (headers.empty())
        return {};
    // Example: "X: 1\n\r\n" loses both line ends and returns "X: 1\r\n".
    while (!headers.empty() && headers.back() == '\n') {
        headers.remove_suffix(1);
        if (!headers.empty() && headers.back() == '\r')
            headers.remove_suffix(1);
    }
    return std::string(headers) + "\r\n";
}

} // namespace orv
