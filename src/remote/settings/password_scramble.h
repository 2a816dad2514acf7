// The reversible transform the program's administrator and user passwords
// are stored in. It takes no key: it only keeps the text from being read at a
// glance in the settings record.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// Reverses the text, then adds (i mod 4) to the byte at each position i
// counted from 1, wrapping within 0..255: "abc" becomes "ddd".
std::string ScramblePassword(std::string_view text);

// The inverse: subtracts (i mod 4) at each position i, then reverses.
std::string UnscramblePassword(std::string_view text);

} // namespace orv
