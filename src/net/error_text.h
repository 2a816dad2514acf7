// The socket error texts: "[code] text" for the Winsock codes of the table,
// "[code] (no description available)" for any other code.
#pragma once

#include <string>

namespace orv {

// The table's text for a code (looked up by the low 16 bits), or null.
const char* WinsockErrorDescription(int code);

// "[%d] %s" with the full code and the table's text, or
// "[%d] (no description available)".
std::string ErrorText(int code);

} // namespace orv
