// A stream over memory: a caller's block read or written in place (Total is
// its capacity; a byte past it is refused with 9), or a growable output that
// takes every byte. Binary unless switched to text mode.
#pragma once

#include "inet/mime/codec_stream.h"

namespace orv::mime {

class CodecMemoryStream : public CodecStream {
public:
    // Reads the bytes (the caller keeps them alive); writing is refused (9).
    explicit CodecMemoryStream(std::string_view bytes, ProgressFn progress = {}, uint16_t step = 0);
    // Reads and writes the caller's block of capacity bytes in place.
    CodecMemoryStream(char* block, size_t capacity, ProgressFn progress = {}, uint16_t step = 0);
    // Appends every byte written to out (which grows as needed).
    explicit CodecMemoryStream(std::string& out);

    int Open(const std::string& name, Access access, bool binary, uint32_t bufferSize) override;
    size_t Read(char* buffer, size_t n) override;
    std::string_view ReadInPlace(char* scratch, size_t n) override;
    size_t ReadLine(char* buffer, size_t max) override;
    int NextFile() override { return 0; }
    int PutChar(uint8_t byte) override;
    int Flush() override { return Error; }
    int Write(std::string_view bytes) override;

private:
    int refuse();

    const char* in_ = nullptr; // the bytes read
    char* out_ = nullptr;      // the block written in place
    std::string* grow_ = nullptr;
};

} // namespace orv::mime
