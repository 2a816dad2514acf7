// The bytes of an AVI 1.0 file with one video stream, laid out as
//   RIFF 'AVI '
//     LIST 'hdrl'  'avih' (56)  LIST 'strl' ('strh' (56), 'strf', 'strn')
//     LIST 'movi'  one chunk per frame
//     'idx1'       16 bytes per frame
// A chunk's size excludes its 8-byte head and its pad byte (odd sizes are
// padded to even); index offsets count from the 'movi' code (the first chunk
// is at 4). Internal to the file layer.
#pragma once

#include "platform/avi/avi_types.h"

#include <cstdint>
#include <vector>

namespace orv::avi::riff {

inline constexpr uint64_t Padded(uint64_t size) { return size + (size & 1); }

// What the headers say of a movie.
struct MovieHeader {
    StreamInfo stream;           // name, rate, scale, quality, flags ...
    uint32_t handler = 0;        // strh's compressor code
    std::vector<uint8_t> format; // strf, a bitmap header (and colour table)
    uint32_t frames = 0;
    uint32_t largestChunk = 0;   // the suggested buffer size
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t moviBytes = 0;      // the chunks of 'movi', heads and pads included
    bool indexed = false;        // the file ends with 'idx1' (frames * 16 bytes)
};

// Everything before the first frame: the RIFF head, 'hdrl' and the head of
// 'movi'. Its size depends on the format and the name only.
std::vector<uint8_t> HeaderBlock(const MovieHeader& movie);
uint64_t HeaderBlockSize(const MovieHeader& movie);

struct IndexEntry {
    uint32_t chunkId;
    uint32_t flags;
    uint32_t offset; // from the 'movi' code
    uint32_t size;   // unpadded
};

// The 'idx1' chunk, head included.
std::vector<uint8_t> IndexChunk(const std::vector<IndexEntry>& entries);
inline constexpr uint64_t IndexChunkSize(uint64_t entries) { return 8 + 16 * entries; }

} // namespace orv::avi::riff
