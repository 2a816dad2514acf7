/*
 * Sizes the string to the padded length, then base64::Encode fills it in place.
 */
#include "platform/text/base64.h"

namespace orv {

std::string Base64Encode(std::string_view bytes)
{
    std::string out(base64::EncodedLength(bytes.size()), '\0');
    base64::Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out.data());
    return out;
}

} // namespace orv
