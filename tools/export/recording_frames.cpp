#include "export/recording_frames.h"

#include "platform/jpeg/jpeg_codec.h"

namespace orvexport {

RecordingFrames::RecordingFrames(const std::string& path) : reader_(path) {}

std::optional<QImage> RecordingFrames::Next(std::string* jpeg)
{
    for (;;) {
        double time = 0;
        const std::optional<std::string> frame = reader_.ReadNextFrame(time);
        if (!frame)
            return std::nullopt;
        QImage picture = orv::DecodeJpeg(*frame);
        if (picture.isNull())
            continue;
        if (jpeg)
            *jpeg = *frame;
        return picture;
    }
}

} // namespace orvexport
