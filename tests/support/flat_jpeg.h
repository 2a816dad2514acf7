// A valid baseline JPEG of any size that costs almost nothing to send: one
// grey component whose every 8 x 8 block is flat (two one-bit Huffman codes a
// block), so a 16,384 x 16,384 picture takes 1 MB and decodes to mid grey.
#pragma once

#include <string>

namespace orvtest {

std::string FlatGreyJpeg(int width, int height);

} // namespace orvtest
