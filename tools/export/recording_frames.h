// The pictures of a local MJPEG recording, one by one, for the exports: the
// project's reader gives the frames and the JPEG codec decodes them; a frame
// that does not decode (a recording cut in the middle of one) or would take
// more memory than the player allows is skipped.
#pragma once

#include "remote/recordings/local_mjpeg_reader.h"

#include <QImage>
#include <optional>
#include <string>

namespace orvexport {

class RecordingFrames {
public:
    // Opens the recording; raises orv::RecordingError when it cannot.
    explicit RecordingFrames(const std::string& path);

    // The next picture that decodes, or nothing at the end; its JPEG bytes
    // into *jpeg when asked.
    std::optional<QImage> Next(std::string* jpeg = nullptr);
    // Back to the first frame.
    void Rewind() { reader_.Reset(); }

private:
    orv::tmjpgfilereader reader_;
};

} // namespace orvexport
