// A buffered file stream, over one file or a numbered series of files
// ("msg???" with a counter: msg000.B64, msg001.B64, ...). Reading sums the
// sizes of the whole series into Total and runs on from one file to the next
// in ReadLine; writing moves to the next file of the series at NextFile.
#pragma once

#include "inet/mime/codec_stream.h"
#include "platform/files/unique_fd.h"

#include <memory>
#include <vector>

namespace orv::mime {

// The extension of numbered names.
enum class SeriesKind : uint16_t { UUEncoded = 0, Base64 = 1, QuotedPrintable = 2 };

class CodecFileStream : public CodecStream {
public:
    inline static constexpr size_t kMaxName = 259;
    inline static constexpr uint32_t kMinBuffer = 1024;
    inline static constexpr uint32_t kMaxBuffer = 524288;

    // counter: null for a single file; given, a name with "?" numbers a series.
    CodecFileStream(uint16_t* counter, bool overwrite, SeriesKind kind, ProgressFn progress = {}, uint16_t step = 0);
    ~CodecFileStream() override; // writes what is buffered and closes

    int Open(const std::string& name, Access access, bool binary, uint32_t bufferSize) override;
    size_t Read(char* buffer, size_t n) override;
    std::string_view ReadInPlace(char* scratch, size_t n) override;
    size_t ReadLine(char* buffer, size_t max) override;
    int NextFile() override;
    int PutChar(uint8_t byte) override;
    int Flush() override;
    int Write(std::string_view bytes) override;

    // The name of the file open now (numbered names formatted).
    const std::string& FileName() const { return fileName_; }

private:
    std::string nameFor(uint16_t number) const;
    int openFile(const std::string& name, bool sequential);
    int createFile(const std::string& name);
    bool writeOut(); // the buffered bytes to the file; false on failure
    bool refill();   // false on a read failure (Error 5); fill_ 0 at the end
    void close();

    uint16_t* counter_;
    SeriesKind kind_;
    std::vector<char> buffer_;
    std::string prefix_;      // the name before the "?" run, or the whole name
    size_t digits_ = 0;       // the length of the "?" run; 0 without numbering
    std::string fileName_;
    size_t fill_ = 0;         // bytes in the buffer
    size_t pos_ = 0;          // read position in the buffer
    UniqueFd fd_;
    bool writing_ = false;
    bool numbered_ = false;
};

} // namespace orv::mime
