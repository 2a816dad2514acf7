/*
 * Builds the network exception's message from its code and text.
 */
#include "net/enet_base.h"

namespace orv {

// For example, code 10061 with text "refused" gives "10061: refused".
EnetBase::EnetBase(int code, const std::string& text)
    : std::runtime_error(std::to_string(code) + ": " + text), Code(code), Text(text)
{
}

} // namespace orv
