// How many pictures the codec has decoded, at each scale, in every thread:
// measurements compare the client's decoding with the same decodes done
// plainly.
#pragma once

#include "platform/jpeg/jpeg_codec.h"

#include <cstdint>

namespace orv {

// Pictures decoded whole at this scale so far (failed decodes not counted).
uint64_t JpegDecodeCount(JpegScale scale);

namespace jpeg_detail {
void CountDecode(unsigned scaleDenominator); // 1, 2, 4 or 8
} // namespace jpeg_detail

} // namespace orv
