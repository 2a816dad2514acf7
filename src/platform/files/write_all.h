// Writes every byte to a file descriptor, going on after short writes and
// interrupted calls.
#pragma once

#include <string_view>

namespace orv {

// False when a write fails (errno tells why); nothing is retried then.
bool WriteAll(int fd, std::string_view bytes);

} // namespace orv
