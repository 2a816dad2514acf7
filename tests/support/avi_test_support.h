// Helpers of the AVI tests: small test pictures, a movie written through the
// AVI classes, and sinks that stand for a full disk or a failing close.
#pragma once

#include "media/avi_compression_dialog.h"
#include "media/mm_dib.h"
#include "platform/avi/avi_sink.h"

#include <QImage>
#include <memory>
#include <string>
#include <vector>

namespace avitest {

// Frame f of a movie: on 5 x 3 every pixel its own colour, a gradient of
// one tint (so that JPEG keeps it close).
QImage Frame(int f, int width = 5, int height = 3);
// The frames as ffmpeg gives them with -pix_fmt rgb24: R,G,B, rows top-down.
std::string Rgb24Bytes(const std::vector<QImage>& frames);

// Answers the compression dialog with a compressor (0 or MJPG) and quality
// (0..10000), or cancels it.
orv::media::AviCompressionDialog AnswerCompression(uint32_t handler, uint32_t quality = orv::avi::kDefaultQuality);
orv::media::AviCompressionDialog CancelCompression();

// Writes the frames into path at fps through TMMAVIFile, the compressor
// (answered with handler and quality) and TMMAVIVideoWorker, each frame a
// 24-bit bitmap of the given row order. Returns the EMMAVIError's message,
// or "" when it all went through.
std::string WriteMovie(const std::string& path, const std::vector<QImage>& frames, int fps, uint32_t handler = 0,
                       uint32_t quality = orv::avi::kDefaultQuality, int direction = orv::media::kDIBBottomUp);

// A disk that holds limit bytes of the file: a write past it writes what
// fits and fails. With failClose the close fails too.
struct FullDisk {
    uint64_t limit = UINT64_MAX;
    bool failClose = false;
    int writesFailed = 0;
};
std::unique_ptr<orv::avi::AviSink> OpenLimitedSink(const std::string& path, FullDisk& disk);

bool FileExists(const std::string& path);

} // namespace avitest
