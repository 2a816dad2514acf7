/*
 * Builds a compile-time table of id and text pairs from the same message list that defines the msg
 * constants. Static asserts check that it is sorted, unique, within the id range and of the
 * expected size. Texts are looked up by binary search.
 */
#include "remote/messages/messages.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace orv {

namespace {

struct MessageEntry {
    std::uint16_t id;
    std::string_view text;
};

constexpr MessageEntry kMessages[] = {
#define ORV_MESSAGE(id, name, text) {id, text},
#include "remote/messages/message_texts.inc"
#undef ORV_MESSAGE
};

// Requiring each id to be strictly greater than the one before proves order and uniqueness in a
// single pass.
constexpr bool idsSortedAndUnique()
{
    for (std::size_t i = 1; i < std::size(kMessages); ++i)
        if (kMessages[i - 1].id >= kMessages[i].id)
            return false;
    return true;
}

constexpr bool idsInRange()
{
    return std::all_of(std::begin(kMessages), std::end(kMessages),
                       [](const MessageEntry& e) { return e.id >= 65088 && e.id <= 65311; });
}

// The lookup is a binary search, so the table must stay sorted.
static_assert(idsSortedAndUnique(), "message ids must be sorted and unique");
static_assert(idsInRange(), "message ids lie in 65088..65311");
static_assert(std::size(kMessages) == 188, "a message was added or lost");

} // namespace

std::string LoadResString(MessageRef message)
{
    const auto* end = std::end(kMessages);
    // lower_bound yields the first entry whose id is not below the wanted one. The check after it
    // rejects ids that fall between entries or past the last one.
    const auto* it = std::lower_bound(std::begin(kMessages), end, message.id,
                                      [](const MessageEntry& e, std::uint16_t id) { return e.id < id; });
    if (it == end || it->id != message.id)
        return {};
    return std::string(it->text);
}

} // namespace orv
