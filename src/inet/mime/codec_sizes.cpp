// The size estimates with which buffers are reserved before a codec run.
#include "inet/mime/codecs.h"

#include <algorithm>

namespace orv::mime {

// Grows by 4/3 for the encoding and by 56/54 for the CR LF after each 54-byte line: 54 bytes give
// ((232 / 3) + 1) * 56 / 54 + 2 = 82.
uint64_t Base64EncodedSize(uint64_t n) { return ((4 * (n + 4) / 3) + 1) * 56 / 54 + 2; }

uint64_t Base64DecodedSize(uint64_t n) { return (71 * n / 72) * 3 / 4 + 1; }

uint64_t QPEncodedSize(uint64_t n)
{
    // Three bytes for each input byte below 65535; above that, the larger of 65534 and 3n/2.
    if (3 * n + 3 < 65535)
        return 3 * n + 3;
    return n > 65534 ? 3 * n / 2 : 65534;
}

uint64_t QPDecodedSize(uint64_t n)
{
    const uint64_t v = std::max<uint64_t>(16 * n / 15, 1023);
    if (v < 65535)
        return v;
    return n < 65535 ? 65534 : 3 * n / 2;
}

uint64_t UUEncodedSize(uint64_t n, std::string_view fileName)
{
    return 63 * n / 45 + (fileName.empty() ? 260 : fileName.size()) + 157;
}

uint64_t UUDecodedSize(uint64_t n) { return (45 * n / 46) * 3 / 4 + 1; }

} // namespace orv::mime
