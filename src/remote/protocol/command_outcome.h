// What a host command came to, as its caller shows it: a code and its text.
// The code is the reply's status (its text from the message table), or,
// when the request could not even start (an address that is no address, no
// socket to be had), the socket layer's error code and text. Callers show
// the outcome and never look into the socket layer's exceptions.
#pragma once

#include "remote/protocol/request_codes.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orv {

struct CommandOutcome {
    int32_t code = 0;
    std::string text;

    bool Succeeded() const { return code == StatusSuccess; }
};

// Runs a command that returns the reply's status.
CommandOutcome RunCommand(const std::function<int32_t()>& command);

} // namespace orv
