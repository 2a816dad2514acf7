// ExportFramesToAvi: the save and compression dialogs answered as a user
// would, the frame and progress callbacks in their order, cancelling, and
// every failure: the clean-up runs in its order ("Ready" last, the file
// already finished or dropped) and the exception reaches the caller. A
// movie takes the place of the file chosen only when it is whole and has
// frames: over an existing movie a cancel or a failure leaves its bytes.
#include "app/avi_export.h"

#include "gui/file_filter.h"
#include "gui/services.h"
#include "media/avi_compression_dialog.h"
#include "media/mm_avi_error.h"
#include "platform/avi/avi_sink.h"
#include "platform/jpeg/jpeg_codec.h"
#include "support/avi_test_support.h"
#include "support/movie_probe.h"
#include "support/riff_walker.h"
#include "support/scoped_state.h"
#include "support/test_files.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace orv;
using namespace avitest;
using orvtest::ScratchFolder;

namespace {

// Everything the export told and asked, in order.
struct Export {
    std::string path;
    int32_t frameCount = 3;
    int32_t fps = 5;
    bool saveAccepted = true;
    // The default answer to the compression dialog. The first test shows that it yields rawvideo
    // frames.
    media::AviCompressionDialog compression = AnswerCompression(0);
    // Frame i stops the movie at stopAt; the progress callback cancels at cancelAt.
    int stopAt = -1;
    int cancelAt = -1;
    int throwAt = -1;

    std::vector<gui::FileDialogRequest> saveAsked;
    int compressionAsked = 0;
    std::vector<std::pair<int32_t, std::string>> progress;
    std::vector<int32_t> frames;
    // Filled only when "Ready" arrives. It shows whether the file was already finished or dropped
    // at that moment.
    std::string walkAtReady; // the file's state when "Ready" came
    bool result = false;
    std::string error; // what reached the caller

    // Each run installs its own save and compression fakes for the one call, exports onto a 5 by 3
    // black bitmap, and catches any exception into error instead of failing.
    void run()
    {
        gui::GuiServices s;
        // The name is written even when the dialog is declined. Only the return value tells the
        // export that the user cancelled.
        s.saveFile = [this](const gui::FileDialogRequest& r, std::string& name) {
            saveAsked.push_back(r);
            name = path;
            return saveAccepted;
        };
        gui::ScopedServices services(s);
        media::ScopedCompressionDialog dialog([this](media::AviCompressionRequest& r) {
            ++compressionAsked;
            return compression(r);
        });
        QImage bitmap(5, 3, kBitmapFormat);
        bitmap.fill(Qt::black);
        try {
            result = ExportFramesToAvi(
                nullptr, nullptr, frameCount, bitmap, fps,
                [this](int32_t percent, const std::string& text, bool& cancel) {
                    progress.emplace_back(percent, text);
                    // At "Ready", a missing file gives "no file". Otherwise the RIFF walk gives
                    // the frame count, or the walker's error if the file is not a whole movie.
                    if (text == "Ready" && !FileExists(path)) {
                        walkAtReady = "no file";
                    } else if (text == "Ready") {
                        const orvtest::AviWalk w = orvtest::WalkAvi(orvtest::readFile(path));
                        walkAtReady = w.ok() ? std::to_string(w.frames.size()) + " frames" : w.error;
                    }
                    // cancelAt counts progress calls from 0. For example, cancelAt 1 cancels in
                    // the second call, "Saving Frame 2 of 3".
                    if (int(progress.size()) - 1 == cancelAt)
                        cancel = true;
                },
                [this](int32_t index, QImage& picture, bool& stop) {
                    // A throw or a stop happens before drawing, so that index adds no picture.
                    // Otherwise Frame(index) is painted onto the shared bitmap.
                    frames.push_back(index);
                    if (index == throwAt)
                        throw std::runtime_error("the recording went away");
                    if (index == stopAt) {
                        stop = true;
                        return;
                    }
                    QPainter painter(&picture);
                    painter.drawImage(0, 0, Frame(index));
                });
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
};

using Progress = std::vector<std::pair<int32_t, std::string>>;

} // namespace

TEST(AviExport, ThreeFramesAreAskedForWithTheirProgressThenReady)
{
    ScratchFolder dir;
    Export e;
    e.path = dir.file("three.avi");
    e.run();
    EXPECT_EQ(e.error, "");
    EXPECT_TRUE(e.result);
    EXPECT_EQ(e.frames, (std::vector<int32_t>{0, 1, 2}));
    // The percent is the frame index over the count, rounded: 1 of 3 gives 33, and 2 of 3 gives
    // 66.67, reported as 67. "Ready" comes with 0.
    EXPECT_EQ(e.progress, (Progress{{0, "Saving Frame 1 of 3"}, {33, "Saving Frame 2 of 3"},
                                    {67, "Saving Frame 3 of 3"}, {0, "Ready"}}));
    EXPECT_EQ(e.walkAtReady, "3 frames"); // closed before "Ready"
    ASSERT_EQ(e.saveAsked.size(), 1u);
    EXPECT_EQ(e.saveAsked[0].filter, "Microsoft AVI Files|*.AVI");
    EXPECT_EQ(e.saveAsked[0].filterIndex, 1);
    EXPECT_EQ(e.saveAsked[0].defaultExt, "avi");
    // The filter must match the .avi extension in either case, because the pattern is written as
    // *.AVI.
    const auto filter = gui::ParseFileFilter(e.saveAsked[0].filter);
    ASSERT_EQ(filter.size(), 1u);
    EXPECT_TRUE(filter[0].Matches("movie.avi"));
    EXPECT_TRUE(filter[0].Matches("MOVIE.AVI"));

    // The checks that follow need ffprobe.
    ORV_REQUIRE_PROGRAM("ffprobe");
    const orvtest::ProbedMovie p = orvtest::ProbeMovie(e.path);
    EXPECT_EQ(p.codecName, "rawvideo");
    EXPECT_EQ(p.nbFrames, 3);
    EXPECT_EQ(p.nbReadFrames, 3);
    EXPECT_EQ(p.title, "ORV Stream");
    const orvtest::ProcessResult pixels = orvtest::DecodeMovieRgb24(e.path);
    EXPECT_EQ(pixels.out, Rgb24Bytes({Frame(0), Frame(1), Frame(2)}));
}

TEST(AviExport, MotionJpegAtTheCompressorsDefaultQuality)
{
    ScratchFolder dir;
    Export e;
    e.path = dir.file("mjpeg.avi");
    e.frameCount = 4;
    e.compression = AnswerCompression(avi::kHandlerMotionJpeg);
    e.run();
    EXPECT_TRUE(e.result);
    ORV_REQUIRE_PROGRAM("ffprobe");
    const orvtest::ProbedMovie p = orvtest::ProbeMovie(e.path);
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.codecName, "mjpeg");
    EXPECT_EQ(p.width, 5);
    EXPECT_EQ(p.height, 3);
    EXPECT_EQ(p.nbFrames, 4);
    EXPECT_EQ(p.nbReadFrames, 4);
    // Four frames at 5 frames per second last 0.8 seconds.
    EXPECT_DOUBLE_EQ(p.duration, 0.8);
}

TEST(AviExport, OpenEndedRunsUntilTheFrameCallbackStops)
{
    ScratchFolder dir;
    Export stopAtOnce;
    stopAtOnce.path = dir.file("open.avi");
    // With -1 the text reads "of -1". The stop at index 0 means no frame is written, so no file is
    // left and the result is false.
    stopAtOnce.frameCount = -1; // as the player asks
    stopAtOnce.stopAt = 0;
    stopAtOnce.run();
    EXPECT_FALSE(stopAtOnce.result); // no frame: no movie
    EXPECT_EQ(stopAtOnce.frames, std::vector<int32_t>{0});
    EXPECT_EQ(stopAtOnce.progress, (Progress{{0, "Saving Frame 1 of -1"}, {0, "Ready"}}));
    EXPECT_EQ(stopAtOnce.walkAtReady, "no file");

    // A count of 0 is open-ended too, without dividing by it; cancel is not
    // looked at.
    Export zero;
    zero.path = dir.file("zero.avi");
    // With a count of 0 every percent stays 0. Frames 0 and 1 are written, and index 2 stops the
    // run, which gives three progress calls. The cancel set in the first call is ignored, since
    // frames go on.
    zero.frameCount = 0;
    zero.stopAt = 2;
    zero.cancelAt = 0;
    zero.run();
    EXPECT_TRUE(zero.result);
    EXPECT_EQ(zero.progress, (Progress{{0, "Saving Frame 1 of 0"}, {0, "Saving Frame 2 of 0"},
                                       {0, "Saving Frame 3 of 0"}, {0, "Ready"}}));
    EXPECT_EQ(zero.walkAtReady, "2 frames");
}

TEST(AviExport, CancellingADialogOrTheProgress)
{
    ScratchFolder dir;
    Export save;
    save.path = dir.file("never.avi");
    // A declined save dialog ends the export before the compression dialog, any progress or any
    // frame.
    save.saveAccepted = false;
    save.run();
    EXPECT_FALSE(save.result);
    EXPECT_EQ(save.error, "");
    EXPECT_EQ(save.compressionAsked, 0);
    EXPECT_TRUE(save.progress.empty());
    EXPECT_TRUE(save.frames.empty());
    EXPECT_FALSE(FileExists(save.path));

    // The compression dialog: no movie at all.
    Export compression;
    compression.path = dir.file("empty.avi");
    // A cancelled compression dialog still reports "Ready", but asks for no frame and leaves no
    // file.
    compression.compression = CancelCompression();
    compression.run();
    EXPECT_FALSE(compression.result);
    EXPECT_EQ(compression.error, "");
    EXPECT_EQ(compression.progress, (Progress{{0, "Ready"}}));
    EXPECT_TRUE(compression.frames.empty());
    EXPECT_EQ(compression.walkAtReady, "no file");

    // Cancel in the progress of frame 2 of 3: one frame written.
    Export progress;
    progress.path = dir.file("cancelled.avi");
    // The cancel comes in the progress of frame 2, so only frame 0 is asked for. The one-frame
    // movie still counts as a result.
    progress.cancelAt = 1;
    progress.run();
    EXPECT_TRUE(progress.result);
    EXPECT_EQ(progress.frames, std::vector<int32_t>{0});
    EXPECT_EQ(progress.progress.back(), (std::pair<int32_t, std::string>{0, "Ready"}));
    EXPECT_EQ(progress.walkAtReady, "1 frames");
}

TEST(AviExport, AThrowingFrameCallbackLeavesNoMovieAndReachesTheCaller)
{
    ScratchFolder dir;
    Export e;
    e.path = dir.file("thrown.avi");
    // Frame 0 was already written when index 1 throws, yet the partial file is gone before "Ready"
    // and no temporary file remains.
    e.throwAt = 1;
    e.run();
    EXPECT_EQ(e.error, "the recording went away");
    EXPECT_EQ(e.progress.back(), (std::pair<int32_t, std::string>{0, "Ready"}));
    EXPECT_EQ(e.walkAtReady, "no file");
    EXPECT_EQ(orvtest::folderEntries(dir.path()), std::vector<std::string>{}) << "a temporary file was left";
}

// Over a good movie: every way that makes no new one leaves its bytes (and
// no temporary file beside it); a whole new movie replaces it.
TEST(AviExport, OverAnExistingMovieOnlyAWholeNewOneTakesItsPlace)
{
    ScratchFolder dir;
    const std::string path = dir.file("movie.avi");
    Export good;
    good.path = path;
    good.frameCount = 2;
    good.run();
    ASSERT_TRUE(good.result);
    const std::string goodBytes = orvtest::readFile(path);

    struct Case {
        const char* what;
        std::function<void(Export&)> set;
        std::string error;
        std::function<std::unique_ptr<orvtest::ScopedFileSizeLimit>()> limit;
    };
    const Case cases[] = {
        {"compression dialog cancelled", [](Export& e) { e.compression = CancelCompression(); }, "", {}},
        {"no frame", [](Export& e) { e.stopAt = 0; }, "", {}},
        {"frame callback throws", [](Export& e) { e.throwAt = 2; }, "the recording went away", {}},
        // A full disk, as a file-size limit: the third frame finds no room.
        {"full disk", [](Export&) {}, "AVI error (8004406E): Error writing file",
         [&] { return std::make_unique<orvtest::ScopedFileSizeLimit>(goodBytes.size()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Export e;
        e.path = path;
        e.frameCount = 5;
        c.set(e);
        {
            // The limit is held only inside this block around run, so the reads below are not
            // limited.
            const auto limit = c.limit ? c.limit() : nullptr;
            ASSERT_TRUE(!limit || limit->active());
            e.run();
        }
        EXPECT_FALSE(e.result);
        EXPECT_EQ(e.error, c.error);
        EXPECT_EQ(e.progress.back(), (std::pair<int32_t, std::string>{0, "Ready"}));
        // By "Ready" the old two-frame movie is already back in place, unchanged in its bytes.
        EXPECT_EQ(e.walkAtReady, "2 frames"); // the old movie, already back in place
        EXPECT_EQ(orvtest::readFile(path), goodBytes);
        EXPECT_EQ(orvtest::folderEntries(dir.path()), std::vector<std::string>{"movie.avi"});
    }

    Export three;
    three.path = path;
    // A whole three-frame export with the default count replaces the old movie.
    three.run();
    EXPECT_TRUE(three.result);
    EXPECT_EQ(three.walkAtReady, "3 frames");
}

TEST(AviExport, AFullDiskOrTheSizeCapRaiseErrorWritingFileAfterTheCleanUp)
{
    ScratchFolder dir;
    Export two;
    two.path = dir.file("two.avi");
    two.frameCount = 2;
    two.run();
    const std::string twoBytes = orvtest::readFile(two.path);

    struct Case {
        const char* what;
        uint64_t diskLimit, sizeCap;
    };
    // The first case fills the disk at the two-frame size. The second stops 30 bytes sooner so the
    // index cannot be written either. The third has no disk limit but caps the file just above the
    // two-frame size.
    const Case cases[] = {
        {"full disk", twoBytes.size(), avi::kDefaultMaxFileBytes},
        {"full disk, index too", twoBytes.size() - 30, avi::kDefaultMaxFileBytes},
        {"size cap", UINT64_MAX, twoBytes.size() + 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For this iteration only, the writer opens its sink through the limited disk and uses
        // this case's size cap.
        FullDisk disk{c.diskLimit};
        avi::ScopedAviWriterSettings settings(
            {c.sizeCap, [&disk](const std::string& p) { return OpenLimitedSink(p, disk); }});
        Export e;
        e.path = dir.file(std::string(c.what) + ".avi");
        e.frameCount = 5;
        e.run();
        EXPECT_FALSE(e.result);
        EXPECT_EQ(e.error, "AVI error (8004406E): Error writing file");
        EXPECT_EQ(e.progress.back(), (std::pair<int32_t, std::string>{0, "Ready"}));
        // In every case the partial movie is dropped, so afterwards the folder holds only two.avi.
        EXPECT_EQ(e.walkAtReady, "no file"); // the frames so far are not a movie asked for
    }
    EXPECT_EQ(orvtest::folderEntries(dir.path()), std::vector<std::string>{"two.avi"});
}

TEST(AviExport, AnUnwritableTargetOrABadRateRaisesBeforeAnyFrameAndLeavesNoFile)
{
    ScratchFolder dir;
    Export missing;
    // A target in a missing folder fails before the compression dialog and before any progress
    // call.
    missing.path = dir.file("no-such-folder/movie.avi");
    missing.run();
    EXPECT_EQ(missing.error, "AVI error (8004406F): Error opening file");
    EXPECT_TRUE(missing.progress.empty());
    EXPECT_EQ(missing.compressionAsked, 0);
    EXPECT_FALSE(FileExists(missing.path));

    Export rate;
    rate.path = dir.file("rate.avi");
    // A rate of 0 is rejected as a bad parameter before any progress, and no file is created.
    rate.fps = 0;
    rate.run();
    EXPECT_EQ(rate.error, "AVI error (8004406A): Bad parameter");
    EXPECT_TRUE(rate.progress.empty());
    EXPECT_FALSE(FileExists(rate.path));
}
