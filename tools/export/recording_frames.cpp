#include "export/recording_frames.h"

#include "platform/jpeg/jpeg_codec.h"

namespace orvexport {

namespace {
// As in the player: a frame whose picture would take more memory than this is
// skipped before it is allocated (its header alone may claim any size).
constexpr int64_t kMaxFrameBytes = int64_t{256} << 20;
} // namespace

RecordingFrames::RecordingFrames(const std::string& path) : reader_(path) {}

std::optional<QImage> RecordingFrames::Next(std::string* jpeg)
{
    for (;;) {
        double time = 0;
        const std::optional<std::string> frame = reader_.ReadNextFrame(time);
        if (!frame)
            return std::nullopt;
        orv::JpegDecodeOptions options;
        options.maxPictureBytes = kMaxFrameBytes;
        QImage picture = orv::DecodeJpeg(*frame, options);
        if (picture.isNull())
            continue;
        if (jpeg)
            *jpeg = *frame;
        return picture;
    }
}

} // namespace orvexport
