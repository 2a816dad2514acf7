// What a JPEG makes the decoder walk, known before it decodes. Each scan of a
// progressive (or multi-scan) picture walks every block of the components it
// codes, however few bytes it takes, so a small file can hold minutes of
// work: the codec refuses a picture whose scans would walk more than
// kJpegMaxScanWork block visits, counted from its bytes before decoding and
// again by libjpeg's progress monitor while it decodes.
#pragma once

#include <cstdint>
#include <string_view>

namespace orv {

// The visits of one scan that walks `blocks` blocks. The refinement of an AC
// band looks at every coefficient up to the band's end in each block (the
// whole band for Huffman coding, from the 63rd for arithmetic coding), so it
// weighs 2 + se / 16 visits a block (two to five); any other scan one.
int64_t JpegScanVisits(int64_t blocks, bool progressive, int ss, int se, int ah);

struct JpegScanCount {
    int scans = 0;      // start-of-scan markers before the end of the picture
    int64_t visits = 0; // block visits of those scans (JpegScanVisits)
};

// One pass over the bytes, as libjpeg reads them: marker segments are
// skipped by their lengths, entropy-coded data up to the next marker that is
// not a restart (a 0xFF followed by 0 is data). Stops at the end-of-image
// marker, at anything libjpeg refuses by itself (it then reports that), or
// as soon as either count passes its limit (kJpegMaxScans,
// kJpegMaxScanWork). A scan naming a component twice or one the frame does
// not have counts the largest component for it.
JpegScanCount CountJpegScans(std::string_view data);

} // namespace orv
