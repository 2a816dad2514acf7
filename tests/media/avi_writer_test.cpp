// Movies written through the AVI classes, read back by our own RIFF walker
// and by Debian's ffprobe and ffmpeg: uncompressed and Motion JPEG frames,
// an empty stream, and what is left after a full disk, a size cap or a
// failing close.
#include "support/avi_test_support.h"

#include "media/mm_avi_error.h"
#include "media/mm_avi_file.h"
#include "platform/application.h"
#include "platform/avi/avi_sink.h"
#include "support/movie_probe.h"
#include "support/riff_walker.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orv;
using namespace orv::media;
using namespace avitest;
using orvtest::AviWalk;
using orvtest::ScratchFolder;
using orvtest::WalkAvi;

namespace {

std::vector<QImage> ThreeFrames() { return {Frame(0), Frame(1), Frame(2)}; }

const uint32_t kKeyFrame = 0x10;


// avih and strh words by name.
enum Avih { usPerFrame, maxBytesPerSec, padding, aviFlags, totalFrames, initialFrames, streams, aviBuffer, width, height };
enum Strh { type, handler, strhFlags, priority, strhInitial, scale, rate, start, length, suggestedBuffer, quality, sampleSize };

uint32_t FourCC(const char (&s)[5]) { return avi::FourCC(s); }

// The mean difference per byte of two pictures of the same size.
double MeanError(const std::string& got, const std::string& want)
{
    double error = 0;
    for (size_t i = 0; i < want.size(); ++i)
        error += std::abs(int(uint8_t(got[i])) - int(uint8_t(want[i])));
    return error / double(want.size());
}

} // namespace

TEST(AviWriter, ThreeUncompressedFramesWalkAndProbeAndDecodeExactly)
{
    ScratchFolder dir;
    const std::string path = dir.file("raw.avi");
    ASSERT_EQ(WriteMovie(path, ThreeFrames(), 5), "");
    const AviWalk w = WalkAvi(orvtest::readFile(path));
    ASSERT_TRUE(w.ok()) << w.error;
    EXPECT_EQ(w.avih[usPerFrame], 200000u);
    EXPECT_EQ(w.avih[aviFlags], 0x10u); // has an index
    EXPECT_EQ(w.avih[totalFrames], 3u);
    EXPECT_EQ(w.avih[streams], 1u);
    EXPECT_EQ(w.avih[width], 5u);
    EXPECT_EQ(w.avih[height], 3u);
    EXPECT_EQ(w.strh[type], FourCC("vids"));
    EXPECT_EQ(w.strh[handler], 0u);
    EXPECT_EQ(w.strh[scale], 1u);
    EXPECT_EQ(w.strh[rate], 5u);
    EXPECT_EQ(w.strh[length], 3u);
    EXPECT_GE(w.strh[suggestedBuffer], 48u);
    EXPECT_EQ(w.strh[12], 0u);                  // frame rectangle: left 0, top 0
    EXPECT_EQ(w.strh[13], 5u | 3u << 16);       // right 5, bottom 3
    EXPECT_EQ(w.strf.size(), 40u);
    EXPECT_EQ(w.formatWidth(), 5);
    EXPECT_EQ(w.formatHeight(), 3);
    EXPECT_EQ(w.formatBitCount(), 24);
    EXPECT_EQ(w.formatCompression(), std::string(4, '\0'));
    EXPECT_EQ(w.strn, std::string("ORV Stream\0", 11));
    ASSERT_EQ(w.frames.size(), 3u);
    ASSERT_EQ(w.index.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(w.frames[i].id, "00db");
        EXPECT_EQ(w.frames[i].size, 48u); // 3 rows of 15 bytes padded to 16
        EXPECT_EQ(w.index[i].id, "00db");
        EXPECT_EQ(w.index[i].flags, kKeyFrame);
        EXPECT_EQ(w.index[i].size, 48u);
        EXPECT_EQ(w.index[i].offset, w.frames[i].offset - (w.moviCode));
    }
    EXPECT_EQ(w.index[0].offset, 4u);

    ORV_REQUIRE_PROGRAM("ffprobe");
    const orvtest::ProbedMovie p = orvtest::ProbeMovie(path);
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.formatName, "avi");
    EXPECT_EQ(p.streams, 1);
    EXPECT_EQ(p.codecName, "rawvideo");
    EXPECT_EQ(p.width, 5);
    EXPECT_EQ(p.height, 3);
    EXPECT_EQ(p.pixFmt, "bgr24");
    EXPECT_EQ(p.frameRate, "5/1");
    EXPECT_EQ(p.nbFrames, 3);
    EXPECT_EQ(p.nbReadFrames, 3);
    EXPECT_EQ(p.title, "ORV Stream");
    EXPECT_DOUBLE_EQ(p.duration, 0.6);
    const orvtest::ProcessResult pixels = orvtest::DecodeMovieRgb24(path);
    ASSERT_EQ(pixels.exitCode, 0) << pixels.err;
    EXPECT_EQ(pixels.out, Rgb24Bytes(ThreeFrames())); // catches flipped rows and swapped colours
}

TEST(AviWriter, ThreeMotionJpegFramesWalkAndProbeAndDecodeClose)
{
    ScratchFolder dir;
    const std::string path = dir.file("mjpeg.avi");
    ASSERT_EQ(WriteMovie(path, ThreeFrames(), 5, avi::kHandlerMotionJpeg, 9000), "");
    const AviWalk w = WalkAvi(orvtest::readFile(path));
    ASSERT_TRUE(w.ok()) << w.error;
    EXPECT_EQ(w.strh[handler], FourCC("MJPG"));
    EXPECT_EQ(w.formatCompression(), "MJPG");
    EXPECT_EQ(w.formatWidth(), 5);
    EXPECT_EQ(w.formatHeight(), 3);
    EXPECT_EQ(w.avih[totalFrames], 3u);
    ASSERT_EQ(w.frames.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(w.frames[i].id, "00dc");
        EXPECT_EQ(w.frames[i].data.substr(0, 3), "\xFF\xD8\xFF"); // a JPEG picture
        EXPECT_EQ(w.index[i].flags, kKeyFrame);
        EXPECT_LE(w.frames[i].size, w.strh[suggestedBuffer]);
    }

    ORV_REQUIRE_PROGRAM("ffprobe");
    const orvtest::ProbedMovie p = orvtest::ProbeMovie(path);
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.codecName, "mjpeg");
    EXPECT_EQ(p.codecTag, "MJPG");
    EXPECT_EQ(p.width, 5);
    EXPECT_EQ(p.height, 3);
    EXPECT_EQ(p.frameRate, "5/1");
    EXPECT_EQ(p.nbFrames, 3);
    EXPECT_EQ(p.nbReadFrames, 3);
    EXPECT_EQ(p.title, "ORV Stream");
    EXPECT_DOUBLE_EQ(p.duration, 0.6);
    const orvtest::ProcessResult pixels = orvtest::DecodeMovieRgb24(path);
    ASSERT_EQ(pixels.exitCode, 0) << pixels.err;
    const std::string want = Rgb24Bytes(ThreeFrames());
    ASSERT_EQ(pixels.out.size(), want.size());
    EXPECT_LT(MeanError(pixels.out, want), 8.0);
}

// A JPEG picture has no row order of its own: frames given top-down are
// stored as the same upright pictures, under a format of positive height.
TEST(AviWriter, MotionJpegFramesFromTopDownBitmapsAreStoredUpright)
{
    ScratchFolder dir;
    const std::string path = dir.file("topdown.avi"), bottomUp = dir.file("bottomup.avi");
    ASSERT_EQ(WriteMovie(path, ThreeFrames(), 5, avi::kHandlerMotionJpeg, 9000, kDIBTopDown), "");
    ASSERT_EQ(WriteMovie(bottomUp, ThreeFrames(), 5, avi::kHandlerMotionJpeg, 9000, kDIBBottomUp), "");
    const AviWalk w = WalkAvi(orvtest::readFile(path)), b = WalkAvi(orvtest::readFile(bottomUp));
    ASSERT_TRUE(w.ok()) << w.error;
    ASSERT_TRUE(b.ok()) << b.error;
    EXPECT_EQ(w.formatHeight(), 3);
    EXPECT_EQ(w.avih[height], 3u);
    EXPECT_EQ(w.strh[13], 5u | 3u << 16); // frame rectangle: right 5, bottom 3
    EXPECT_EQ(w.strf, b.strf);
    ASSERT_EQ(w.frames.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(w.frames[i].data == b.frames[i].data) << "frame " << i;

    ORV_REQUIRE_PROGRAM("ffprobe");
    const orvtest::ProbedMovie p = orvtest::ProbeMovie(path);
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.width, 5);
    EXPECT_EQ(p.height, 3);
    const orvtest::ProcessResult pixels = orvtest::DecodeMovieRgb24(path);
    ASSERT_EQ(pixels.exitCode, 0) << pixels.err;
    const std::string want = Rgb24Bytes(ThreeFrames());
    ASSERT_EQ(pixels.out.size(), want.size());
    EXPECT_LT(MeanError(pixels.out, want), 8.0); // rows in the wrong order are far off
}

TEST(AviWriter, AStreamWithoutFramesIsAValidEmptyMovie)
{
    ScratchFolder dir;
    const std::string path = dir.file("empty.avi");
    ASSERT_EQ(WriteMovie(path, {}, 5), "");
    const AviWalk w = WalkAvi(orvtest::readFile(path));
    ASSERT_TRUE(w.ok()) << w.error;
    EXPECT_EQ(w.avih[totalFrames], 0u);
    EXPECT_EQ(w.strh[length], 0u);
    EXPECT_EQ(w.strh[rate], 5u);
    EXPECT_TRUE(w.frames.empty());
    EXPECT_TRUE(w.index.empty());
    // The format was never set: a 0 x 0 picture of 24 bits.
    EXPECT_EQ(w.strf.size(), 40u);
    EXPECT_EQ(w.formatWidth(), 0);
    EXPECT_EQ(w.formatHeight(), 0);
    EXPECT_EQ(w.formatBitCount(), 24);
    EXPECT_EQ(w.strn, std::string("ORV Stream\0", 11));

    ORV_REQUIRE_PROGRAM("ffprobe");
    const orvtest::ProbedMovie p = orvtest::ProbeMovie(path);
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.formatName, "avi");
    EXPECT_EQ(p.streams, 1);
    EXPECT_EQ(p.codecName, "rawvideo");
    EXPECT_EQ(p.frameRate, "5/1");
    // ffprobe gives no count for a stream without frames, declared or read.
    EXPECT_EQ(p.nbFrames, -1);
    EXPECT_EQ(p.nbReadFrames, -1);
    EXPECT_DOUBLE_EQ(p.duration, 0);
    EXPECT_EQ(p.title, "ORV Stream");
}

TEST(AviWriter, AFullDiskOrTheSizeCapKeepTheWholeFramesOrRemoveTheFile)
{
    ScratchFolder dir;
    // The movie of the first two frames, written normally.
    const std::string twoPath = dir.file("two.avi");
    ASSERT_EQ(WriteMovie(twoPath, {Frame(0), Frame(1)}, 5), "");
    const std::string two = orvtest::readFile(twoPath);
    const uint64_t header = two.size() - 2 * 56 - (8 + 2 * 16); // chunks of 48 + 8, the index of two

    struct Case {
        const char* what;
        uint64_t diskLimit;
        uint64_t sizeCap;
        bool failClose;
        bool kept;           // the file is the two-frame movie; else it is gone
        bool reportedByFile; // the file object, going with the exception, could not finish the file
    };
    const Case cases[] = {
        // The third frame finds no room, the index of two still does.
        {"full disk", two.size(), avi::kDefaultMaxFileBytes, false, true, false},
        // No room for the index either: the file cannot be finished.
        {"full disk, no room for the index", header + 2 * 56 + 20, avi::kDefaultMaxFileBytes, false, false, true},
        // The third frame would pass the cap: refused before it is written.
        {"size cap", UINT64_MAX, two.size(), false, true, false},
        // Everything written, but closing fails.
        {"failing close", UINT64_MAX, avi::kDefaultMaxFileBytes, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file(std::string(c.what) + ".avi");
        FullDisk disk{c.diskLimit, c.failClose};
        avi::ScopedAviWriterSettings settings(
            {c.sizeCap, [&disk](const std::string& p) { return OpenLimitedSink(p, disk); }});
        std::vector<std::string> reported;
        Application::instance().setExceptionHandler([&](const std::string& m) { reported.push_back(m); });
        const std::string error = WriteMovie(path, ThreeFrames(), 5);
        Application::instance().setExceptionHandler(nullptr);
        EXPECT_EQ(error, "AVI error (8004406E): Error writing file");
        // A failure to finish comes out of Close; from a destructor it goes to
        // the application's handler.
        EXPECT_EQ(reported, c.reportedByFile ? std::vector<std::string>{error} : std::vector<std::string>{});
        if (c.kept) {
            EXPECT_EQ(orvtest::readFile(path), two);
        } else {
            EXPECT_FALSE(FileExists(path));
        }
    }
}

TEST(AviWriter, AFileThatCannotBeFinishedWhenItsObjectGoesIsReportedAndRemoved)
{
    ScratchFolder dir;
    const std::string path = dir.file("dropped.avi");
    FullDisk disk{UINT64_MAX, true};
    avi::ScopedAviWriterSettings settings(
        {avi::kDefaultMaxFileBytes, [&disk](const std::string& p) { return OpenLimitedSink(p, disk); }});
    std::vector<std::string> reported;
    Application::instance().setExceptionHandler([&](const std::string& m) { reported.push_back(m); });
    {
        TMMAVIFile file;
        file.SetFileName(path);
        file.Open();
        file.CreateVideoStream(5, "ORV Stream")->Release();
    } // never closed by hand
    Application::instance().setExceptionHandler(nullptr);
    EXPECT_EQ(reported, std::vector<std::string>{"AVI error (8004406E): Error writing file"});
    EXPECT_FALSE(FileExists(path));
}

TEST(AviWriter, AFrameOfAnotherSizeIsRefusedAndTheMovieKeepsTheOthers)
{
    ScratchFolder dir;
    const std::string path = dir.file("sizes.avi");
    EXPECT_EQ(WriteMovie(path, {Frame(0), Frame(1, 6, 3)}, 5), "AVI error (80044065): Unsupported");
    const AviWalk w = WalkAvi(orvtest::readFile(path));
    ASSERT_TRUE(w.ok()) << w.error;
    EXPECT_EQ(w.frames.size(), 1u);
    EXPECT_EQ(w.formatWidth(), 5);
}
