// What Debian's ffprobe and ffmpeg read in a movie: the first video stream's
// codec, size, rate, frame counts (as declared and as read) and title, and
// the frames decoded as packed R,G,B bytes.
#pragma once

#include "support/run_tool.h"

#include <cstdint>
#include <string>

namespace orvtest {

struct ProbedMovie {
    std::string error; // ffprobe's complaint, or why it could not run
    std::string formatName;
    int streams = 0;
    std::string codecName, codecTag, pixFmt, frameRate, title;
    int width = 0, height = 0;
    int64_t nbFrames = -1, nbReadFrames = -1; // -1: ffprobe gave no count ("N/A")
    double duration = -1; // seconds, of the stream ("N/A": -1)
};

// ffprobe -count_frames on the file.
ProbedMovie ProbeMovie(const std::string& path);

// ffmpeg -f rawvideo -pix_fmt rgb24: every frame, rows top-down, no padding.
ProcessResult DecodeMovieRgb24(const std::string& path);

} // namespace orvtest
