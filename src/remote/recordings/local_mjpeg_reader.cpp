#include "remote/recordings/local_mjpeg_reader.h"

#include "remote/recordings/recording_dates.h"
#include "remote/recordings/recording_error.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>

namespace orv {

namespace {
constexpr std::string_view kJpegStart("\xFF\xD8\xFF", 3);
constexpr std::string_view kBoundary = "--myboundary";
constexpr std::string_view kStamp = "--mytimestamp";
constexpr size_t kStampDigitsAt = 14; // from the stamp's first character: its text and one separator
constexpr size_t kStampDigits = 14;
} // namespace

tmjpgfilereader::tmjpgfilereader(const std::string& fileName) : fileName_(fileName)
{
    fd_.reset(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd_)
        throw RecordingError("Cannot open file \"" + fileName + "\". " + std::strerror(errno));
}

void tmjpgfilereader::readChunk()
{
    char chunk[kReadSize];
    ssize_t n;
    do
        n = ::read(fd_.get(), chunk, sizeof chunk);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        throw RecordingError("Read error on file \"" + fileName_ + "\". " + std::strerror(errno));
    buffer_.append(chunk, static_cast<size_t>(n));
    if (static_cast<size_t>(n) < kReadSize)
        endOfFile_ = true;
}

bool tmjpgfilereader::scanFrame(std::string& frame, double& frameTime)
{
    const size_t start = buffer_.find(kJpegStart);
    if (start == std::string::npos)
        return false;
    buffer_.erase(0, start);
    const size_t boundary = buffer_.find(kBoundary);
    if (boundary == std::string::npos)
        return false;

    // The frame's own stamp lies between its boundary and the next frame's
    // start. While it may still be coming (no whole stamp yet, the next start
    // not read, the file not at its end), read on; but not past one more
    // read's worth, so that a long tail never holds a whole frame back.
    const size_t afterBoundary = boundary + kBoundary.size();
    const size_t next = buffer_.find(kJpegStart, afterBoundary);
    const size_t regionEnd = next == std::string::npos ? buffer_.size() : next;
    const std::string_view between = std::string_view(buffer_).substr(afterBoundary, regionEnd - afterBoundary);
    const size_t stamp = between.find(kStamp);
    const bool wholeStamp = stamp != std::string_view::npos && stamp + kStampDigitsAt + kStampDigits <= between.size();
    if (!wholeStamp && next == std::string::npos && !endOfFile_ && between.size() < kReadSize)
        return false;
    frameTime = 0;
    if (stamp != std::string_view::npos && stamp + kStampDigitsAt <= between.size())
        frameTime = ParseTimestamp(between.substr(stamp + kStampDigitsAt, kStampDigits));

    frame = buffer_.substr(0, boundary + 1);
    buffer_.erase(0, boundary + 1);
    return true;
}

std::optional<std::string> tmjpgfilereader::ReadNextFrame(double& frameTime)
{
    frameTime = 0;
    std::string frame;
    // Whole frames already buffered come first: reading more before looking
    // would let a file of small frames pile up past the limit.
    bool found = scanFrame(frame, frameTime);
    while (!found && !endOfFile_) {
        readChunk();
        found = scanFrame(frame, frameTime);
        if (!found && buffer_.size() > kMaxBuffered) {
            buffer_.clear();
            throw RecordingError("Error in input file");
        }
    }
    if (!found)
        return std::nullopt;
    if (frameCount_ == -1) {
        const double estimate = std::nearbyint(static_cast<double>(GetSize()) / static_cast<double>(frame.size()));
        frameCount_ = static_cast<int32_t>(std::min(estimate, 2147483647.0));
    }
    ++frameIndex_;
    if (frameIndex_ > frameCount_)
        frameIndex_ = frameCount_;
    return frame;
}

void tmjpgfilereader::Reset()
{
    ::lseek(fd_.get(), 0, SEEK_SET);
    buffer_.clear();
    endOfFile_ = false;
    frameIndex_ = 0;
}

int64_t tmjpgfilereader::GetSize() const
{
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0)
        return 0;
    return static_cast<int64_t>(st.st_size);
}

int32_t tmjpgfilereader::GetPercent() const
{
    if (frameCount_ <= 1) // not known yet, or a single frame: nothing to divide by
        return 0;
    const double percent = std::nearbyint(static_cast<double>(frameIndex_ - 1) / (frameCount_ - 1) * 100.0);
    return static_cast<int32_t>(std::clamp(percent, 0.0, 100.0));
}

} // namespace orv
