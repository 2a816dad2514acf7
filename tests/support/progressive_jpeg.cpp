/*
 * Builds progressive JPEGs byte by byte. ZeroProgressiveJpeg writes the markers, then each scan
 * through writeScan, which uses Layout to count MCUs and blocks and BitWriter to emit the entropy
 * bits. Every coefficient is zero, so DC scans cost one bit a block and AC scans cost only
 * end-of-band runs. ComponentBlocks and BlocksPerScan expose the same counts so that tests can
 * predict a decoder's work.
 */
#include "support/progressive_jpeg.h"

#include <algorithm>
#include <cstdint>

namespace orvtest {

// The length field counts its own two bytes, so a 64-byte body gives a length of 66.
void AppendJpegSegment(std::string& out, unsigned char marker, const std::string& body)
{
    const size_t length = body.size() + 2;
    out += '\xFF';
    out += char(marker);
    out += char(length >> 8);
    out += char(length & 0xFF);
    out += body;
}

namespace {

// Entropy-coded bits, most significant first, with a 0 stuffed after every
// 0xFF byte and 1s filling the last byte of a segment.
class BitWriter {
public:
    explicit BitWriter(std::string& out) : out_(out) {}
    void put(uint32_t bits, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = uint8_t(byte_ << 1 | ((bits >> i) & 1));
            if (++used_ == 8)
                emit();
        }
    }
    void flush()
    {
        // JPEG requires padding with 1 bits before a marker. When used_ is already 0, nothing is
        // added.
        while (used_ != 0)
            put(1, 1);
    }

private:
    void emit()
    {
        out_ += char(byte_);
        // A 0xFF data byte gets a 0x00 after it so that a decoder does not take it for a marker.
        if (byte_ == 0xFF)
            out_ += '\0';
        byte_ = 0;
        used_ = 0;
    }
    std::string& out_;
    uint8_t byte_ = 0;
    int used_ = 0;
};

// An end-of-band run of n blocks: EOBr (its code is r in 4 bits, see the
// table below) and r bits that add to 2^r; a run holds at most 32,767 blocks.
void endOfBandRun(BitWriter& bits, long long n)
{
    while (n > 0) {
        const long long run = std::min<long long>(n, 32767);
        int r = 0;
        // r ends as the largest value with 2^r <= run. Example: run 5 gives r = 2, so the code is
        // 2, then 5 - 4 = 1 in two bits. An n of 40,000 is sent as 32,767 (r = 14), then 7,233 (r
        // = 12).
        while ((2LL << r) <= run)
            ++r;
        bits.put(uint32_t(r), 4);
        bits.put(uint32_t(run - (1LL << r)), r);
        n -= run;
    }
}

struct Layout {
    int maxSampling = 1;
    std::vector<int> sampling;        // h = v per component
    std::vector<long long> blocks;    // per component
    long long mcus = 0;               // of an interleaved scan
};

long long divUp(long long a, long long b) { return (a + b - 1) / b; }

Layout layoutOf(const ProgressiveJpegShape& shape)
{
    Layout l;
    for (int c = 0; c < shape.components; ++c)
        l.sampling.push_back(c == 0 ? shape.lumaSampling : 1);
    l.maxSampling = *std::max_element(l.sampling.begin(), l.sampling.end());
    // For each component, the picture size is scaled by its sampling over the largest sampling and
    // rounded up to whole 8 x 8 blocks. Example: a 17 x 9 picture at 4:2:0 gives Y 3 x 2 = 6
    // blocks, and Cb and Cr 2 x 1 = 2 blocks each.
    for (int c = 0; c < shape.components; ++c)
        l.blocks.push_back(divUp(int64_t(shape.width) * l.sampling[size_t(c)], 8LL * l.maxSampling)
                           * divUp(int64_t(shape.height) * l.sampling[size_t(c)], 8LL * l.maxSampling));
    // An interleaved MCU covers 8 * maxSampling pixels a side, so 17 x 9 at 4:2:0 has 2 x 1 = 2
    // MCUs.
    l.mcus = divUp(shape.width, 8LL * l.maxSampling) * divUp(shape.height, 8LL * l.maxSampling);
    return l;
}

bool interleaved(const JpegScan& scan) { return scan.components.size() > 1; }

long long mcusOf(const Layout& l, const JpegScan& scan)
{
    // A single-component scan has one block per MCU, so its MCU count is that component's block
    // count.
    return interleaved(scan) ? l.mcus : l.blocks[size_t(scan.components.front())];
}

long long blocksInMcu(const Layout& l, const JpegScan& scan)
{
    if (!interleaved(scan))
        return 1;
    long long n = 0;
    // Each component adds h x v blocks to an MCU, giving 4 + 1 + 1 = 6 at 4:2:0. So the 2 MCUs of
    // a 17 x 9 picture hold 12 blocks, 8 of them Y, though Y alone has 6 blocks.
    for (int c : scan.components)
        n += l.sampling[size_t(c)] * l.sampling[size_t(c)];
    return n;
}

void writeScan(std::string& out, const ProgressiveJpegShape& shape, const Layout& l, const JpegScan& scan)
{
    std::string header(1, char(scan.components.size()));
    for (int c : scan.components) {
        // Component ids in the scan header are 1-based, matching the frame header.
        header += char(c + 1);
        header += '\0'; // DC and AC table 0
    }
    header += char(scan.ss);
    header += char(scan.se);
    header += char(scan.ah << 4 | scan.al);
    AppendJpegSegment(out, 0xDA, header);

    BitWriter bits(out);
    const long long mcus = mcusOf(l, scan);
    const long long interval = shape.restartInterval > 0 ? shape.restartInterval : mcus;
    int restart = 0;
    for (long long first = 0; first < mcus; first += interval) {
        // Each new segment ends the previous bits with 1-padding, then a restart marker RST0..RST7
        // numbered modulo 8.
        if (first > 0) {
            bits.flush();
            out += '\xFF';
            out += char(0xD0 + restart);
            restart = (restart + 1) & 7;
        }
        const long long n = std::min(interval, mcus - first);
        // An AC scan gets one end-of-band run per segment, because a restart marker resets the
        // run.
        if (scan.ss > 0)
            endOfBandRun(bits, n);
        else // DC: a zero difference ("0") or a zero correction bit per block
            for (long long b = 0; b < n * blocksInMcu(l, scan); ++b)
                bits.put(0, 1);
    }
    bits.flush();
}

} // namespace

std::string ZeroProgressiveJpeg(const ProgressiveJpegShape& shape)
{
    const Layout l = layoutOf(shape);
    std::string out = "\xFF\xD8";
    AppendJpegSegment(out, 0xDB, std::string(1, '\0') + std::string(64, '\x01')); // quantisation table 0
    std::string frame;
    frame += '\x08';
    frame += char(shape.height >> 8);
    frame += char(shape.height & 0xFF);
    frame += char(shape.width >> 8);
    frame += char(shape.width & 0xFF);
    frame += char(shape.components);
    for (int c = 0; c < shape.components; ++c) {
        frame += char(c + 1);
        // Horizontal and vertical sampling are equal: h goes in the high nibble and v in the low
        // nibble.
        frame += char(l.sampling[size_t(c)] << 4 | l.sampling[size_t(c)]);
        frame += '\0';
    }
    AppendJpegSegment(out, 0xC2, frame);
    // DC table 0: one code "0", a zero difference.
    std::string dc("\x00\x01", 2);
    dc += std::string(15, '\0');
    dc += '\0';
    AppendJpegSegment(out, 0xC4, dc);
    // AC table 0: EOB0..EOB14 (symbols 0x00, 0x10, ... 0xE0), codes of 4 bits
    // in that order, so the code of EOBr is r.
    std::string ac("\x10", 1);
    ac += std::string(3, '\0');
    ac += '\x0F';
    ac += std::string(12, '\0');
    for (int r = 0; r < 15; ++r)
        ac += char(r << 4);
    AppendJpegSegment(out, 0xC4, ac);
    if (shape.restartInterval > 0)
        AppendJpegSegment(out, 0xDD, std::string{char(shape.restartInterval >> 8), char(shape.restartInterval & 0xFF)});
    for (const JpegScan& scan : shape.scans)
        writeScan(out, shape, l, scan);
    out += "\xFF\xD9";
    return out;
}

std::vector<JpegScan> OrdinaryProgression(int components)
{
    // Each entry is {components, ss, se, ah, al}: a DC first pass and AC first passes at reduced
    // precision, then refinements down to al = 0.
    if (components == 1)
        return {{{0}, 0, 0, 0, 1}, {{0}, 1, 5, 0, 2}, {{0}, 6, 63, 0, 2},
                {{0}, 1, 63, 2, 1}, {{0}, 0, 0, 1, 0}, {{0}, 1, 63, 1, 0}};
    // In colour only the DC scans interleave; each AC band is coded for one component at a time,
    // as progressive JPEG requires.
    return {{{0, 1, 2}, 0, 0, 0, 1}, {{0}, 1, 5, 0, 2},    {{2}, 1, 63, 0, 1}, {{1}, 1, 63, 0, 1},
            {{0}, 6, 63, 0, 2},      {{0}, 1, 63, 2, 1},   {{0, 1, 2}, 0, 0, 1, 0},
            {{2}, 1, 63, 1, 0},      {{1}, 1, 63, 1, 0},   {{0}, 1, 63, 1, 0}};
}

std::vector<JpegScan> RefinementScans(int component, int ss, int se, int count)
{
    std::vector<JpegScan> scans;
    for (int i = 0; i < count; ++i)
        scans.push_back(i == 0 ? JpegScan{{component}, ss, se, 0, 1} : JpegScan{{component}, ss, se, 1, 0});
    return scans;
}

std::vector<JpegScan> GreyDcThenRefinements(int count)
{
    // The DC pass is at full precision (al = 0), and a count of 1 gives just this scan.
    std::vector<JpegScan> scans{{{0}, 0, 0, 0, 0}};
    for (const JpegScan& s : RefinementScans(0, 1, 63, count - 1))
        scans.push_back(s);
    return scans;
}

std::vector<long long> ComponentBlocks(const ProgressiveJpegShape& shape) { return layoutOf(shape).blocks; }

std::vector<long long> BlocksPerScan(const ProgressiveJpegShape& shape)
{
    const Layout l = layoutOf(shape);
    std::vector<long long> blocks;
    for (const JpegScan& scan : shape.scans)
        blocks.push_back(mcusOf(l, scan) * blocksInMcu(l, scan));
    return blocks;
}

} // namespace orvtest
