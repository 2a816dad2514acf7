// Text as a person gives it (UTF-8) in the host protocol's single-byte code
// page, Windows-1252: the simulated host's own table, written apart from the
// client's so that the two check each other.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvfake {

// The bytes of the text, one a character; nullopt when the text is no UTF-8
// or holds a character the code page has no byte for. The five bytes the
// code page leaves undefined stand for the C1 control of their own value.
std::optional<std::string> Windows1252FromUtf8(std::string_view utf8);

} // namespace orvfake
