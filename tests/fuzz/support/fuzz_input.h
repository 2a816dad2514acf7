// Reading a fuzz input as a few choices followed by data, and writing seeds
// in the same framing. Reads past the end give zeros and empty strings, so
// every byte string is a valid input.
//
// Framing of pieces: each piece is a 16-bit little-endian length and that
// many bytes; a length longer than what is left takes the rest.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvfuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(reinterpret_cast<const char*>(data)), size_(size) {}

    bool empty() const { return at_ >= size_; }
    size_t remaining() const { return size_ - at_; }

    uint8_t byte() { return empty() ? 0 : static_cast<uint8_t>(data_[at_++]); }
    uint16_t u16()
    {
        const uint16_t lo = byte();
        return static_cast<uint16_t>(lo | (byte() << 8));
    }
    uint32_t u32()
    {
        const uint32_t lo = u16();
        return lo | (uint32_t{u16()} << 16);
    }
    // A choice among n (n > 0).
    size_t pick(size_t n) { return byte() % n; }
    bool flag() { return byte() & 1; }

    // Up to n bytes.
    std::string take(size_t n)
    {
        n = std::min(n, remaining());
        std::string s(data_ + at_, n);
        at_ += n;
        return s;
    }
    std::string rest() { return take(remaining()); }
    // One piece (see the framing above).
    std::string piece() { return take(u16()); }
    // Pieces until the input ends.
    std::vector<std::string> pieces()
    {
        std::vector<std::string> out;
        while (!empty())
            out.push_back(piece());
        return out;
    }

private:
    const char* data_;
    size_t size_;
    size_t at_ = 0;
};

// Cuts bytes into chunks whose sizes repeat `sizes` (a size of 0 takes the rest).
inline std::vector<std::string> CutIntoChunks(std::string_view bytes, const std::vector<uint16_t>& sizes)
{
    std::vector<std::string> chunks;
    size_t next = 0;
    while (!bytes.empty()) {
        size_t n = sizes.empty() ? bytes.size() : sizes[next++ % sizes.size()];
        if (n == 0 || n > bytes.size())
            n = bytes.size();
        chunks.emplace_back(bytes.substr(0, n));
        bytes.remove_prefix(n);
    }
    return chunks;
}

// Reads the chunk sizes written by PutChunkSizes: a count (at most 15), then
// the sizes.
inline std::vector<uint16_t> TakeChunkSizes(FuzzInput& in)
{
    std::vector<uint16_t> sizes(in.byte() % 16);
    for (uint16_t& s : sizes)
        s = in.u16();
    return sizes;
}

// ----- writing seeds

inline void PutByte(std::string& out, uint8_t b) { out.push_back(static_cast<char>(b)); }
inline void PutU16(std::string& out, uint16_t v)
{
    PutByte(out, static_cast<uint8_t>(v));
    PutByte(out, static_cast<uint8_t>(v >> 8));
}
inline void PutU32(std::string& out, uint32_t v)
{
    PutU16(out, static_cast<uint16_t>(v));
    PutU16(out, static_cast<uint16_t>(v >> 16));
}
// A piece of at most 65,535 bytes.
inline void PutPiece(std::string& out, std::string_view bytes)
{
    bytes = bytes.substr(0, 0xFFFF);
    PutU16(out, static_cast<uint16_t>(bytes.size()));
    out.append(bytes);
}
inline void PutChunkSizes(std::string& out, const std::vector<uint16_t>& sizes)
{
    PutByte(out, static_cast<uint8_t>(sizes.size()));
    for (uint16_t s : sizes)
        PutU16(out, s);
}

} // namespace orvfuzz
