/*
 * Implements CodecStream over memory in three forms chosen by the constructor: a read-only view
 * (in_), a caller's block that is read and written in place (in_ and out_ point at it), or a
 * std::string that writes append to (grow_). Done is both the read and the write position and
 * Total bounds both, so reads and writes on a block share one offset. Open takes only the mode;
 * nothing is opened.
 */
#include "inet/mime/codec_memory_stream.h"

#include "inet/mime/mime_errors.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace orv::mime {

CodecMemoryStream::CodecMemoryStream(std::string_view bytes, ProgressFn progress, uint16_t step)
    : CodecStream(std::move(progress), step), in_(bytes.data())
{
    Total = bytes.size();
    // With a progress function, AdvanceProgress(0) reports the 0 mark at once, since nextMark_
    // starts at 0.
    if (progress_)
        AdvanceProgress(0);
}

CodecMemoryStream::CodecMemoryStream(char* block, size_t capacity, ProgressFn progress, uint16_t step)
    : CodecStream(std::move(progress), step), in_(block), out_(block)
{
    Total = capacity;
    if (progress_)
        AdvanceProgress(0);
}

// The growing form has no Total and reports no progress.
CodecMemoryStream::CodecMemoryStream(std::string& out) : CodecStream({}, 0), grow_(&out) {}

int CodecMemoryStream::Open(const std::string&, Access, bool binary, uint32_t)
{
    Binary = binary;
    return 0;
}

size_t CodecMemoryStream::Read(char* buffer, size_t n)
{
    if (!in_)
        return 0;
    // The growing form has no in_ and reads nothing; the others read no further than Total.
    const size_t count = static_cast<size_t>(std::min<uint64_t>(n, Total - Done));
    std::memcpy(buffer, in_ + Done, count);
    AdvanceProgress(count);
    return count;
}

std::string_view CodecMemoryStream::ReadInPlace(char*, size_t n)
{
    if (!in_)
        return {};
    const size_t count = static_cast<size_t>(std::min<uint64_t>(n, Total - Done));
    const std::string_view bytes(in_ + Done, count);
    AdvanceProgress(count);
    return bytes;
}

size_t CodecMemoryStream::ReadLine(char* buffer, size_t max)
{
    if (!in_ || max == 0)
        return 0;
    const char* p = in_ + Done;
    const size_t limit = static_cast<size_t>(std::min<uint64_t>(max - 1, Total - Done));
    // Up to and including the first LF or zero byte.
    size_t count = limit;
    // The zero byte is looked for only within the piece already cut at the LF, so the piece ends
    // at whichever comes first: "ab\0cd\n" gives the 3 bytes "ab\0".
    if (const void* lf = std::memchr(p, '\n', limit))
        count = static_cast<size_t>(static_cast<const char*>(lf) - p) + 1;
    if (const void* zero = std::memchr(p, '\0', count))
        count = static_cast<size_t>(static_cast<const char*>(zero) - p) + 1;
    std::memcpy(buffer, p, count);
    AdvanceProgress(count);
    // Text-mode CR LF becomes LF; no Ctrl-Z is dropped here, unlike in the file stream.
    if (!Binary && count > 1 && buffer[count - 2] == '\r' && buffer[count - 1] == '\n') {
        buffer[count - 2] = '\n';
        --count;
    }
    buffer[count] = '\0';
    return count;
}

int CodecMemoryStream::refuse()
{
    Error = kNoSpace;
    return kNoSpace;
}

int CodecMemoryStream::PutChar(uint8_t byte)
{
    const bool crlf = !Binary && byte == '\n';
    if (grow_) {
        try {
            if (crlf)
                grow_->push_back('\r');
            grow_->push_back(static_cast<char>(byte));
        } catch (const std::bad_alloc&) {
            Error = kOutOfMemory;
            return kOutOfMemory;
        }
        // Done counts a CR LF as two bytes.
        Done += crlf ? 2 : 1;
        return 0;
    }
    // The read-only view has no out_ and refuses every byte; an LF with one byte of room is
    // refused whole, writing neither CR nor LF.
    if (!out_ || Total - Done < (crlf ? 2u : 1u))
        return refuse();
    if (crlf)
        out_[Done++] = '\r';
    out_[Done++] = static_cast<char>(byte);
    return 0;
}

int CodecMemoryStream::Write(std::string_view bytes)
{
    if (!Binary)
        return CodecStream::Write(bytes);
    if (grow_) {
        try {
            grow_->append(bytes);
        } catch (const std::bad_alloc&) {
            Error = kOutOfMemory;
            return kOutOfMemory;
        }
        Done += bytes.size();
        return 0;
    }
    // Without a block, an empty write still succeeds.
    if (!out_)
        return bytes.empty() ? 0 : refuse();
    // Writes what fits, then refuses: 10 bytes with 4 of room store 4 and return kNoSpace.
    const size_t room = static_cast<size_t>(std::min<uint64_t>(bytes.size(), Total - Done));
    std::memcpy(out_ + Done, bytes.data(), room);
    Done += room;
    return room < bytes.size() ? refuse() : 0;
}

} // namespace orv::mime
