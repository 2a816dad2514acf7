// Recordings kept by the simulated host, and the MJPEG file form of them.
#pragma once

#include "fakes/fake_pictures.h"

#include <string>
#include <vector>

namespace orvfake {

struct RecordedFrame {
    std::string jpeg;
    double time = 0; // days since 30 December 1899, the fraction the time of day
};

// The date-time counting of the host's frame times.
double DayCount(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// The 14 digits YYYYMMDDHHmmss of a day count (to the nearest second).
std::string TimestampDigits(double dayCount);

// The start of a recording named "YYYYMMDDHH..." (10 June 2005, 14:00 when
// the name does not start with a valid date and hour).
double RecordingStart(const std::string& name);

// `frames` pictures of the camera from `source`, one second apart from the
// time the name gives; JPEG quality 80.
std::vector<RecordedFrame> GenerateRecording(const std::string& name, const FrameInfo& camera, int frames,
                                             const PictureSource& source);

// The recording as an MJPEG file: each frame's JPEG, then the boundary
// "--myboundary" and the time stamp "--mytimestamp" + " " + 14 digits.
std::string MjpegFileBytes(const std::vector<RecordedFrame>& frames);

} // namespace orvfake
