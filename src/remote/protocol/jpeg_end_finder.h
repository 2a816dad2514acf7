// Where a JPEG picture ends, found in bytes that arrive in pieces: the walk
// follows the picture's structure, skipping each marker segment by its
// length and reading the entropy-coded data after each start of scan (where
// 0xFF is followed only by a stuffed 0x00, a restart marker or the next
// marker), so that an end-of-image marker inside a segment (the thumbnail
// of an APP1 segment has its own) is not taken for the picture's end.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv {

class JpegEndFinder {
public:
    // Walks on through the next bytes. True once the end is known (the
    // bytes fed after it are not looked at).
    bool Feed(const uint8_t* bytes, size_t n);

    // The end was found: End() is the count of bytes up to and including
    // the end-of-image marker, from the first byte fed.
    bool Found() const { return state_ == State::End; }
    uint64_t End() const { return end_; }
    // The bytes do not begin as a JPEG picture (no start-of-image marker)
    // or break its structure: no end will be told.
    bool Lost() const { return state_ == State::Lost; }

private:
    enum class State {
        Start0,     // the start-of-image marker's 0xFF
        Start1,     // its 0xD8
        Marker0,    // between segments: looking for 0xFF
        Marker1,    // after 0xFF: the marker's code (0xFF fill bytes may come first)
        Length0,    // a segment's length, high byte
        Length1,    // low byte
        Skip,       // the segment's content
        Entropy,    // entropy-coded data of a scan
        EntropyFF,  // 0xFF inside it
        End,
        Lost,
    };
    void marker(uint8_t code);
    // Passes over the bytes before the next 0xFF from bytes[i] on; true when
    // there is one (at the new i), false when all n were passed.
    bool passToFF(const uint8_t* bytes, size_t n, size_t& i);

    State state_ = State::Start0;
    uint64_t offset_ = 0; // bytes fed so far
    uint64_t end_ = 0;
    uint8_t code_ = 0;      // of the segment being read
    uint32_t length_ = 0;   // its length field
    uint32_t toSkip_ = 0;   // its content still to pass
};

} // namespace orv
