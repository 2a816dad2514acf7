// Progressive JPEGs of any shape written marker by marker, whose every
// coefficient is zero (a mid-grey picture). A scan costs a few bytes however
// many blocks it walks (AC scans: end-of-band runs; DC scans: one bit a
// block), so a small file can make a decoder walk millions of blocks: what a
// hostile host sends, and, with an encoder's own scan script, an ordinary
// progressive picture.
#pragma once

#include <string>
#include <vector>

namespace orvtest {

// Appends a marker segment: 0xFF, the marker, the length and the body.
void AppendJpegSegment(std::string& out, unsigned char marker, const std::string& body);

// One scan: the components it codes (0-based), the band ss..se and the
// successive-approximation bits ah (0 = first pass) and al.
struct JpegScan {
    std::vector<int> components;
    int ss = 0, se = 0, ah = 0, al = 0;
};

struct ProgressiveJpegShape {
    int width = 8;
    int height = 8;
    int components = 1;     // 1 (grey) or 3 (Y, Cb, Cr)
    int lumaSampling = 1;   // 1: every component at full size; 2: Y sampled 2 x 2 (4:2:0)
    int restartInterval = 0; // MCUs between restart markers; 0: none
    std::vector<JpegScan> scans;
};

// The picture, with no check of the scan script: a repeated or out-of-order
// pass is written as asked (a decoder only warns about it).
std::string ZeroProgressiveJpeg(const ProgressiveJpegShape& shape);

// The script an encoder writes for its ordinary progressive pictures: 6
// scans for grey, 10 for colour.
std::vector<JpegScan> OrdinaryProgression(int components);

// `count` scans that walk every block of component `component` over the
// band ss..se: a first pass at the lowest precision, then refinements,
// again and again.
std::vector<JpegScan> RefinementScans(int component, int ss, int se, int count);

// A grey picture's DC first pass, then `count` - 1 refinements of its whole
// AC band: each walks every block, in a few bytes.
std::vector<JpegScan> GreyDcThenRefinements(int count);

// The blocks of each component of the shape (libjpeg's width_in_blocks x
// height_in_blocks).
std::vector<long long> ComponentBlocks(const ProgressiveJpegShape& shape);

// The blocks each scan of the shape walks (a scan of several components
// walks whole MCUs).
std::vector<long long> BlocksPerScan(const ProgressiveJpegShape& shape);

} // namespace orvtest
