// The MJPEG player's "Print Current Frame" and "Convert MJPEG to AVI..."
// against the simulated host over loopback: the hour of the first frame
// proposed as the period, the frames of the period (the first one too)
// drawn over the whole movie frame, frames outside it or cut short left
// out, the frame rate kept in EXTRA1, movies read back by ffprobe and
// ffmpeg.
#include "app/acprinter.h"
#include "app/dialogs/getperiod.h"
#include "app/dialogs/mjpegplayer.h"
#include "app/dialogs/progress.h"
#include "app/form_registry.h"
#include "fakes/fake_camera_host.h"
#include "fakes/fake_recordings.h"
#include "gui/cursor.h"
#include "gui/services.h"
#include "media/avi_compression_dialog.h"
#include "modal_script.h"
#include "platform/application.h"
#include "platform/avi/avi_sink.h"
#include "platform/jpeg/jpeg_codec.h"
#include "platform/text/day_count.h"
#include "remote/cameras/webcam_manager.h"
#include "remote/settings/extra1_record.h"
#include "support/movie_probe.h"
#include "support/scoped_state.h"
#include "support/test_files.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace orv;

namespace {

constexpr const char* kPeriod = "2023031514.MJPG";    // 14:37:10 red, 14:50:00 green, 15:00:01 blue
constexpr const char* kWithCut = "2023031514b.MJPG";  // the same with a frame cut short at 14:40:00
constexpr const char* kEmpty = "2023031515.MJPG";     // no frames
constexpr int kWidth = 32, kHeight = 24;

orvfake::RecordedFrame FrameAt(int hour, int minute, int second, QColor colour)
{
    QImage picture(kWidth, kHeight, kBitmapFormat);
    picture.fill(colour);
    orvfake::RecordedFrame frame;
    EXPECT_TRUE(EncodeJpeg(picture, 95, frame.jpeg));
    frame.time = orvfake::DayCount(2023, 3, 15, hour, minute, second);
    return frame;
}

std::string TimeText(double dayCount)
{
    return DateTimeFromDayCount(dayCount)->toString("yyyy-MM-dd HH:mm:ss").toStdString();
}

bool Near(QColor got, QColor want)
{
    return std::abs(got.red() - want.red()) + std::abs(got.green() - want.green())
               + std::abs(got.blue() - want.blue()) < 30;
}

// The pixel (x, y) of frame f of packed R,G,B frames of kWidth x kHeight.
QColor MoviePixel(const std::string& rgb, int f, int x, int y)
{
    const size_t at = (size_t(f) * kWidth * kHeight + size_t(y) * kWidth + size_t(x)) * 3;
    if (at + 2 >= rgb.size())
        return QColor();
    return QColor(uint8_t(rgb[at]), uint8_t(rgb[at + 1]), uint8_t(rgb[at + 2]));
}

// The atomic writer's temporary files left in a folder (none, once a movie
// was put in place or dropped).
std::vector<std::string> TemporaryFilesIn(const std::string& folder)
{
    std::vector<std::string> left;
    for (const std::string& name : orvtest::folderEntries(folder))
        if (name.starts_with(".orvtmp-"))
            left.push_back(name);
    return left;
}

// Notes whether the progress box was shown while it lives.
class ScopedProgressWatch : public QObject {
public:
    explicit ScopedProgressWatch(bool& shown) : shown_(shown)
    {
        FormRegistry::Instance().Get<Tprogress>().installEventFilter(this);
    }
    ~ScopedProgressWatch() override { FormRegistry::Instance().Get<Tprogress>().removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            shown_ = true;
        return false;
    }

private:
    bool& shown_;
};

class PlayerConvertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<orvfake::RecordedFrame> period = {FrameAt(14, 37, 10, Qt::red), FrameAt(14, 50, 0, Qt::green),
                                                      FrameAt(15, 0, 1, Qt::blue)};
        host.addRecording(1, kPeriod, period);
        orvfake::RecordedFrame cut = FrameAt(14, 40, 0, Qt::yellow);
        cut.jpeg.resize(cut.jpeg.size() / 2);
        period.insert(period.begin() + 1, cut);
        host.addRecording(1, kWithCut, period);
        host.addRecording(1, kEmpty, {});
        host.start();

        ConfigRecord config;
        config.SetHostAddress("127.0.0.1");
        config.SetHostPort(host.port());
        config.SetUserName("admin");
        config.SetPassword("secret");
        manager = tremotewebcammanager::Create(home.file("data"), config, Extra1Record{}, {});
        ASSERT_EQ(manager->Login(), StatusSuccess);
        ASSERT_EQ(manager->FetchCameraDefs(), StatusSuccess);
        manager->LoadCameraList();

        player = &FormRegistry::Instance().Get<Tmjpegplayer>();
        player->SetSettings(&extra1);
        player->resize(420, 460);
        player->show();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        player->Unload();
        FormRegistry::Instance().DestroyAll();
        manager.reset();
        host.stop();
    }

    void load(const char* name) { player->Load(*manager, {name}, false, false, 0, 1, 0); }

    // Converts the loaded recording into movie (raw frames), the period
    // dialog answered by period (it sees the proposed one).
    void convert(const std::string& movie, const std::function<int(Tgetperiod&)>& period)
    {
        orvtest::ModalScript script;
        script.then<Tgetperiod>(period);
        gui::ScopedServices save({.saveFile = [&](const gui::FileDialogRequest&, std::string& name) {
            name = movie;
            return true;
        }});
        media::ScopedCompressionDialog raw([](media::AviCompressionRequest&) { return true; });
        player->ConvertMJPEGtoAVI1->Click();
        boxes = script.boxes;
    }

    orvtest::ScratchHome home;
    orvfake::FakeCameraHost host;
    ManagerPtr manager;
    Extra1Record extra1;
    Tmjpegplayer* player = nullptr;
    std::vector<std::string> boxes;
};

} // namespace

TEST_F(PlayerConvertTest, TheFramesOfTheProposedHourBecomeTheMovieFirstFrameIncluded)
{
    for (const char* name : {kPeriod, kWithCut}) {
        SCOPED_TRACE(name);
        load(name);
        player->NextBtn->Click(); // the conversion starts from the first frame whatever is on show
        const std::string movie = home.file(std::string(name) + ".avi");
        convert(movie, [](Tgetperiod& f) {
            EXPECT_EQ(TimeText(f.stp->DateTime()), "2023-03-15 14:00:00");
            EXPECT_EQ(TimeText(f.etp->DateTime()), "2023-03-15 14:59:59");
            return int(gui::mrOk);
        });
        EXPECT_TRUE(boxes.empty());
        Tprogress& progress = FormRegistry::Instance().Get<Tprogress>();
        EXPECT_EQ(progress.Caption(), "Converting MJPEG to AVI file");
        EXPECT_FALSE(progress.isVisible());
        EXPECT_EQ(progress.Label1->Caption(), "Skipping Frames..."); // 15:00:01 was left out
        EXPECT_EQ(gui::ScreenCursor(), gui::TCursor::crDefault);

        ORV_REQUIRE_PROGRAM("ffprobe");
        const orvtest::ProbedMovie probed = orvtest::ProbeMovie(movie);
        EXPECT_EQ(probed.width, kWidth);
        EXPECT_EQ(probed.height, kHeight);
        EXPECT_EQ(probed.nbReadFrames, 2);
        EXPECT_EQ(probed.frameRate, "5/1");
        const std::string rgb = orvtest::DecodeMovieRgb24(movie).out;
        ASSERT_EQ(rgb.size(), size_t(2 * kWidth * kHeight * 3));
        // Each frame covers the whole movie frame, its last row and column too.
        for (const QPoint at : {QPoint(0, 0), QPoint(kWidth / 2, kHeight / 2), QPoint(kWidth - 1, kHeight - 1)}) {
            EXPECT_TRUE(Near(MoviePixel(rgb, 0, at.x(), at.y()), Qt::red)) << at.x() << "," << at.y();
            EXPECT_TRUE(Near(MoviePixel(rgb, 1, at.x(), at.y()), Qt::green)) << at.x() << "," << at.y();
        }
    }
}

TEST_F(PlayerConvertTest, ThePeriodChosenDecidesTheFrames)
{
    load(kPeriod);
    const std::string movie = home.file("later.avi");
    convert(movie, [](Tgetperiod& f) {
        f.stp->setTime(QTime(14, 45, 0));
        f.etp->setTime(QTime(15, 30, 0));
        return int(gui::mrOk);
    });
    ORV_REQUIRE_PROGRAM("ffprobe");
    const std::string rgb = orvtest::DecodeMovieRgb24(movie).out;
    ASSERT_EQ(rgb.size(), size_t(2 * kWidth * kHeight * 3));
    EXPECT_TRUE(Near(MoviePixel(rgb, 0, 5, 5), Qt::green));
    EXPECT_TRUE(Near(MoviePixel(rgb, 1, 5, 5), Qt::blue));
}

// A movie that fails (a target that cannot be created, a frame past the
// size cap, a full disk) reaches the error box; the hourglass and the
// progress box are put back, the frame on show stays, and a movie already
// there under the name chosen keeps its bytes.
TEST_F(PlayerConvertTest, AFailedMovieIsReportedAndTheScreenIsPutBack)
{
    load(kPeriod);
    const std::string whole = home.file("whole.avi");
    convert(whole, [](Tgetperiod&) { return int(gui::mrOk); });
    const std::string wholeBytes = orvtest::readFile(whole);
    ASSERT_FALSE(wholeBytes.empty());

    std::vector<std::string> reported;
    Application::instance().setExceptionHandler([&](const std::string& m) { reported.push_back(m); });
    const struct {
        const char* what;
        std::string movie;
        uint64_t cap;     // the writer's size cap
        rlim_t fileLimit; // a full disk: the largest file the process may write
        const char* error;
        bool progressShown;
    } cases[] = {
        {"unwritable", home.file("no-such-folder/movie.avi"), avi::kDefaultMaxFileBytes, RLIM_INFINITY,
         "AVI error (8004406F): Error opening file", false},
        {"size cap", whole, wholeBytes.size() - 1, RLIM_INFINITY, "AVI error (8004406E): Error writing file", true},
        {"full disk", whole, avi::kDefaultMaxFileBytes, wholeBytes.size() - 1,
         "AVI error (8004406E): Error writing file", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load(kPeriod);
        const QImage onShow = player->LastFrame().copy();
        ASSERT_FALSE(onShow.isNull());
        avi::ScopedAviWriterSettings cap({c.cap, {}});
        gui::TCursor during = gui::TCursor::crDefault;
        bool progressShown = false;
        orvtest::ModalScript script;
        script.then<Tgetperiod>([](Tgetperiod&) { return int(gui::mrOk); });
        gui::ScopedServices save({.saveFile = [&](const gui::FileDialogRequest&, std::string& name) {
            during = gui::ScreenCursor();
            name = c.movie;
            return true;
        }});
        media::ScopedCompressionDialog raw([](media::AviCompressionRequest&) { return true; });
        ScopedProgressWatch watch(progressShown);
        {
            std::unique_ptr<orvtest::ScopedFileSizeLimit> disk;
            if (c.fileLimit != RLIM_INFINITY) {
                disk = std::make_unique<orvtest::ScopedFileSizeLimit>(c.fileLimit);
                ASSERT_TRUE(disk->active());
            }
            player->ConvertMJPEGtoAVI1->Click();
        }

        EXPECT_EQ(during, gui::TCursor::crHourGlass);
        EXPECT_EQ(reported, std::vector<std::string>{c.error});
        reported.clear();
        EXPECT_TRUE(script.boxes.empty());
        EXPECT_EQ(progressShown, c.progressShown);
        EXPECT_FALSE(FormRegistry::Instance().Get<Tprogress>().isVisible());
        EXPECT_EQ(gui::ScreenCursor(), gui::TCursor::crDefault);
        EXPECT_FALSE(player->Busy());
        EXPECT_EQ(player->LastFrame(), onShow);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(home.file("no-such-folder"))));
        EXPECT_EQ(orvtest::readFile(whole), wholeBytes) << "the movie there was changed";
        EXPECT_EQ(TemporaryFilesIn(home.path()), std::vector<std::string>{}) << "a temporary file was left";
    }
    Application::instance().setExceptionHandler({});
}

// Cancelling the compression dialog makes no movie: one already there under
// the name chosen keeps its bytes.
TEST_F(PlayerConvertTest, ACancelledCompressionDialogLeavesTheMovieThere)
{
    load(kPeriod);
    const std::string movie = home.file("kept.avi");
    convert(movie, [](Tgetperiod&) { return int(gui::mrOk); });
    const std::string kept = orvtest::readFile(movie);
    ASSERT_FALSE(kept.empty());

    orvtest::ModalScript script;
    script.then<Tgetperiod>([](Tgetperiod&) { return int(gui::mrOk); });
    gui::ScopedServices save({.saveFile = [&](const gui::FileDialogRequest&, std::string& name) {
        name = movie;
        return true;
    }});
    media::ScopedCompressionDialog cancelled([](media::AviCompressionRequest&) { return false; });
    player->ConvertMJPEGtoAVI1->Click();
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(orvtest::readFile(movie), kept);
    EXPECT_EQ(TemporaryFilesIn(home.path()), std::vector<std::string>{}) << "a temporary file was left";
}

TEST_F(PlayerConvertTest, TheFrameRateComesFromTheSettingsAndABadOneBecomesFive)
{
    const struct {
        uint8_t stored;
        const char* movieRate;
        uint8_t storedAfter;
    } cases[] = {{12, "12/1", 12}, {50, "50/1", 50}, {0, "5/1", 5}, {51, "5/1", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.stored));
        extra1.SetAviFrameRate(c.stored);
        load(kPeriod);
        const std::string movie = home.file("rate" + std::to_string(c.stored) + ".avi");
        convert(movie, [](Tgetperiod&) { return int(gui::mrOk); });
        EXPECT_EQ(extra1.AviFrameRate(), c.storedAfter);
        ORV_REQUIRE_PROGRAM("ffprobe");
        EXPECT_EQ(orvtest::ProbeMovie(movie).frameRate, c.movieRate);
    }
}

// A recording without a frame, or a period without one, makes no movie and
// says so; without a reader the command does nothing.
TEST_F(PlayerConvertTest, NoFrameToConvertSaysSoAndMakesNoMovie)
{
    {
        orvtest::ModalScript script; // no period asked, no file, no box
        gui::ScopedServices save({.saveFile = [](const gui::FileDialogRequest&, std::string&) {
            ADD_FAILURE() << "a movie was asked for";
            return false;
        }});
        player->ConvertMJPEGtoAVI1->Click(); // nothing loaded: no reader
        EXPECT_TRUE(script.boxes.empty());
        load(kEmpty);
        player->ConvertMJPEGtoAVI1->Click();
        EXPECT_EQ(script.boxes, std::vector<std::string>{"no frames in 2023031515.MJPG"});
        EXPECT_FALSE(FormRegistry::Instance().Get<Tprogress>().isVisible());
    }

    load(kPeriod);
    const std::string movie = home.file("evening.avi");
    convert(movie, [](Tgetperiod& f) {
        f.stp->setTime(QTime(20, 0, 0));
        f.etp->setTime(QTime(21, 0, 0));
        return int(gui::mrOk);
    });
    EXPECT_EQ(boxes, std::vector<std::string>{"no frames in 2023031514.MJPG"});
    EXPECT_FALSE(QFile::exists(QString::fromStdString(movie)));
    EXPECT_EQ(gui::ScreenCursor(), gui::TCursor::crDefault);
    EXPECT_EQ(TemporaryFilesIn(home.path()), std::vector<std::string>{}) << "a temporary file was left";
}

TEST_F(PlayerConvertTest, PrintCurrentFrameHandsTheFrameToThePrinter)
{
    auto* pages = new gui::ImagePrintTarget(QSize(400, 400));
    tacprinter printer{std::unique_ptr<gui::TPrintTarget>(pages)};
    printer.SetRows(1);
    printer.SetColumns(1);
    player->SetPrinter(&printer);
    orvtest::ModalScript script;
    player->PrintCurrentFrame1->Click(); // nothing loaded yet
    EXPECT_EQ(script.boxes, std::vector<std::string>{"Nothing to print!"});
    EXPECT_EQ(pages->Jobs(), 0);

    load(kPeriod); // the red frame on show
    player->PrintCurrentFrame1->Click();
    ASSERT_EQ(pages->Documents().size(), 1u);
    EXPECT_TRUE(Near(pages->Documents()[0].pages[0].pixel(200, 200), Qt::red));
    EXPECT_EQ(script.boxes.size(), 1u);
    player->SetPrinter(nullptr);
}
