/*
 * Builds the simulated host's recordings. Frame times are days, with a fraction for the time of
 * day, counted from 30 December 1899. GenerateRecording takes the start time from the recording
 * name and asks a PictureSource for one JPEG per second of recording. MjpegFileBytes then writes
 * the frames as an MJPEG file, with a boundary and a 14-digit time stamp after each frame.
 * DayCount and TimestampDigits convert between that day count and calendar fields.
 */
#include "fakes/fake_recordings.h"

#include "platform/jpeg/jpeg_codec.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <cstdio>

namespace orvfake {
namespace {
const QDate kDayZero(1899, 12, 30);
constexpr int kRecordingQuality = 80;
} // namespace

double DayCount(int year, int month, int day, int hour, int minute, int second)
{
    // For example, DayCount(1900, 1, 1, 12) is 2 whole days plus 43200/86400, which gives 2.5.
    return double(kDayZero.daysTo(QDate(year, month, day))) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

std::string TimestampDigits(double dayCount)
{
    // Rounding to whole seconds first keeps a value such as 2.4999999 from printing as 11:59:59. A
    // negative remainder, from times before day zero, borrows a day. For -0.25 days this gives
    // -21600 s, which becomes the day before at 18:00:00.
    long long seconds = std::llround(dayCount * 86400.0);
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const QDate date = kDayZero.addDays(days);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", date.year(), date.month(), date.day(),
                  int(rest / 3600), int(rest / 60 % 60), int(rest % 60));
    return text;
}

double RecordingStart(const std::string& name)
{
    // A name shorter than ten characters cannot hold a date and an hour, so it gets the fixed
    // default start.
    if (name.size() < 10)
        return DayCount(2005, 6, 10, 14);
    const QDate date = QDate::fromString(QString::fromStdString(name.substr(0, 8)), QStringLiteral("yyyyMMdd"));
    bool hourOk = false;
    const int hour = QString::fromStdString(name.substr(8, 2)).toInt(&hourOk);
    if (!date.isValid() || !hourOk || hour < 0 || hour > 23)
        return DayCount(2005, 6, 10, 14);
    return DayCount(date.year(), date.month(), date.day(), hour);
}

std::vector<RecordedFrame> GenerateRecording(const std::string& name, const FrameInfo& camera, int frames,
                                             const PictureSource& source)
{
    std::vector<RecordedFrame> recording;
    const double start = RecordingStart(name);
    for (int i = 0; i < frames; ++i) {
        FrameInfo info = camera;
        info.sequence = i + 1;
        RecordedFrame frame;
        // Frame i lies i seconds after the start. info.time gives the same instant as a QDateTime,
        // so the picture shows the recorded time.
        frame.time = start + i / 86400.0;
        info.time = QDateTime(kDayZero, QTime(0, 0)).addSecs(std::llround(frame.time * 86400.0));
        orv::EncodeJpeg(source(info), kRecordingQuality, frame.jpeg);
        recording.push_back(std::move(frame));
    }
    return recording;
}

std::string MjpegFileBytes(const std::vector<RecordedFrame>& frames)
{
    std::string file;
    for (const RecordedFrame& frame : frames) {
        file += frame.jpeg;
        // The boundary and time stamp come after each frame's JPEG, not before it.
        file += "\r\n--myboundary\r\n--mytimestamp ";
        file += TimestampDigits(frame.time);
        file += "\r\n";
    }
    return file;
}

} // namespace orvfake
