// A reader of AVI files written apart from the writer: it walks the RIFF
// chunks, checks every size against its container and the file, and checks
// that each index entry points at the chunk it names. The tests read what a
// movie holds through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvtest {

struct RiffChunk {
    std::string id;       // four characters
    std::string listType; // of a RIFF or LIST chunk
    uint64_t offset = 0;  // of the chunk's head in the file
    uint32_t size = 0;    // as stored
    std::string data;     // the payload of a plain chunk
    std::vector<RiffChunk> children;

    // The first child with this id (or list type); null when none.
    const RiffChunk* child(const std::string& idOrType) const;
};

struct AviIndexEntry {
    std::string id;
    uint32_t flags = 0;
    uint32_t offset = 0; // from the 'movi' code
    uint32_t size = 0;
};

struct AviWalk {
    std::string error; // empty when the file is well formed
    RiffChunk riff;
    std::vector<uint32_t> avih; // its 14 words
    std::vector<uint32_t> strh; // its 14 words (the frame rectangle in the last two)
    std::string strf;
    std::string strn; // with its terminator
    uint64_t moviCode = 0; // file offset of the 'movi' code
    std::vector<RiffChunk> frames; // the chunks of 'movi'
    std::vector<AviIndexEntry> index;

    bool ok() const { return error.empty(); }
    // Words of strf: width, height (signed), bit count, compression.
    int32_t formatWidth() const;
    int32_t formatHeight() const;
    uint16_t formatBitCount() const;
    std::string formatCompression() const; // four characters; "\0\0\0\0" for none
};

AviWalk WalkAvi(const std::string& bytes);

uint32_t Le32(const std::string& bytes, size_t at);
uint16_t Le16(const std::string& bytes, size_t at);

} // namespace orvtest
