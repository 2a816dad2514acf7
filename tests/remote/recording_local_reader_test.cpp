// The local MJPEG reader: frames found between their JPEG start and the
// boundary, each with its own time stamp only; the frame-count estimate and
// the percentage; the limit on bytes without a whole frame.
#include "mjpeg_fixture.h"
#include "remote/recordings/local_mjpeg_reader.h"
#include "remote/recordings/recording_error.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orvtest;

namespace {

// The stamp digits of a frame time; "0" for no time.
std::string Digits(double frameTime) { return ShownDayCount(frameTime); }

// Holds one frame's length and the digits of its stamp. The defaulted comparison lets EXPECT_EQ
// compare whole vectors of frames, and the stream operator below prints them when a check fails.
struct ReadFrame {
    size_t length;
    std::string digits;
    bool operator==(const ReadFrame&) const = default;
};

std::ostream& operator<<(std::ostream& os, const ReadFrame& f) { return os << "{" << f.length << ", " << f.digits << "}"; }

// Reads until ReadNextFrame yields nothing. If bytes is given, it also keeps each frame's contents
// in order.
std::vector<ReadFrame> ReadAll(tmjpgfilereader& reader, std::vector<std::string>* bytes = nullptr)
{
    std::vector<ReadFrame> frames;
    // The time is set to -1 before each read, so a reader that left it untouched could not pass a
    // previous frame's stamp off as this one's.
    double time = -1;
    while (auto frame = reader.ReadNextFrame(time)) {
        frames.push_back({frame->size(), Digits(time)});
        if (bytes)
            bytes->push_back(*frame);
        time = -1;
    }
    // After the loop, the time comes from the final call that found no frame.
    EXPECT_EQ(time, 0) << "the frame time is 0 when no frame comes";
    return frames;
}

class LocalReader : public ::testing::Test {
protected:
    // Every call writes to the same default name, so each case overwrites the last file. The
    // scratch folder lives as long as the fixture.
    std::string Write(const std::string& bytes, const std::string& name = "rec.mjpg")
    {
        const std::string path = folder.file(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    ScratchFolder folder;
};

} // namespace

TEST_F(LocalReader, EdgeCases)
{
    using S = FixtureStamp;
    // Followed by 300 bytes and no boundary, this start opens a frame that never closes.
    const std::string jpegStart = "\xFF\xD8\xFF\xE0";
    const struct {
        const char* name;
        std::string file;
        std::vector<ReadFrame> want;
    } cases[] = {
        {"stamps present",
         MjpegFixture({{100, S::Whole, "20050620140000"}, {200, S::Whole, "20050620140001"}}),
         {{100, "20050620140000"}, {200, "20050620140001"}}},
        {"stamps missing", MjpegFixture({{100, S::None}, {150, S::None}}), {{100, "0"}, {150, "0"}}},
        {"a frame without a stamp does not take the next one's",
         MjpegFixture({{100, S::None}, {120, S::Whole, "20041231180000"}}), {{100, "0"}, {120, "20041231180000"}}},
        {"stamp cut before the next frame", MjpegFixture({{100, S::Cut}, {100, S::Whole, "20050620140005"}}),
         {{100, "0"}, {100, "20050620140005"}}},
        {"stamp cut by the end of the file", MjpegFixture({{100, S::Whole}, {100, S::Cut}}),
         {{100, "20050620140000"}, {100, "0"}}},
        {"stamp digits that are no date", MjpegFixture({{100, S::Invalid}}), {{100, "0"}}},
        {"stamp across two reads", MjpegFixture({{4060, S::Whole, "20050620235959"}, {100, S::Whole}}),
         {{4060, "20050620235959"}, {100, "20050620140000"}}},
        {"bytes before the first frame are skipped", MjpegFixture({{100, S::Whole}}, std::string(5000, 'x')),
         {{100, "20050620140000"}}},
        {"a last frame without a boundary is not returned",
         MjpegFixture({{100, S::Whole}}, "", jpegStart + std::string(300, 'z')), {{100, "20050620140000"}}},
        {"a long tail after the last frame holds nothing back",
         MjpegFixture({{100, S::None}}, "", std::string(20000, '\n')), {{100, "0"}}},
        {"a frame of 800 KB", MjpegFixture({{800000, S::Whole}, {100, S::None}}),
         {{800000, "20050620140000"}, {100, "0"}}},
        {"an empty file", "", {}},
        {"no frame at all", std::string(10000, 'q'), {}},
    };
    // Each case gets a fresh reader on its own file, so no buffered state carries over between
    // cases.
    for (const auto& c : cases) {
        tmjpgfilereader reader(Write(c.file));
        EXPECT_EQ(ReadAll(reader), c.want) << c.name;
    }
}

// Each frame's bytes must equal what the fixture generated for that size and position in the file,
// with nothing from the boundary or the stamp attached.
TEST_F(LocalReader, ReturnsTheFrameBytesUpToTheBoundarysFirstDash)
{
    tmjpgfilereader reader(Write(MjpegFixture({{50, FixtureStamp::Whole}, {60, FixtureStamp::None}})));
    std::vector<std::string> bytes;
    ReadAll(reader, &bytes);
    ASSERT_EQ(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], FixtureFrameBytes(50, 0));
    EXPECT_EQ(bytes[1], FixtureFrameBytes(60, 1));
}

// The frame data alone is 6000 × 2048 = 12,288,000 bytes, far beyond the 900,000-byte limit
// checked in the next test.
TEST_F(LocalReader, ThousandsOfSmallFramesReadToTheEnd)
{
    // Reading before looking would pile these up past the limit.
    std::vector<FixtureFrame> frames(6000, FixtureFrame{2048, FixtureStamp::Whole, "20050620140000"});
    tmjpgfilereader reader(Write(MjpegFixture(frames)));
    double time = 0;
    int n = 0;
    // Every frame carries the same stamp, so each one is checked, not just the last.
    while (reader.ReadNextFrame(time)) {
        ++n;
        ASSERT_EQ(Digits(time), "20050620140000") << n;
    }
    EXPECT_EQ(n, 6000);
}

TEST_F(LocalReader, NoWholeFrameWithin900000BytesIsAnError)
{
    // 950,000 bytes is past the 900,000-byte limit whether or not a JPEG start appears.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"a JPEG start and no boundary", "\xFF\xD8\xFF\xE0" + std::string(950000, 'j')},
        {"no JPEG start", std::string(950000, 'g')},
    };
    for (const auto& c : cases) {
        tmjpgfilereader reader(Write(c.file));
        double time = -1;
        try {
            reader.ReadNextFrame(time);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const RecordingError& e) {
            EXPECT_STREQ(e.what(), "Error in input file") << c.name;
        }
        // Even when it throws, the reader sets the frame time to 0.
        EXPECT_EQ(time, 0) << c.name;
        // What was buffered is dropped; the reader goes on from where it was.
        EXPECT_EQ(reader.ReadNextFrame(time), std::nullopt) << c.name;
    }

    // A frame, then more than the limit without another one: the frame
    // comes, the next read fails.
    tmjpgfilereader reader(Write(MjpegFixture({{100, FixtureStamp::None}}, "", std::string(950000, '\n'))));
    // Here the file holds one frame followed by 950,000 line ends and no further frame.
    double time = -1;
    EXPECT_TRUE(reader.ReadNextFrame(time));
    EXPECT_THROW(reader.ReadNextFrame(time), RecordingError);
}

TEST_F(LocalReader, FrameCountEstimateAndPercent)
{
    // 500,000 bytes whose first frame is 50,000 long: 10 frames.
    std::vector<FixtureFrame> frames = {{50000}};
    for (int i = 0; i < 9; ++i)
        frames.push_back({40000});
    std::string file = MjpegFixture(frames);
    ASSERT_LT(file.size(), 500000u);
    // Padding with line ends makes the size exactly 500,000, so the estimate divides evenly.
    file += std::string(500000 - file.size(), '\n');
    tmjpgfilereader reader(Write(file));
    EXPECT_EQ(reader.GetSize(), 500000);
    // Before the first frame is read there is no estimate (-1) and the percentage is 0.
    EXPECT_EQ(reader.FrameCount(), -1);
    EXPECT_EQ(reader.GetPercent(), 0);
    double time = 0;
    // These values equal (FrameIndex − 1) × 100 / (FrameCount − 1), rounded. For example, the
    // sixth frame gives 5 × 100 / 9 = 55.6, which rounds to 56, and the tenth gives 100.
    const int want[] = {0, 11, 22, 33, 44, 56, 67, 78, 89, 100};
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(reader.ReadNextFrame(time)) << i;
        EXPECT_EQ(reader.FrameCount(), 10);
        EXPECT_EQ(reader.FrameIndex(), i + 1);
        EXPECT_EQ(reader.GetPercent(), want[i]) << i;
    }

    // Reset starts again and keeps the estimate.
    reader.Reset();
    EXPECT_EQ(reader.FrameIndex(), 0);
    EXPECT_EQ(reader.GetPercent(), 0);
    std::string first;
    ASSERT_TRUE(reader.ReadNextFrame(time));
    EXPECT_EQ(reader.FrameIndex(), 1);
    EXPECT_EQ(reader.FrameCount(), 10);
}

TEST_F(LocalReader, AnEstimateTooSmallCapsTheIndex)
{
    // A large first frame, then small ones: 200,000 / 100,000 = 2 frames.
    std::vector<FixtureFrame> frames = {{100000, FixtureStamp::None}};
    std::string file = MjpegFixture(frames);
    for (int i = 0; i < 20; ++i)
        file += MjpegFixture({{4000, FixtureStamp::None}});
    // The first frame plus twenty 4,000-byte frames stays under 200,000 bytes. The padding then
    // fills the file to exactly that size, so the estimate is 2.
    file += std::string(200000 - file.size(), '\n');
    tmjpgfilereader reader(Write(file));
    double time = 0;
    int n = 0;
    while (reader.ReadNextFrame(time)) {
        ++n;
        // Twenty-one frames arrive, yet the index never passes the estimate of 2, and the
        // percentage ends at 100.
        EXPECT_LE(reader.FrameIndex(), 2);
    }
    EXPECT_EQ(n, 21);
    EXPECT_EQ(reader.FrameCount(), 2);
    EXPECT_EQ(reader.FrameIndex(), 2);
    EXPECT_EQ(reader.GetPercent(), 100);
}

// With a count of 1 there is no span from the first frame to the last, and the expected percentage
// is 0 rather than 100.
TEST_F(LocalReader, ASingleFrameIsZeroPercent)
{
    tmjpgfilereader reader(Write(MjpegFixture({{100}})));
    double time = 0;
    ASSERT_TRUE(reader.ReadNextFrame(time));
    EXPECT_EQ(reader.FrameCount(), 1);
    EXPECT_EQ(reader.GetPercent(), 0);
}

TEST_F(LocalReader, AFileThatCannotBeOpenedRaisesTheSystemsReason)
{
    try {
        tmjpgfilereader reader(folder.file("missing.mjpg"));
        FAIL() << "opened a missing file";
    } catch (const RecordingError& e) {
        // Substring checks require both the file name and the system's text in the message without
        // fixing the rest of its wording.
        EXPECT_NE(std::string(e.what()).find("missing.mjpg"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
    }
}
