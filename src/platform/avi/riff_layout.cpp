/*
 * Builds the bytes of a one-stream AVI file: the header block that comes before the frames and the
 * closing 'idx1' chunk. The size helpers follow HeaderBlock's layout field by field, so the list
 * sizes, the RIFF total and the reserve all match what is written. A change to a field list must
 * change its size function too. The header carries the frame count, the largest chunk and the
 * 'movi' length, so these must be final when it is built.
 */
#include "platform/avi/riff_layout.h"

#include "platform/avi/bitmap_info.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace orv::avi::riff {

namespace {

// The avih flag saying that the file carries an index.
constexpr uint32_t kAvihHasIndex = 0x10;
constexpr uint32_t kAvihSize = 56;
constexpr uint32_t kStrhSize = 56;

// Appends little-endian values and chunks to a byte vector.
class Bytes {
public:
    // Writes through to the caller's vector, which must outlive this object.
    explicit Bytes(std::vector<uint8_t>& out) : out_(out) {}
    void U32(uint32_t v)
    {
        const size_t at = out_.size();
        out_.resize(at + 4);
        PutU32(out_.data() + at, v);
    }
    void U16(uint16_t v)
    {
        const size_t at = out_.size();
        out_.resize(at + 2);
        PutU16(out_.data() + at, v);
    }
    void Raw(const void* data, size_t size)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        out_.insert(out_.end(), p, p + size);
    }
    // A chunk holding data, padded to even.
    void Chunk(uint32_t id, const void* data, size_t size)
    {
        U32(id);
        U32(uint32_t(size));
        Raw(data, size);
        // The pad byte is not counted in the size written above.
        if (size & 1)
            out_.push_back(0);
    }

private:
    std::vector<uint8_t>& out_;
};

// The name with its terminator; at most 63 characters of it count.
std::string NameWithTerminator(const MovieHeader& m)
{
    // Reading stops one byte short of the field even without a terminator; "cam1" gives 5 bytes,
    // padded to 6 in 'strn'.
    std::string name(m.stream.name, strnlen(m.stream.name, sizeof m.stream.name - 1));
    name.push_back('\0');
    return name;
}
// Must agree with NameWithTerminator's length, because StrlSize uses it to size the list.
uint64_t NameBytes(const MovieHeader& m) { return strnlen(m.stream.name, sizeof m.stream.name - 1) + 1; }

uint64_t StrlSize(const MovieHeader& m)
{
    // The 'strl' code, then the three chunks, each with its 8-byte head and pad.
    return 4 + (8 + kStrhSize) + (8 + Padded(m.format.size())) + (8 + Padded(NameBytes(m)));
}

uint64_t HdrlSize(const MovieHeader& m) { return 4 + (8 + kAvihSize) + (8 + StrlSize(m)); }

// Keeps the 32-bit size fields of files over 4 GiB at their maximum instead of wrapping.
uint32_t Saturate(uint64_t v) { return uint32_t(std::min<uint64_t>(v, UINT32_MAX)); }

} // namespace

// 12 for the RIFF head and 'AVI ', the 'hdrl' list with its head, and 12 for the 'movi' list's
// head and code.
uint64_t HeaderBlockSize(const MovieHeader& m) { return 12 + (8 + HdrlSize(m)) + 12; }

std::vector<uint8_t> HeaderBlock(const MovieHeader& m)
{
    std::vector<uint8_t> out;
    out.reserve(size_t(HeaderBlockSize(m)));
    Bytes b(out);
    // A zero scale would divide by zero below, so 1 is used in its place in both avih and strh.
    const uint32_t scale = m.stream.scale ? m.stream.scale : 1;
    const uint64_t fileSize = HeaderBlockSize(m) + m.moviBytes + (m.indexed ? IndexChunkSize(m.frames) : 0);

    b.U32(FourCC("RIFF"));
    // The RIFF size excludes its own 8-byte head.
    b.U32(Saturate(fileSize - 8));
    b.U32(FourCC("AVI "));

    b.U32(FourCC("LIST"));
    b.U32(uint32_t(HdrlSize(m)));
    b.U32(FourCC("hdrl"));

    b.U32(FourCC("avih"));
    b.U32(kAvihSize);
    // Rate 30 with scale 1 gives 33333; rate 30000 with scale 1001 gives 33367 after rounding; a
    // zero rate gives 0.
    b.U32(m.stream.rate ? Saturate(uint64_t(std::llround(1e6 * scale / m.stream.rate))) : 0); // microseconds per frame
    // The 64-bit product avoids overflow: 50000 bytes at 30 frames per second gives 1500000.
    b.U32(Saturate(uint64_t(m.largestChunk) * m.stream.rate / scale)); // max bytes per second
    b.U32(0);                                                          // padding granularity
    b.U32(m.indexed ? kAvihHasIndex : 0);
    b.U32(m.frames);
    b.U32(0); // initial frames
    b.U32(1); // streams
    b.U32(m.largestChunk);
    b.U32(m.width);
    b.U32(m.height);
    for (int i = 0; i < 4; ++i)
        b.U32(0); // reserved

    b.U32(FourCC("LIST"));
    b.U32(uint32_t(StrlSize(m)));
    b.U32(FourCC("strl"));

    b.U32(FourCC("strh"));
    b.U32(kStrhSize);
    b.U32(m.stream.type);
    b.U32(m.handler);
    b.U32(m.stream.flags);
    b.U16(m.stream.priority);
    b.U16(m.stream.language);
    b.U32(m.stream.initialFrames);
    b.U32(scale);
    b.U32(m.stream.rate);
    b.U32(m.stream.start);
    b.U32(m.frames);
    b.U32(m.largestChunk);
    b.U32(m.stream.quality);
    b.U32(m.stream.sampleSize);
    b.U16(0); // the frame rectangle: the whole picture
    b.U16(0);
    // The rectangle's fields are 16-bit, so larger sizes are clamped.
    b.U16(uint16_t(std::min<uint32_t>(m.width, UINT16_MAX)));
    b.U16(uint16_t(std::min<uint32_t>(m.height, UINT16_MAX)));

    b.Chunk(FourCC("strf"), m.format.data(), m.format.size());
    const std::string name = NameWithTerminator(m);
    b.Chunk(FourCC("strn"), name.data(), name.size());

    b.U32(FourCC("LIST"));
    // The list size counts the 'movi' code and every chunk after it.
    b.U32(Saturate(4 + m.moviBytes));
    b.U32(FourCC("movi"));
    return out;
}

std::vector<uint8_t> IndexChunk(const std::vector<IndexEntry>& entries)
{
    std::vector<uint8_t> out;
    out.reserve(size_t(IndexChunkSize(entries.size())));
    Bytes b(out);
    b.U32(FourCC("idx1"));
    // Each entry is four 32-bit fields, and entries go out in the order given.
    b.U32(uint32_t(16 * entries.size()));
    for (const IndexEntry& e : entries) {
        b.U32(e.chunkId);
        b.U32(e.flags);
        b.U32(e.offset);
        b.U32(e.size);
    }
    return out;
}

} // namespace orv::avi::riff
