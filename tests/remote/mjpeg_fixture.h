// MJPEG files made to measure for the local reader's tests: frames of given
// lengths, each closed by the boundary and followed by a time stamp that is
// whole, missing, cut short or not a date.
#pragma once

#include "platform/text/day_count.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orvtest {

// A day count in the given QDateTime format; "0" for 0 (no date).
inline std::string ShownDayCount(double dayCount, const char* format = "yyyyMMddHHmmss")
{
    if (dayCount == 0)
        return "0";
    const auto t = orv::DateTimeFromDayCount(dayCount);
    return t ? t->toString(format).toStdString() : "?";
}

enum class FixtureStamp { Whole, None, Cut, Invalid };

struct FixtureFrame {
    // The frame as the reader gives it back: from its FF D8 FF up to and
    // including the first "-" of the boundary after it (at least 7).
    size_t length = 100;
    FixtureStamp stamp = FixtureStamp::Whole;
    std::string digits = "20050620140000"; // the stamp's YYYYMMDDHHmmss when Whole
};

// The bytes the reader returns for frame i of that length: a JPEG start,
// letters, a JPEG end and the boundary's "-".
inline std::string FixtureFrameBytes(size_t length, size_t i)
{
    std::string bytes = "\xFF\xD8\xFF\xE0";
    bytes.append(length - 7, static_cast<char>('a' + i % 26));
    bytes += "\xFF\xD9-";
    return bytes;
}

// The file: leading bytes, then each frame and its boundary and stamp lines,
// then trailing bytes.
inline std::string MjpegFixture(const std::vector<FixtureFrame>& frames, const std::string& leading = "",
                                const std::string& trailing = "")
{
    std::string file = leading;
    for (size_t i = 0; i < frames.size(); ++i) {
        const FixtureFrame& f = frames[i];
        file += FixtureFrameBytes(f.length, i);
        file += "-myboundary\r\n";
        switch (f.stamp) {
        case FixtureStamp::Whole: file += "--mytimestamp " + f.digits + "\r\n"; break;
        case FixtureStamp::None: break;
        case FixtureStamp::Cut: file += "--mytimestamp " + f.digits.substr(0, 6); break;
        case FixtureStamp::Invalid: file += "--mytimestamp 20051340256199\r\n"; break;
        }
    }
    return file + trailing;
}

} // namespace orvtest
