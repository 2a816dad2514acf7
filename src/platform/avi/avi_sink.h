// Where a movie's bytes go: a file written at offsets, put in place whole
// once finished. The writer's limits and the way it opens files are
// settings, so that tests can put a failing disk or a small size cap in
// place of the real ones.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>

namespace orv::avi {

class AviSink {
public:
    virtual ~AviSink() = default;
    // Writes the pieces one after another from offset; false when not every
    // byte was written.
    virtual bool WriteAt(uint64_t offset, std::initializer_list<std::span<const uint8_t>> pieces) = 0;
    // Cuts (or extends) the file to size bytes.
    virtual bool Truncate(uint64_t size) = 0;
    // Closes the file and puts it in place of any file of its name; false
    // when that failed (Remove then drops it).
    virtual bool Close() = 0;
    // Drops what was written; a file of its name stays as it was. Nothing
    // once Close put the file in place.
    virtual void Remove() = 0;
};

// The file sink: writes a new file beside path (platform/files/atomic_file.h)
// and leaves any file of that name alone until Close; null when it cannot be
// created (a missing or unwritable folder, a name that is a folder).
std::unique_ptr<AviSink> OpenFileSink(const std::string& path);

// A movie stays below 2 GiB: a RIFF size is 32 bits, and many readers take it
// as signed.
inline constexpr uint64_t kDefaultMaxFileBytes = (uint64_t{1} << 31) - 1;

struct AviWriterSettings {
    // The largest a finished file may become (index included); a frame that
    // would pass it is refused with kErrFileWrite.
    uint64_t maxFileBytes = kDefaultMaxFileBytes;
    // Opens the sink of a new file (OpenFileSink by default).
    std::function<std::unique_ptr<AviSink>(const std::string& path)> openSink;
};

// The settings in force.
const AviWriterSettings& WriterSettings();

// Replaces the settings for as long as it lives (tests); an empty openSink
// keeps the file sink.
class ScopedAviWriterSettings {
public:
    explicit ScopedAviWriterSettings(AviWriterSettings replacement);
    ~ScopedAviWriterSettings();
    ScopedAviWriterSettings(const ScopedAviWriterSettings&) = delete;
    ScopedAviWriterSettings& operator=(const ScopedAviWriterSettings&) = delete;

private:
    AviWriterSettings saved_;
};

} // namespace orv::avi
