// The reader of a local MJPEG recording: it scans the file for frames, each
// a JPEG picture (from its FF D8 FF) closed by the boundary "--myboundary"
// and optionally followed by a time stamp "--mytimestamp" + one character +
// YYYYMMDDHHmmss. It moves forward only; Reset starts again.
//
// A frame's bytes run from its FF D8 FF up to and including the first "-" of
// the boundary after it. A frame is returned only once that boundary has been
// read, so a last frame without one is never returned. The frame count is an
// estimate: the file size over the first frame's length.
#pragma once

#include "platform/files/unique_fd.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

class tmjpgfilereader {
public:
    static constexpr size_t kReadSize = 4096;
    // More than this many bytes without a whole frame: "Error in input file".
    static constexpr size_t kMaxBuffered = 900000;

    // Opens the file for reading; a file that cannot be opened raises
    // RecordingError with the system's reason.
    explicit tmjpgfilereader(const std::string& fileName);
    tmjpgfilereader(const tmjpgfilereader&) = delete;
    tmjpgfilereader& operator=(const tmjpgfilereader&) = delete;

    // The next frame's JPEG bytes, or nothing at the end of the file. The
    // frame time is its stamp, 0 when it has none or an invalid one. Raises
    // RecordingError "Error in input file" (the unread rest is dropped) when
    // more than kMaxBuffered bytes hold no whole frame.
    std::optional<std::string> ReadNextFrame(double& frameTime);

    // Back to the start of the file; the frame-count estimate is kept.
    void Reset();

    // The file's size in bytes.
    int64_t GetSize() const;
    // How far the reader is, 0..100, from the frame index and the estimated
    // frame count; 0 before the first frame and for a single frame.
    int32_t GetPercent() const;

    int32_t FrameIndex() const { return frameIndex_; }
    int32_t FrameCount() const { return frameCount_; } // -1 until the first frame
    const std::string& FileName() const { return fileName_; }

private:
    // Takes one whole frame off the front of the buffer; false when the
    // buffer does not hold one yet (or, at the end of the file, at all).
    bool scanFrame(std::string& frame, double& frameTime);
    void readChunk();

    std::string fileName_;
    UniqueFd fd_;
    int32_t frameIndex_ = 0;
    int32_t frameCount_ = -1;
    std::string buffer_; // bytes read but not yet consumed
    bool endOfFile_ = false;
};

} // namespace orv
