/*
 * Parses an AVI file held in memory into a tree of RIFF chunks and checks the layout that tests
 * rely on. ReadChunks recurses into LIST chunks. Walk requires hdrl, movi and idx1, 56-byte avih
 * and strh chunks, and index entries that point at real chunks. WalkAvi reports the first problem
 * in error, and the format accessors read the stream's bitmap header from strf.
 */
#include "support/riff_walker.h"

namespace orvtest {

uint32_t Le32(const std::string& b, size_t at)
{
    // Little-endian: the byte at `at` is the lowest.
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16
           | uint32_t(uint8_t(b[at + 3])) << 24;
}

uint16_t Le16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

const RiffChunk* RiffChunk::child(const std::string& idOrType) const
{
    // The first match wins, by chunk id or by LIST type, so child("strl") finds only the first
    // stream list.
    for (const RiffChunk& c : children)
        if (c.id == idOrType || (!c.listType.empty() && c.listType == idOrType))
            return &c;
    return nullptr;
}

namespace {

// Reads the chunks in [begin, end) of bytes into out; "" or what is wrong.
std::string ReadChunks(const std::string& bytes, uint64_t begin, uint64_t end, std::vector<RiffChunk>& out)
{
    uint64_t at = begin;
    while (at < end) {
        if (end - at < 8)
            return "a chunk head is cut at " + std::to_string(at);
        RiffChunk c;
        c.id = bytes.substr(at, 4);
        c.offset = at;
        c.size = Le32(bytes, at + 4);
        // The 64-bit sum keeps a huge size from wrapping around past end.
        const uint64_t bodyEnd = at + 8 + c.size;
        if (bodyEnd > end)
            return "chunk " + c.id + " at " + std::to_string(at) + " runs past its container";
        if (c.id == "LIST") {
            if (c.size < 4)
                return "a LIST of " + std::to_string(c.size) + " bytes at " + std::to_string(at);
            // A LIST body starts with its four-byte type, and its children fill the rest up to
            // bodyEnd.
            c.listType = bytes.substr(at + 8, 4);
            if (std::string e = ReadChunks(bytes, at + 12, bodyEnd, c.children); !e.empty())
                return e;
        } else {
            c.data = bytes.substr(at + 8, c.size);
        }
        // An odd-sized body is followed by one pad byte. Example: a 5-byte chunk at 12 ends its
        // body at 25, so the next chunk starts at 26.
        const uint64_t next = bodyEnd + (c.size & 1);
        if (next > end)
            return "the pad byte of " + c.id + " at " + std::to_string(at) + " is missing";
        out.push_back(std::move(c));
        at = next;
    }
    return {};
}

std::vector<uint32_t> Words(const std::string& data)
{
    std::vector<uint32_t> w;
    for (size_t i = 0; i + 4 <= data.size(); i += 4)
        w.push_back(Le32(data, i));
    return w;
}

std::string Walk(const std::string& bytes, AviWalk& w)
{
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "AVI ") != 0)
        return "not a RIFF AVI file";
    w.riff.id = "RIFF";
    w.riff.listType = "AVI ";
    w.riff.size = Le32(bytes, 4);
    // The RIFF size counts everything after the first eight bytes, so it must equal the file size
    // minus 8.
    if (uint64_t(w.riff.size) + 8 != bytes.size())
        return "RIFF size " + std::to_string(w.riff.size) + " for a file of " + std::to_string(bytes.size());
    if (std::string e = ReadChunks(bytes, 12, bytes.size(), w.riff.children); !e.empty())
        return e;
    const RiffChunk* hdrl = w.riff.child("hdrl");
    const RiffChunk* movi = w.riff.child("movi");
    const RiffChunk* idx1 = w.riff.child("idx1");
    if (!hdrl || !movi || !idx1)
        return "hdrl, movi or idx1 missing";
    const RiffChunk* avih = hdrl->child("avih");
    const RiffChunk* strl = hdrl->child("strl");
    // Both avih and strh must be exactly 56 bytes, which Words turns into 14 words each.
    if (!avih || avih->size != 56 || !strl)
        return "avih or strl missing";
    const RiffChunk* strh = strl->child("strh");
    const RiffChunk* strf = strl->child("strf");
    const RiffChunk* strn = strl->child("strn");
    if (!strh || strh->size != 56 || !strf)
        return "strh or strf missing";
    w.avih = Words(avih->data);
    w.strh = Words(strh->data);
    w.strf = strf->data;
    if (strn)
        w.strn = strn->data;
    // Index offsets count from the 'movi' type code, eight bytes into the movi LIST. Example: with
    // movi at 2048, an offset of 4 points at 2060, the first chunk inside it.
    w.moviCode = movi->offset + 8;
    w.frames = movi->children;
    if (idx1->size % 16 != 0)
        return "idx1 of " + std::to_string(idx1->size) + " bytes";
    for (size_t i = 0; i < idx1->data.size(); i += 16) {
        AviIndexEntry e{idx1->data.substr(i, 4), Le32(idx1->data, i + 4), Le32(idx1->data, i + 8),
                        Le32(idx1->data, i + 12)};
        const uint64_t head = w.moviCode + e.offset;
        // Each entry must match its chunk's id and size at that spot; otherwise the walk stops and
        // reports the entry's number.
        if (head + 8 > bytes.size() || bytes.substr(head, 4) != e.id || Le32(bytes, head + 4) != e.size)
            return "index entry " + std::to_string(i / 16) + " does not point at its chunk";
        w.index.push_back(e);
    }
    return {};
}

} // namespace

AviWalk WalkAvi(const std::string& bytes)
{
    AviWalk w;
    // On failure, w keeps whatever was read before the error.
    w.error = Walk(bytes, w);
    return w;
}

// strf is read as a 40-byte bitmap header: width at 4, height at 8, bit count at 14 and
// compression code at 16. A shorter strf gives 0 or an empty code.
int32_t AviWalk::formatWidth() const { return strf.size() >= 40 ? int32_t(Le32(strf, 4)) : 0; }
int32_t AviWalk::formatHeight() const { return strf.size() >= 40 ? int32_t(Le32(strf, 8)) : 0; }
uint16_t AviWalk::formatBitCount() const { return strf.size() >= 40 ? Le16(strf, 14) : 0; }
std::string AviWalk::formatCompression() const { return strf.size() >= 40 ? strf.substr(16, 4) : std::string(); }

} // namespace orvtest
