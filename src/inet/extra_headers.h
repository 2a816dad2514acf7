// The caller's further header lines of the HTTP and SMTP components.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// Made to end in exactly one CR LF (trailing line ends removed, one CR LF
// appended); empty stays empty.
std::string NormaliseExtraHeaders(std::string_view headers);

} // namespace orv
