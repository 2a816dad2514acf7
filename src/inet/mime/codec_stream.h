// The byte streams the MIME codecs read from and write to: one interface over
// files (codec_file_stream.h) and memory (codec_memory_stream.h). A stream
// counts the bytes it passes, reports progress in whole percent, knows a text
// mode (CR LF read as LF, LF written as CR LF) and keeps an error code that
// the codecs take at the end of a run. Failures never throw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orv::mime {

enum class Access { Read, Write };

// Called with each progress mark reached (a percentage).
using ProgressFn = std::function<void(uint16_t percent)>;

class CodecStream {
public:
    // step 0: no progress reports.
    CodecStream(ProgressFn progress, uint16_t step);
    virtual ~CodecStream(); // completes the progress report of an active stream
    CodecStream(const CodecStream&) = delete;
    CodecStream& operator=(const CodecStream&) = delete;

    // Opens the stream on a name (file streams); memory streams only take the
    // mode. 0 or a code (3, 4, 8, 16, 200).
    virtual int Open(const std::string& name, Access access, bool binary, uint32_t bufferSize) = 0;
    // Up to n bytes; the count (0 at the end or on a read failure, Error 5).
    virtual size_t Read(char* buffer, size_t n) = 0;
    // The bytes Read(scratch, n) would give, where they lie when the stream
    // holds them in one piece (no copy), else copied into scratch (room for
    // n). Valid until the next operation on the stream.
    virtual std::string_view ReadInPlace(char* scratch, size_t n) { return {scratch, Read(scratch, n)}; }
    // One piece: bytes up to and including a LF, at most max - 1 of them,
    // followed by a zero byte (buffer holds max bytes). Text mode gives a
    // final CR LF as LF. The count (0 at the end).
    virtual size_t ReadLine(char* buffer, size_t max) = 0;
    // Moves to the next file of a numbered series; 17 when there is none.
    virtual int NextFile() = 0;
    // 0, or non-zero when the byte could not be taken (then Error says why).
    virtual int PutChar(uint8_t byte) = 0;
    // Writes what is buffered; returns Error (kept).
    virtual int Flush() = 0;
    // The bytes in order until one is refused; that PutChar result, else 0.
    virtual int Write(std::string_view bytes);

    // Done += n, and the progress marks now reached are reported.
    void AdvanceProgress(uint64_t n);
    // Error, which becomes 0.
    int TakeError();

    uint64_t Total = 0; // bytes expected: the files' sizes or the memory capacity
    uint64_t Done = 0;  // bytes read or written so far
    int Error = 0;
    bool Overwrite = false; // an existing output file may be replaced
    bool Binary = true;     // false: text mode
    bool Active = false;    // a codec runs over the stream (set by the codecs)

protected:
    ProgressFn progress_;
    uint16_t step_;
    uint32_t nextMark_ = 0;
};

} // namespace orv::mime
