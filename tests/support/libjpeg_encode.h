// Pictures coded by libjpeg's own encoder, with a coding of the caller's
// choice that the project's encoder never makes (progressive scripts,
// arithmetic coding, other sampling).
#pragma once

#include <cstdint>
#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <functional>
#include <string>

#include <jpeglib.h>

namespace orvtest {

struct LibjpegSource {
    int width = 0;
    int height = 0;
    int components = 3; // 1: grey samples; 3: R,G,B
    std::function<const uint8_t*(int y)> row;
};

// The defaults of libjpeg (quality 75, 4:2:0, Huffman, baseline), then
// `setup` changes what it wants.
std::string LibjpegEncode(const LibjpegSource& source, const std::function<void(jpeg_compress_struct&)>& setup);

} // namespace orvtest
