// The text of a host request's status code, as the user sees it after
// "Connect Failure : code was <code> : ".
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The message-table text of the status (801 has none: ""); any code
// without a text gives "Unknown error".
std::string RemoteErrorText(int32_t status);

} // namespace orv
