#include "support/flat_jpeg.h"
#include "support/progressive_jpeg.h"

#include <cstdint>

namespace orvtest {

namespace {

// A table with one code of one bit ("0") for the symbol 0: a DC difference
// of 0, or (in the AC table) the end of the block.
std::string oneSymbolTable(uint8_t classAndId)
{
    std::string body(1, char(classAndId));
    body += '\x01';             // one code of length 1
    body += std::string(15, '\0');
    body += '\0';               // its symbol
    return body;
}

} // namespace

std::string FlatGreyJpeg(int width, int height)
{
    std::string out = "\xFF\xD8";
    AppendJpegSegment(out, 0xDB, std::string(1, '\0') + std::string(64, '\x01')); // quantisation table 0
    std::string frame;
    frame += '\x08'; // 8-bit samples
    frame += char(height >> 8);
    frame += char(height & 0xFF);
    frame += char(width >> 8);
    frame += char(width & 0xFF);
    frame += "\x01\x01\x11";
    frame += '\0'; // one component, 1 x 1, table 0
    AppendJpegSegment(out, 0xC0, frame);
    AppendJpegSegment(out, 0xC4, oneSymbolTable(0x00)); // DC table 0
    AppendJpegSegment(out, 0xC4, oneSymbolTable(0x10)); // AC table 0
    AppendJpegSegment(out, 0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
    const uint64_t blocks = uint64_t((width + 7) / 8) * uint64_t((height + 7) / 8);
    out += std::string(size_t((blocks * 2 + 7) / 8), '\0'); // two "0" bits a block
    out += "\xFF\xD9";
    return out;
}

} // namespace orvtest
