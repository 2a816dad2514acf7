// The simulated host's recordings: frame times and the MJPEG file form.
#include "fakes/fake_recordings.h"
#include "platform/jpeg/jpeg_codec.h"

#include <gtest/gtest.h>

namespace orvfake {
namespace {

TEST(FakeHostRecordings, DayCountsAndTimeStampDigits)
{
    // DayCount counts days from 30 December 1899, so noon on 1 January 1900 is 2 days plus half a
    // day, 2.5.
    EXPECT_DOUBLE_EQ(DayCount(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(DayCount(1900, 1, 1, 12), 2.5);
    // TimestampDigits rounds to the nearest second, so 0.6 s past 23:59:59 carries into midnight
    // of the next day. For -1.25 the whole days go down to -2, which is 28 December, and the
    // remaining 0.75 of a day adds 18 hours.
    const struct {
        double days;
        const char* digits;
    } cases[] = {
        {0.0, "18991230000000"},
        {DayCount(2004, 12, 31, 18), "20041231180000"},
        {DayCount(2005, 6, 20, 23, 59, 59), "20050620235959"},
        {DayCount(2005, 6, 20, 23, 59, 59) + 0.6 / 86400, "20050621000000"}, // rounds into the next day
        {-1.25, "18991228180000"}, // negative counts: whole days back, then forward by the time of day
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimestampDigits(c.days), c.digits) << c.days;
}

TEST(FakeHostRecordings, StartComesFromTheName)
{
    // The start comes from the name's YYYYMMDDHH digits. A name that is not a valid stamp, such as
    // one with hour 24, one without digits or an empty one, gets the same fixed fallback start.
    EXPECT_DOUBLE_EQ(RecordingStart("2004123118.MJPG"), DayCount(2004, 12, 31, 18));
    EXPECT_DOUBLE_EQ(RecordingStart("2004123124.MJPG"), DayCount(2005, 6, 10, 14)); // hour 24
    EXPECT_DOUBLE_EQ(RecordingStart("cam1.MJPG"), DayCount(2005, 6, 10, 14));
    EXPECT_DOUBLE_EQ(RecordingStart(""), DayCount(2005, 6, 10, 14));
}

TEST(FakeHostRecordings, GeneratedFramesAreSecondsApartAndDecode)
{
    FrameInfo camera;
    camera.camera = 3;
    camera.cameraName = "Yard";
    // Three frames start at the name's hour, one second apart, and each is a 32 by 24 JPEG.
    const auto frames = GenerateRecording("2005062014.MJPG", camera, 3, SolidColourPictures());
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(TimestampDigits(frames[0].time), "20050620140000");
    EXPECT_EQ(TimestampDigits(frames[2].time), "20050620140002");
    for (const RecordedFrame& frame : frames)
        EXPECT_EQ(orv::DecodeJpeg(frame.jpeg).size(), QSize(32, 24));
}

TEST(FakeHostRecordings, MjpegFileHasBoundaryAndStampAfterEachFrame)
{
    const std::vector<RecordedFrame> frames = {{"\xFF\xD8\xFF" "one", DayCount(2005, 6, 20, 14)},
                                               {"\xFF\xD8\xFF" "two", DayCount(2005, 6, 20, 14, 0, 1)}};
    // Each frame's bytes are followed by CR LF, the boundary line and a timestamp line in
    // TimestampDigits form.
    EXPECT_EQ(MjpegFileBytes(frames),
              "\xFF\xD8\xFF" "one\r\n--myboundary\r\n--mytimestamp 20050620140000\r\n"
              "\xFF\xD8\xFF" "two\r\n--myboundary\r\n--mytimestamp 20050620140001\r\n");
}

} // namespace
} // namespace orvfake
