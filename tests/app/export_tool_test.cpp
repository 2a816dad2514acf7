// orvrc-export avi: a recording of our own through the tool, read back by
// ffprobe and ffmpeg; its exit codes and texts.
#include "fakes/fake_recordings.h"
#include "platform/jpeg/jpeg_codec.h"
#include "support/avi_test_support.h"
#include "support/movie_probe.h"
#include "support/riff_walker.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

using namespace orv;
using orvtest::ProcessResult;
using orvtest::ScratchFolder;

namespace {

// Three pictures of 8 x 6 and what our codec decodes them to.
struct Recording {
    std::vector<orvfake::RecordedFrame> frames;
    std::vector<QImage> decoded;
};

Recording ThreeFrames()
{
    Recording r;
    for (int i = 0; i < 3; ++i) {
        orvfake::RecordedFrame frame;
        EncodeJpeg(avitest::Frame(i, 8, 6), 95, frame.jpeg);
        frame.time = orvfake::DayCount(2023, 3, 15, 14, 37, 10 + i);
        r.decoded.push_back(DecodeJpeg(frame.jpeg));
        r.frames.push_back(std::move(frame));
    }
    return r;
}

ProcessResult Export(const std::vector<std::string>& args)
{
    std::vector<std::string> all{"avi"};
    all.insert(all.end(), args.begin(), args.end());
    return orvtest::RunProgram(ORVRC_EXPORT, all);
}

} // namespace

TEST(ExportTool, ARecordingBecomesAMovieOfItsFrames)
{
    ScratchFolder dir;
    Recording r = ThreeFrames();
    // A frame cut in the middle among them does not decode and is skipped.
    std::vector<orvfake::RecordedFrame> withCut = r.frames;
    orvfake::RecordedFrame cut = r.frames[0];
    cut.jpeg.resize(cut.jpeg.size() / 2);
    withCut.insert(withCut.begin() + 1, cut);
    ASSERT_TRUE(orvtest::writeFile(dir.file("in.mjpg"), orvfake::MjpegFileBytes(withCut)));

    const ProcessResult raw = Export({"--fps", "4", dir.file("in.mjpg"), dir.file("raw.avi")});
    EXPECT_EQ(raw.exitCode, 0) << raw.err;
    EXPECT_EQ(raw.out, "3\n");
    const ProcessResult mjpeg = Export({"--codec", "mjpeg", dir.file("in.mjpg"), dir.file("mjpeg.avi")});
    EXPECT_EQ(mjpeg.exitCode, 0) << mjpeg.err;
    EXPECT_EQ(mjpeg.out, "3\n");

    ORV_REQUIRE_PROGRAM("ffprobe");
    const orvtest::ProbedMovie p = orvtest::ProbeMovie(dir.file("raw.avi"));
    EXPECT_EQ(p.codecName, "rawvideo");
    EXPECT_EQ(p.width, 8);
    EXPECT_EQ(p.height, 6);
    EXPECT_EQ(p.frameRate, "4/1");
    EXPECT_EQ(p.nbFrames, 3);
    EXPECT_EQ(p.nbReadFrames, 3);
    EXPECT_DOUBLE_EQ(p.duration, 0.75);
    // The first frame too, each exactly as decoded.
    EXPECT_EQ(orvtest::DecodeMovieRgb24(dir.file("raw.avi")).out, avitest::Rgb24Bytes(r.decoded));
    const orvtest::ProbedMovie m = orvtest::ProbeMovie(dir.file("mjpeg.avi"));
    EXPECT_EQ(m.codecName, "mjpeg");
    EXPECT_EQ(m.frameRate, "5/1"); // the default rate
    EXPECT_EQ(m.nbReadFrames, 3);
}

TEST(ExportTool, FailuresExitWithTheErrorText)
{
    ScratchFolder dir;
    ASSERT_TRUE(orvtest::writeFile(dir.file("in.mjpg"), orvfake::MjpegFileBytes(ThreeFrames().frames)));
    ASSERT_TRUE(orvtest::writeFile(dir.file("empty.mjpg"), ""));
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string out, err; // err: a line of what the tool says
    } cases[] = {
        {{dir.file("in.mjpg"), dir.file("missing/out.avi")}, 1, "",
         "orvrc-export: AVI error (8004406F): Error opening file\n"},
        {{"--fps", "0", dir.file("in.mjpg"), dir.file("rate.avi")}, 1, "",
         "orvrc-export: AVI error (8004406A): Bad parameter\n"},
        {{dir.file("none.mjpg"), dir.file("none.avi")}, 1, "", "orvrc-export: Cannot open file \"" + dir.file("none.mjpg") + "\"."},
        {{dir.file("empty.mjpg"), dir.file("empty.avi")}, 1, "", "orvrc-export: no frames in " + dir.file("empty.mjpg") + "\n"},
        {{"--codec", "xvid", dir.file("in.mjpg"), dir.file("x.avi")}, 2, "", "orvrc-export: bad codec: xvid\n"},
        {{dir.file("in.mjpg")}, 2, "", "orvrc-export: give IN.mjpg and OUT.avi\n"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = Export(c.args);
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, c.out);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        if (c.args.back().ends_with(".avi"))
            EXPECT_FALSE(avitest::FileExists(c.args.back())) << "no movie is left";
    }
}

// Recordings that hold no frame: an empty file, random bytes, pictures
// without the boundary between them. Each is an error of its own, and a
// movie already there under the name given keeps its bytes.
TEST(ExportTool, ARecordingWithoutFramesIsAnErrorAndLeavesTheMovieThere)
{
    ScratchFolder dir;
    std::string random(200 * 1024, '\0');
    uint32_t state = 2024;
    for (char& c : random)
        c = char((state = state * 1103515245u + 12345u) >> 24);
    std::string pictures;
    for (const orvfake::RecordedFrame& frame : ThreeFrames().frames)
        pictures += frame.jpeg; // JPEGs back to back, no boundary line between them
    const struct {
        const char* name;
        std::string bytes;
    } recordings[] = {{"empty.mjpg", ""}, {"random.mjpg", random}, {"unbounded.mjpg", pictures}};
    const std::string movie = dir.file("movie.avi");
    ASSERT_TRUE(orvtest::writeFile(movie, "a movie made before"));
    for (const auto& r : recordings) {
        SCOPED_TRACE(r.name);
        const std::string in = dir.file(r.name);
        ASSERT_TRUE(orvtest::writeFile(in, r.bytes));
        for (const char* codec : {"raw", "mjpeg"}) {
            const ProcessResult result = Export({"--codec", codec, in, movie});
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.out, "");
            EXPECT_TRUE(result.err.ends_with("orvrc-export: no frames in " + in + "\n")) << result.err;
            EXPECT_EQ(orvtest::readFile(movie), "a movie made before");
        }
    }
    EXPECT_EQ(orvtest::folderEntries(dir.path()),
              (std::vector<std::string>{"empty.mjpg", "movie.avi", "random.mjpg", "unbounded.mjpg"}));
}
