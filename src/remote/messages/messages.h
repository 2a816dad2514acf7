// The table of user messages: almost every text the program shows lives here
// under a fixed numeric id (65088-65311), and callers name it through one of
// the constants of orv::msg.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// A reference to one message of the table.
struct MessageRef {
    std::uint16_t id;
};

namespace msg {
#define ORV_MESSAGE(id, name, text) inline constexpr MessageRef name{id};
#include "remote/messages/message_texts.inc"
#undef ORV_MESSAGE
} // namespace msg

// The text of the referenced message; an id without an entry gives "".
std::string LoadResString(MessageRef message);

} // namespace orv
