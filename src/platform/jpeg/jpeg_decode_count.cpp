/*
 * Keeps one relaxed atomic counter per decode scale, picked by slot. Any denominator other than 2,
 * 4 or 8 is counted as full size.
 */
#include "platform/jpeg/jpeg_decode_count.h"

#include <atomic>

namespace orv {

namespace {
std::atomic<uint64_t> decodes[4]; // 1/1, 1/2, 1/4, 1/8

int slot(unsigned denominator)
{
    switch (denominator) {
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return 0;
    }
}
} // namespace

uint64_t JpegDecodeCount(JpegScale scale)
{
    return decodes[slot(unsigned(scale))].load(std::memory_order_relaxed);
}

void jpeg_detail::CountDecode(unsigned scaleDenominator)
{
    decodes[slot(scaleDenominator)].fetch_add(1, std::memory_order_relaxed);
}

} // namespace orv
