// Base64 of a block of bytes on one line, as the proxy's basic authorisation
// and the mail engine's headers carry it.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// Standard base64 of the bytes, "=" padded, no line breaks.
std::string Base64Encode(std::string_view bytes);

} // namespace orv
