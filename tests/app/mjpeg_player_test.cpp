// The MJPEG player against the simulated host over loopback: stepping,
// playing to the end, seeking, speeds, other recordings, the display
// options, the exports, and clicks and closes that come while a frame is
// being read.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers" // faults name only what they change

#include "app/dialogs/imageproc.h"
#include "app/dialogs/mjpegplayer.h"
#include "app/dialogs/progress.h"
#include "app/dialogs/quenseldir.h"
#include "app/form_registry.h"
#include "fakes/fake_camera_host.h"
#include "fakes/fake_recordings.h"
#include "gui/services.h"
#include "modal_script.h"
#include "platform/jpeg/jpeg_codec.h"
#include "remote/cameras/webcam_manager.h"
#include "remote/protocol/request_codes.h"
#include "support/test_files.h"
#include "support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace orv;
using orvfake::Fault;
using orvfake::FaultAction;

namespace {

// Every recording in these tests is registered on camera 1 with SolidColourPictures, so frame i
// shows SolidColourFor(1, i + 1); shown() relies on that to tell frames apart.
constexpr const char* kFive = "2005062014.MJPG";  // 5 frames, 32 x 24
constexpr const char* kOne = "2005062015.MJPG";   // 1 frame
constexpr const char* kLarge = "2005062016.MJPG"; // 3 frames, 640 x 480
// 100 frames, so a seek to the middle of the slider lands well inside the recording.
constexpr const char* kHundred = "2005062017.MJPG";

// Grey from 90 at the top to 160 at the bottom.
orvfake::PictureSource GreyRamp()
{
    // The FrameInfo argument is ignored, so every frame of a recording built from this source is
    // the same ramp.
    return [](const orvfake::FrameInfo&) {
        QImage image(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < 48; ++y) {
            // Integer division truncates: y = 0 gives 90, y = 1 gives 90 + 70 / 47 = 91, y = 46
            // gives 158, y = 47 gives 160.
            const int v = 90 + y * 70 / 47;
            for (int x = 0; x < 64; ++x)
                image.setPixel(x, y, qRgb(v, v, v));
        }
        return image;
    };
}

// Each of the three channels must be within tolerance on its own, so JPEG loss can shift each
// channel a little without failing the match.
bool Near(QRgb got, const QColor& want, int tolerance = 12)
{
    return std::abs(qRed(got) - want.red()) <= tolerance && std::abs(qGreen(got) - want.green()) <= tolerance
           && std::abs(qBlue(got) - want.blue()) <= tolerance;
}

// Runs act once, from the event loop (also inside a nested wait), as soon
// as when() holds; counts as a failure when that never happens.
class WhenReady : public QObject {
public:
    // Polls when() every 2 ms; a QTimer fires from whatever event loop is running, so act can run
    // inside a modal loop or a blocking read that the test itself started.
    WhenReady(std::function<bool()> when, std::function<void()> act) : when_(std::move(when)), act_(std::move(act))
    {
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            // done_ keeps act from running twice if one more timeout was already queued before the
            // timer stopped.
            if (done_ || !when_())
                return;
            // done_ is set and the timer stopped before act runs, so a nested event loop inside
            // act cannot start it again.
            done_ = true;
            timer_.stop();
            act_();
        });
        timer_.start();
    }
    // The failure is reported when the object goes out of scope, that is, at the end of the test
    // that made it.
    ~WhenReady() override { EXPECT_TRUE(done_) << "the moment to act never came"; }
    bool done() const { return done_; }

private:
    std::function<bool()> when_;
    std::function<void()> act_;
    QTimer timer_;
    bool done_ = false;
};

class PlayerTest : public ::testing::Test {
protected:
    // The recordings are added before host.start() and before the manager connects, so the host
    // already lists them at the first request.
    void SetUp() override
    {
        orvfake::FrameInfo camera;
        camera.camera = 1;
        camera.cameraName = "Camera 1";
        // five and hundred keep the generated frames so tests can compare saved files and frame
        // times against them.
        five = orvfake::GenerateRecording(kFive, camera, 5, orvfake::SolidColourPictures());
        host.addRecording(1, kFive, five);
        host.addRecording(1, kOne, orvfake::GenerateRecording(kOne, camera, 1, orvfake::SolidColourPictures()));
        host.addRecording(1, kLarge,
                          orvfake::GenerateRecording(kLarge, camera, 3, orvfake::SolidColourPictures({640, 480})));
        hundred = orvfake::GenerateRecording(kHundred, camera, 100, orvfake::SolidColourPictures());
        host.addRecording(1, kHundred, hundred);
        // The host must be started before its port is read into the config below.
        host.start();

        ConfigRecord config;
        config.SetHostAddress("127.0.0.1");
        config.SetHostPort(host.port());
        config.SetUserName("admin");
        config.SetPassword("secret");
        manager = tremotewebcammanager::Create(home.file("data"), config, Extra1Record{}, {});
        // ASSERT_* in SetUp ends this test at the first failure, so no test body runs without a
        // logged-in manager and a loaded camera list.
        ASSERT_EQ(manager->Login(), StatusSuccess);
        ASSERT_EQ(manager->FetchCameraDefs(), StatusSuccess);
        manager->LoadCameraList();

        // Every message box is recorded in messages and answered OK, so tests can check the texts
        // without a window appearing.
        services = std::make_unique<gui::ScopedServices>(gui::GuiServices{.messageBox = [this](const gui::MessageRequest& r) {
            messages.push_back(r.text);
            return int(gui::mrOk);
        }});
        // The player is the registry's single instance, so TearDown's DestroyAll is what gives the
        // next test a fresh one.
        player = &FormRegistry::Instance().Get<Tmjpegplayer>();
        player->resize(420, 460);
        player->show();
        // Lets the resize and show be processed before the test measures geometry.
        QCoreApplication::processEvents();
    }

    // Shuts down in the reverse order of SetUp: the player and its forms first, then the services,
    // the manager and, last, the host it talks to.
    void TearDown() override
    {
        player->Unload();
        FormRegistry::Instance().DestroyAll();
        services.reset();
        manager.reset();
        host.stop();
    }

    // index picks an entry of names; the third argument stays false here, while the Open calls
    // below that pass true come back with Flipped() set.
    void load(int index = 0, bool play = false, double startTime = 0)
    {
        player->Load(*manager, names, false, play, startTime, 1, index);
    }

    // The frame on show among the first five of a recording, by its colour
    // (-1: none of them).
    int shown() const
    {
        // LastFrame() is null until a frame has been decoded, which shown() reports as -1.
        const QImage& frame = player->LastFrame();
        if (frame.isNull())
            return -1;
        // Only the centre pixel is tested, with a tolerance of 6, tighter than Near's default so
        // that neighbouring solid colours are not mixed up.
        const QRgb centre = frame.pixel(frame.width() / 2, frame.height() / 2);
        for (int i = 0; i < 5; ++i)
            if (Near(centre, orvfake::SolidColourFor(1, i + 1), 6))
                return i;
        return -1;
    }

    // Counts requests of the given code that the host received, including those from load() and
    // from earlier steps.
    int sent(int code) const { return host.countOf(code); }

    orvtest::ScratchHome home;
    orvfake::FakeCameraHost host;
    ManagerPtr manager;
    std::vector<orvfake::RecordedFrame> five, hundred;
    // The default playlist: index 0 five frames, 1 one frame, 2 the large one, 3 the hundred
    // frames.
    std::vector<std::string> names{kFive, kOne, kLarge, kHundred};
    std::vector<std::string> messages;
    std::unique_ptr<gui::ScopedServices> services;
    Tmjpegplayer* player = nullptr;
};

// Counts the window system's word that a modal window keeps the user from
// a window.
class BlockedCount : public QObject {
public:
    // Filters the window's own events; the filter is never removed, so this object must not
    // outlive the window.
    explicit BlockedCount(QWidget& window) { window.installEventFilter(this); }
    int blocked = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::WindowBlocked)
            ++blocked;
        // Returning false lets the event reach the window as usual; the filter only counts.
        return false;
    }
};

} // namespace

TEST_F(PlayerTest, StepsThroughARecordingOfManyFramesAndOfOne)
{
    const struct {
        int index;
        const char* step;
        // A pointer to a member of the player, so one table row names the button and the loop
        // dereferences it on the current player.
        gui::TToolButton* Tmjpegplayer::*button;
        int frame, position;
    } steps[] = {
        {0, "open", nullptr, 0, 0}, // the first frame, the slider at 0
        {0, "next", &Tmjpegplayer::NextBtn, 1, 2},
        {0, "next", &Tmjpegplayer::NextBtn, 2, 3},
        {0, "previous", &Tmjpegplayer::PreviousBtn, 1, 2},
        {0, "last", &Tmjpegplayer::LastBtn, 4, 5},
        {0, "next at the end", &Tmjpegplayer::NextBtn, 4, 5},
        {0, "previous", &Tmjpegplayer::PreviousBtn, 3, 4},
        {0, "first", &Tmjpegplayer::FirstBtn, 0, 0},
        {0, "previous at the start", &Tmjpegplayer::PreviousBtn, 0, 1},
        {1, "open", nullptr, 0, 0},
        {1, "next at the end", &Tmjpegplayer::NextBtn, 0, 0}, // nothing read: nothing changes
        {1, "last", &Tmjpegplayer::LastBtn, 0, 1},
        {1, "previous", &Tmjpegplayer::PreviousBtn, 0, 1},
        {1, "first", &Tmjpegplayer::FirstBtn, 0, 0},
    };
    // Rows with no button open the recording and reset its position; the following rows click on
    // what that open left on show.
    for (const auto& s : steps) {
        if (!s.button)
            load(s.index);
        else
            (player->*s.button)->Click();
        EXPECT_EQ(shown(), s.frame) << names[size_t(s.index)] << ": " << s.step;
        // The table shows the slider one ahead of the frame on show after each read (next from 0
        // gives frame 1, position 2), and 0 after open or first; on the one-frame recording, next
        // reads nothing and leaves it at 0.
        EXPECT_EQ(player->pslider->Position(), s.position) << names[size_t(s.index)] << ": " << s.step;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(PlayerTest, PlaysToTheEndThenShowsTheFirstFrameStopped)
{
    // From the speed table below, position 100 gives a 30 ms interval, so five frames play through
    // quickly.
    player->MMSlider1->SetPosition(100); // 30 ms a frame
    load(0, true);
    EXPECT_TRUE(player->Playing());
    EXPECT_TRUE(player->PlayBtn->Down());
    // Playing stops on its own at the end; the 20 s limit only bounds a hang.
    ASSERT_TRUE(orvtest::waitUntil([&] { return !player->Playing(); }, 20000));
    EXPECT_FALSE(player->PlayBtn->Down());
    EXPECT_FALSE(player->slidetimer.Enabled());
    // Five frames played, then the first frame read again on the rewind, six in all.
    EXPECT_EQ(player->FramesShown(), 6); // the five, then the first again
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(player->pslider->Position(), 0);
    // After the rewind the reader sits one past the first frame, as the step table shows for
    // position after a read.
    EXPECT_EQ(player->ReaderPosition(), 1);
    EXPECT_EQ(player->ftlabel->Caption().rfind("Frame Time ", 0), 0u) << player->ftlabel->Caption();
}

// The frame-time label shows the time of the frame on show, also when a
// recording is opened again at the frame it showed last.
TEST_F(PlayerTest, TheFrameTimeLabelFollowsTheFrameOnShow)
{
    // Opening with no start time shows the first frame, whose time the label must carry.
    load(0);
    const std::string first = player->ftlabel->Caption();
    EXPECT_EQ(first.rfind("Frame Time ", 0), 0u) << first;
    player->NextBtn->Click();
    const std::string second = player->ftlabel->Caption();
    EXPECT_NE(second, first);
    player->PreviousBtn->Click();
    EXPECT_EQ(player->ftlabel->Caption(), first);
    // The recording is opened again while its first frame is on show; the label must still carry
    // that frame's time.
    load(0);
    EXPECT_EQ(player->ftlabel->Caption(), first);
}

TEST_F(PlayerTest, AFrameThatDoesNotDecodeIsPassedOverWithoutAWord)
{
    orvfake::FrameInfo camera;
    camera.camera = 1;
    auto frames = orvfake::GenerateRecording("broken.MJPG", camera, 3, orvfake::SolidColourPictures());
    // Frame 1's bytes are replaced so they do not decode as a picture, while frames 0 and 2 stay
    // good.
    frames[1].jpeg = std::string("\xFF\xD8\xFF\xE0 not a picture");
    host.addRecording(1, "broken.MJPG", frames);
    names = {"broken.MJPG"};
    load(0);
    player->NextBtn->Click(); // the broken frame: the first stays on show
    EXPECT_EQ(shown(), 0);
    // The broken frame is not counted as shown: FramesShown stays at 1.
    EXPECT_EQ(player->FramesShown(), 1);
    player->NextBtn->Click();
    EXPECT_EQ(shown(), 2);
    // Fast playback over the broken frame must also pass it over and end on the first frame with
    // no message.
    player->MMSlider1->SetPosition(100);
    player->FirstBtn->Click();
    player->PlayBtn->Click();
    ASSERT_TRUE(orvtest::waitUntil([&] { return !player->Playing(); }, 20000));
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PlayerTest, StopAndPlayTogglePlaying)
{
    load(0);
    // Play after load starts the play timer (slidetimer) as well as the playing flag.
    player->PlayBtn->Click();
    EXPECT_TRUE(player->Playing());
    EXPECT_TRUE(player->slidetimer.Enabled());
    player->StopBtn->Click();
    EXPECT_FALSE(player->Playing());
    EXPECT_FALSE(player->PlayBtn->Down());
    EXPECT_FALSE(player->slidetimer.Enabled());
    player->PlayBtn->Click();
    // The second click of Play stops playing, as Stop did above.
    player->PlayBtn->Click(); // play again stops
    EXPECT_FALSE(player->Playing());
}

TEST_F(PlayerTest, TheSpeedSliderSetsThePlayIntervalAndItsHint)
{
    load(0);
    const struct {
        int speed;
        uint32_t interval;
        const char* hint;
    } cases[] = {
        {13, 230, "Playing Speed: 4 fps"},
        {2, 1500, "Playing Speed: 0.666666666666667 fps"},
        {1, 3000, "Playing Speed: 0.333333333333333 fps"},
        {100, 30, "Playing Speed: 33 fps"},
    };
    // The intervals fit 3000 divided by the speed with the fraction dropped: 13 gives 230.7, so
    // 230; 2 gives 1500.
    for (const auto& c : cases) {
        player->MMSlider1->SetPosition(c.speed);
        EXPECT_EQ(player->slidetimer.Interval(), c.interval) << c.speed;
        EXPECT_EQ(player->MMSlider1->Hint(), c.hint) << c.speed;
    }
}

TEST_F(PlayerTest, ReleasingThePositionSliderSeeksThere)
{
    // Index 3 is the hundred-frame recording, so the slider's range is wide enough for a middle
    // position.
    load(3);
    media::TMMSlider& slider = *player->pslider;
    const gui::TRect track = slider.TrackRect();
    // The middle of the track, in the slider's own coordinates, where both press and release
    // happen.
    const QPoint middle((track.Left + track.Right) / 2, (track.Top + track.Bottom) / 2);
    QTest::mousePress(&slider, Qt::LeftButton, {}, middle);
    // The press only moves the slider; the seek waits for the release.
    const int target = slider.Position();
    ASSERT_GT(target, 10);
    ASSERT_LT(target, 90);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, middle);
    // The release reads the frame at target, after which the slider sits one ahead, as after any
    // read.
    EXPECT_EQ(slider.Position(), target + 1);
    // Two frames shown: the one from load() and the one the seek read.
    EXPECT_EQ(player->FramesShown(), 2);
    // Compared through TimestampDigits, so the check is on the formatted time rather than on exact
    // floating-point equality.
    EXPECT_EQ(orvfake::TimestampDigits(player->FrameTime()), orvfake::TimestampDigits(hundred[size_t(target)].time));
    EXPECT_EQ(host.requests().back().request.code, 738);
}

TEST_F(PlayerTest, PreviousAndNextRecordingStopAtTheEndsAndPlayOn)
{
    load(3);
    // Index 3 is the last entry of names: the player reports it and stays on that recording, still
    // playing.
    player->NextFileBtn->click();
    EXPECT_EQ(messages, std::vector<std::string>{"Already showing last file"});
    EXPECT_TRUE(player->Playing());
    EXPECT_EQ(player->FileName(), kHundred);

    messages.clear();
    // Moving to another recording starts it playing, so Playing() holds after a change of file,
    // not only after a refusal.
    player->PrevFileBtn->click();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(player->Playing());
    EXPECT_EQ(player->FileIndex(), 2);
    EXPECT_EQ(player->FileName(), kLarge);

    // Reloading resets to index 0, where Previous has nothing before it.
    load(0);
    player->PrevFileBtn->click();
    EXPECT_EQ(messages, std::vector<std::string>{"Already showing first file"});
    EXPECT_TRUE(player->Playing());
    EXPECT_EQ(player->FileName(), kFive);
    EXPECT_TRUE(player->HasReader());
}

TEST_F(PlayerTest, ARecordingTheHostCannotOpenSaysSoAndLeavesNothingToPlay)
{
    // The middle name is not on the host, so moving to it fails to open.
    names = {kFive, "2001010100.MJPG", kOne};
    load(0);
    player->NextFileBtn->click();
    EXPECT_EQ(messages, std::vector<std::string>{"File not found"});
    EXPECT_FALSE(player->HasReader());
    EXPECT_EQ(player->FileName(), "2001010100.MJPG");
    // From here no command may send anything while there is no reader: steps, first and a direct
    // call of the timer's handler.
    const size_t before = host.requests().size();
    player->NextBtn->Click();
    player->FirstBtn->Click();
    player->slidetimerTimer();
    EXPECT_EQ(host.requests().size(), before);
    // Moving on from the failed recording opens the next one normally.
    player->NextFileBtn->click(); // another recording plays again
    EXPECT_TRUE(player->HasReader());
    EXPECT_EQ(player->FileName(), kOne);
}

TEST_F(PlayerTest, ZoomModesSizeAndCentreThePictureBetweenItsBevels)
{
    // The 32 x 24 frame is smaller than the box, so in this mode it keeps its size and sits in the
    // box's centre.
    load(0); // 32 x 24, fit if too large: its own size, centred
    const QSize box = player->ScrollBox1->size();
    EXPECT_EQ(player->Image1->size(), QSize(32, 24));
    EXPECT_EQ(player->Image1->pos(), QPoint((box.width() - 32) / 2, (box.height() - 24) / 2));
    EXPECT_TRUE(player->Bevel8->isVisible());
    // The bevels frame the picture: Bevel8 from 4 pixels out at 32 + 7 by 24 + 7, Bevel9 from 10
    // pixels out at 32 + 19 by 24 + 19.
    EXPECT_EQ(player->Bevel8->geometry(), QRect(player->Image1->x() - 4, player->Image1->y() - 4, 39, 31));
    EXPECT_EQ(player->Bevel9->geometry(), QRect(player->Image1->x() - 10, player->Image1->y() - 10, 51, 43));
    EXPECT_TRUE(player->FitIfLargeBtn->Down());

    player->FitAlwaysBtn->Click();
    EXPECT_TRUE(player->FitAlwaysBtn->Down());
    EXPECT_FALSE(player->FitIfLargeBtn->Down());
    const QSize fitted = player->Image1->size();
    // The fitted picture fills the box less 8 on one side and keeps the frame's aspect ratio on
    // the other.
    EXPECT_TRUE(fitted.width() == box.width() - 8 || fitted.height() == box.height() - 8);
    EXPECT_NEAR(double(fitted.width()) / fitted.height(), 32.0 / 24.0, 0.02);
    // The picture reaches the box's edge: no room for the bevels.
    EXPECT_FALSE(player->Bevel8->isVisible());
    // Image1's picture is the scaled image, so it is indexed by the fitted size, not by 32 x 24.
    const QRgb centre = player->Image1->Picture().Image().pixel(fitted.width() / 2, fitted.height() / 2);
    EXPECT_TRUE(Near(centre, orvfake::SolidColourFor(1, 1)));
    // The last row and column are the frame's too.
    const QRgb corner = player->Image1->Picture().Image().pixel(fitted.width() - 1, fitted.height() - 1);
    EXPECT_TRUE(Near(corner, orvfake::SolidColourFor(1, 1)));

    player->ActualSizeBtn->Click();
    EXPECT_TRUE(player->ActualSizeBtn->Down());
    EXPECT_EQ(player->Image1->size(), QSize(32, 24));
    // ZoomMode() is checked against the number the player uses for actual size.
    EXPECT_EQ(player->ZoomMode(), 4);
}

// The picture control paints every pixel of itself from the frame on show
// (nothing beneath it is painted first), at every zoom.
TEST_F(PlayerTest, ThePictureControlPaintsAllOfItselfFromTheFrame)
{
    // Index 2 is the 640 x 480 recording, large enough to scroll at actual size and be scaled in
    // both fit modes.
    load(2); // 640 x 480
    for (gui::TToolButton* zoom : {player->ActualSizeBtn, player->FitAlwaysBtn, player->FitIfLargeBtn}) {
        zoom->Click();
        // grab() renders the control itself; matching it pixel for pixel against the picture shows
        // nothing else was painted into the control.
        const QImage painted = player->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(painted, player->Image1->Picture().Image().convertToFormat(QImage::Format_RGB32))
            << zoom->Name;
    }
}

TEST_F(PlayerTest, AFrameOfTheSameSizeKeepsTheScrollPosition)
{
    load(2); // 640 x 480
    player->ActualSizeBtn->Click();
    ASSERT_EQ(player->Image1->size(), QSize(640, 480));
    // The scroll offsets must survive a new frame of the same size.
    player->ScrollBox1->SetScrollPositions(50, 40);
    player->NextBtn->Click();
    EXPECT_EQ(player->ScrollBox1->HorzPosition(), 50);
    EXPECT_EQ(player->ScrollBox1->VertPosition(), 40);
    // Changing the zoom changes the picture's size, which resets the scroll to 0.
    player->FitAlwaysBtn->Click(); // a new size starts at the top left again
    EXPECT_EQ(player->ScrollBox1->HorzPosition(), 0);
}

TEST_F(PlayerTest, FlipAndEnhancerRedrawTheFrameOnShow)
{
    orvfake::FrameInfo camera;
    camera.camera = 1;
    host.addRecording(1, "greys.MJPG", orvfake::GenerateRecording("greys.MJPG", camera, 2, GreyRamp()));
    names = {"greys.MJPG"};
    load(0);
    player->ActualSizeBtn->Click();
    // Row 1, not row 0, at actual size, away from the edge; the ramp gives 91 there, within Near's
    // tolerance of 92.
    const auto top = [&] { return QColor(player->Image1->Picture().Image().pixel(32, 1)); };
    EXPECT_TRUE(Near(top().rgb(), QColor(92, 92, 92)));
    // Kept to show that flip and enhancer redraw the frame on show without a new request.
    const size_t requests = host.requests().size();

    player->FlipBtn->Click(); // the bottom's grey comes to the top
    EXPECT_TRUE(player->Flipped());
    // Flipped, row 1 shows what was row 46: 90 + 46 * 70 / 47 = 158.
    EXPECT_TRUE(Near(top().rgb(), QColor(158, 158, 158)));
    player->FlipBtn->Click();
    EXPECT_TRUE(Near(top().rgb(), QColor(92, 92, 92)));

    player->EnhanceBtn->Click(); // levels stretched: the darkest grey goes black
    EXPECT_TRUE(player->EnhancerOn());
    // The ramp's lowest grey is stretched towards black; below 30 is the bound checked.
    EXPECT_LT(top().red(), 30);
    player->EnhanceBtn->Click();
    EXPECT_TRUE(Near(top().rgb(), QColor(92, 92, 92)));
    // Redrawn from the frame on show: the host is not asked again.
    EXPECT_EQ(host.requests().size(), requests);
}

TEST_F(PlayerTest, TheEnhancerWindowIsBoundToThePlayerUntilItCloses)
{
    load(0);
    // Leaves 100 pixels above the button, since the enhancer is placed 100 pixels higher than the
    // button's top.
    player->move(0, 200); // room on the screen for the window beside the button
    QTest::mousePress(player->EnhanceBtn, Qt::RightButton);
    QTest::mouseRelease(player->EnhanceBtn, Qt::RightButton);
    // The enhancer is the registry's single instance, opened by the right click above.
    Timageproc& enhancer = FormRegistry::Instance().Get<Timageproc>();
    EXPECT_TRUE(enhancer.isVisible());
    const QPoint button = player->EnhanceBtn->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(enhancer.pos(), QPoint(button.x() + player->EnhanceBtn->width() + 5, button.y() - 100));
    enhancer.CutoffBar->SetPosition(9);
    // Moving the enhancer's cutoff bar writes straight into the player's Cutoff while the two are
    // bound.
    EXPECT_EQ(player->Cutoff, 9);
    // Unloading the player hides the enhancer and unbinds it; the next change must not reach the
    // player.
    player->Unload();
    EXPECT_FALSE(enhancer.isVisible());
    enhancer.CutoffBar->SetPosition(20); // no longer the player's
    EXPECT_EQ(player->Cutoff, 9);
}

TEST_F(PlayerTest, SaveAndCopyTakeThePictureOnShow)
{
    // Clicked before any load, when there is no picture to save.
    player->SaveCurrentFrame1->Click(); // nothing opened yet
    EXPECT_EQ(messages, std::vector<std::string>{"Nothing to save"});

    load(0);
    player->FitAlwaysBtn->Click();
    std::vector<gui::FileDialogRequest> asked;
    const std::string target = home.file("saved");
    // A nested ScopedServices answering the save dialog with a path without extension; the file is
    // then read with ".jpg" added.
    gui::ScopedServices dialogs({.saveFile = [&](const gui::FileDialogRequest& r, std::string& name) {
        asked.push_back(r);
        name = target;
        return true;
    }});
    player->SaveCurrentFrame1->Click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].fileName, "frame.jpg");
    EXPECT_EQ(asked[0].filter, "JPEGs|*.jpg");
    const QImage saved = DecodeJpeg(orvtest::readFile(target + ".jpg"));
    // The saved image has the size of the picture on show, the fitted one, not the frame's own
    // size.
    EXPECT_EQ(saved.size(), player->Image1->size());
    EXPECT_TRUE(Near(saved.pixel(saved.width() / 2, saved.height() / 2), orvfake::SolidColourFor(1, 1)));

    player->CopyPicturetoClipboard1->Click();
    // The clipboard gets the same fitted picture as the save.
    EXPECT_EQ(QApplication::clipboard()->image().size(), player->Image1->size());
}

TEST_F(PlayerTest, ExtractsEveryFrameUnderTheRecordingsName)
{
    orvtest::ScratchFolder folder;
    orvfake::FrameInfo camera;
    camera.camera = 1;
    // A name with no extension, to show the files are named after the recording's name as it is.
    host.addRecording(1, "cam", orvfake::GenerateRecording("cam", camera, 2, orvfake::SolidColourPictures()));
    for (const std::string& name : {std::string(kFive), std::string("cam")}) {
        names = {name};
        load(0);
        // One frame on, so the check on the files proves the extraction starts from the first
        // frame anyway.
        player->NextBtn->Click(); // the extraction starts from the first frame whatever is on show
        orvtest::ModalScript script;
        script.then<tquenseldir>([&](tquenseldir& f) {
            // The folder picker runs modally through the script and is given the scratch folder,
            // then answered OK.
            f.FolderNameEdit->setText(QString::fromStdString(folder.path()));
            return int(gui::mrOk);
        });
        player->ExtractIndividualJPEGs1->Click();
        // No message box: each extraction ends without complaint.
        EXPECT_TRUE(script.boxes.empty());
        Tprogress& progress = FormRegistry::Instance().Get<Tprogress>();
        EXPECT_FALSE(progress.isVisible());
        EXPECT_EQ(progress.Caption(), "Extracting JPEGs from MJPEG file");
    }
    for (int n = 1; n <= 5; ++n) {
        // Files are named after the recording with a five-digit frame number from 1, here -00001
        // to -00005, matched against the frames the host sent.
        const std::string file = folder.file(std::string("2005062014-0000") + char('0' + n) + ".jpg");
        EXPECT_EQ(orvtest::readFile(file), five[size_t(n - 1)].jpeg) << file;
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.file("2005062014-00006.jpg"))));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder.file("cam-00001.jpg"))));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder.file("cam-00002.jpg"))));
    // Seven files: five from the first recording and two from "cam", and nothing more.
    EXPECT_EQ(QDir(QString::fromStdString(folder.path())).entryList(QDir::Files).size(), 7);
    // The progress label keeps the last caption it had, that of the second frame of "cam".
    EXPECT_EQ(FormRegistry::Instance().Get<Tprogress>().Label1->Caption(), "Extracting File 2");
}

TEST_F(PlayerTest, ExtractingARecordingWithoutFramesSaysSo)
{
    orvtest::ScratchFolder folder;
    // A recording with no frames at all.
    host.addRecording(1, "none", {});
    names = {"none"};
    load(0);
    orvtest::ModalScript script;
    script.then<tquenseldir>([&](tquenseldir& f) {
        f.FolderNameEdit->setText(QString::fromStdString(folder.path()));
        return int(gui::mrOk);
    });
    player->ExtractIndividualJPEGs1->Click();
    // Said in a message box, which ModalScript records, rather than in the player's own messages.
    EXPECT_EQ(script.boxes, std::vector<std::string>{"no frames in none"});
    EXPECT_FALSE(FormRegistry::Instance().Get<Tprogress>().isVisible());
    // Nothing written, so the check on the count of files needs no further reads.
    EXPECT_TRUE(orvtest::folderEntries(folder.path()).empty());
}

TEST_F(PlayerTest, CancelEndsTheExtractionAtOnceEvenWhileAFrameIsRead)
{
    orvtest::ScratchFolder folder;
    load(0);
    // The first read of the extraction passes, the second gets no reply.
    host.addFault({.code = 738, .times = 1});
    host.addFault({.code = 738, .action = FaultAction::NoReplyKeepOpen});
    orvtest::ModalScript script;
    script.then<tquenseldir>([&](tquenseldir& f) {
        f.FolderNameEdit->setText(QString::fromStdString(folder.path()));
        return int(gui::mrOk);
    });
    Tprogress& progress = FormRegistry::Instance().Get<Tprogress>();
    // Three requests of code 738 in all: the open's, the extraction's first, and the hanging one;
    // cancel only then, while the read is pending.
    WhenReady cancel([&] { return progress.isVisible() && player->Busy() && host.countOf(738) >= 3; },
                     [&] { progress.CancelBtn->click(); });
    player->ExtractIndividualJPEGs1->Click();
    // Extract blocks until it ends, so done() shows cancel ran inside that wait.
    EXPECT_TRUE(cancel.done());
    EXPECT_EQ(QDir(QString::fromStdString(folder.path())).entryList(QDir::Files),
              QStringList{"2005062014-00001.jpg"});
    EXPECT_FALSE(progress.isVisible());
    EXPECT_FALSE(player->Busy());
    // Cancelling ends only the extraction; the player keeps its reader and can still read the
    // first frame.
    EXPECT_TRUE(player->HasReader()); // the player goes on
    player->FirstBtn->Click();
    EXPECT_EQ(shown(), 0);
}

TEST_F(PlayerTest, CommandsDuringASlowReadAreIgnoredAndCloseEndsTheRead)
{
    load(0);
    // From here each read of the reader gets no reply, so the Next below blocks until something
    // ends it.
    host.addFault({.code = 738, .action = FaultAction::NoReplyKeepOpen});
    size_t requestsInWait = 0;
    const int reads = sent(738);
    // Acts once Next's request has gone out and the player is still busy waiting for the reply.
    WhenReady act([&] { return player->Busy() && sent(738) == reads + 1; },
                  [&] {
                      requestsInWait = host.requests().size();
                      // Every command is clicked in the middle of the wait; none may send a
                      // request or free the reader.
                      player->NextFileBtn->click(); // would free the reader under the wait
                      player->PrevFileBtn->click();
                      player->FirstBtn->Click();
                      player->LastBtn->Click();
                      player->PreviousBtn->Click();
                      player->NextBtn->Click();
                      player->ExtractIndividualJPEGs1->Click();
                      player->psliderTrackEnd(player->pslider);
                      EXPECT_EQ(host.requests().size(), requestsInWait);
                      // Close is the one command that ends the wait; it sets the modal result to
                      // OK.
                      player->CloseBtn->click();
                  });
    player->NextBtn->Click();
    EXPECT_TRUE(act.done());
    // The count from inside the wait still holds after Next returns.
    EXPECT_EQ(host.requests().size(), requestsInWait); // nothing more was sent, not even after the read
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(player->HasReader());
    EXPECT_EQ(player->ModalResult(), int(gui::mrOk));
    // Next's read never completed, so the first frame is still on show.
    EXPECT_EQ(shown(), 0);
}

TEST_F(PlayerTest, ThePlayTimerWaitsForACommandThatIsReading)
{
    load(0);
    player->MMSlider1->SetPosition(100);
    // Each read is slowed by 300 ms, so the play timer at 30 ms ticks several times during one
    // read.
    host.addFault({.code = 738, .delayMs = 300});
    // Play is pressed from inside Next's read, so the first ticks come while the reader is busy.
    WhenReady start([&] { return player->Busy(); }, [&] { player->PlayBtn->Click(); });
    player->NextBtn->Click(); // the ticks during this read find the reader busy
    EXPECT_TRUE(player->Playing());
    ASSERT_TRUE(orvtest::waitUntil([&] { return !player->Playing(); }, 20000));
    // Despite the ticks that fell into the read, playback reaches the end and rewinds to the first
    // frame.
    EXPECT_EQ(shown(), 0); // played to the end and back to the first frame
}

TEST_F(PlayerTest, ClosingWhileAFrameIsReadEndsTheModalRunAndFreesTheReaderAfterwards)
{
    // Unloads the fixture's shown player, so Open starts from a closed state, as each loop round
    // needs.
    player->Unload();
    const struct {
        const char* how;
        std::function<void()> close;
    } closes[] = {
        {"Close button", [&] { player->CloseBtn->click(); }},
        {"window close", [&] { player->close(); }},
        {"program close", [&] { player->CloseFromOutside(); }},
    };
    for (const auto& c : closes) {
        // Each close path gets fresh faults and a fresh log, so sent(738) == 2 counts only this
        // round's reads.
        host.clearFaults();
        host.clearLog();
        // The open's first frame passes; the next read gets no reply.
        host.addFault({.code = 738, .times = 1});
        host.addFault({.code = 738, .action = FaultAction::NoReplyKeepOpen});
        // Waits for the modal run to be up with its first frame shown and idle before stepping on.
        WhenReady next([&] { return player->isVisible() && player->FramesShown() == 1 && !player->Busy(); },
                       [&] { player->NextBtn->Click(); });
        // Closes while Next's read hangs, the second request of code 738 this round.
        WhenReady close([&] { return next.done() && player->Busy() && sent(738) == 2; }, c.close);
        player->Open(*manager, names, false, false, 0, 1, 0); // the real modal run
        // After the run returns the player is closed, its reader freed and its window hidden,
        // whichever way it was closed.
        EXPECT_FALSE(player->IsOpen()) << c.how;
        EXPECT_FALSE(player->HasReader()) << c.how;
        EXPECT_FALSE(player->isVisible()) << c.how;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(PlayerTest, OpenSkipsToTheStartTimeOrRewindsWhenNoFrameIsLater)
{
    player->Unload();
    orvtest::ModalScript script;
    int shownAtOpen = -2;
    // Called as each modal run starts; shownAtOpen records the frame Open chose, before any
    // playing.
    const auto look = [&](Tmjpegplayer& p) {
        shownAtOpen = shown();
        EXPECT_FALSE(p.Playing());
        return int(gui::mrOk);
    };
    script.then<Tmjpegplayer>(look).then<Tmjpegplayer>(look).then<Tmjpegplayer>([&](Tmjpegplayer& p) {
        EXPECT_TRUE(p.Playing());
        EXPECT_EQ(p.FileName(), kOne);
        return int(gui::mrOk);
    });
    // A start a little before frame 2's time (0.1 / 86400 less) must open on frame 2, the first
    // one not earlier.
    player->Open(*manager, names, false, false, five[2].time - 0.1 / 86400, 1, 0);
    EXPECT_EQ(shownAtOpen, 2);
    // The third argument true opens flipped, and a start after the last frame rewinds to the
    // first.
    player->Open(*manager, names, true, false, five[4].time + 1.0, 1, 0);
    EXPECT_EQ(shownAtOpen, 0); // none later: rewound, the first frame
    EXPECT_TRUE(player->Flipped());
    // Opened playing at index 1; the third step sees it playing kOne, and closing stops it and
    // frees the reader.
    player->Open(*manager, names, false, true, 0, 1, 1);
    EXPECT_FALSE(player->Playing());
    EXPECT_FALSE(player->HasReader());
}

// The player runs modally; the progress box of an extraction and the
// enhancer window it opens stand above it, within the user's reach.
TEST_F(PlayerTest, WindowsItOpensWhileRunningModallyStayWithinReach)
{
    player->Unload();
    // Open shows the player again itself, this time as a modal window.
    player->hide(); // the modal run shows it again, modal this time
    orvtest::ScratchFolder folder;
    Tprogress& progress = FormRegistry::Instance().Get<Tprogress>();
    Timageproc& enhancer = FormRegistry::Instance().Get<Timageproc>();
    // Counts WindowBlocked on both windows; zero means the modal player never blocked them.
    const BlockedCount progressBlocked(progress), enhancerBlocked(enhancer);
    gui::ScopedServices modal({.runModal = [&](gui::TForm& form) {
        // Only the folder picker is answered directly; every other form, the player and progress
        // box included, runs its real modal loop.
        if (auto* picker = dynamic_cast<tquenseldir*>(&form)) {
            picker->FolderNameEdit->setText(QString::fromStdString(folder.path()));
            return int(gui::mrOk);
        }
        return form.RunModalLoop();
    }});
    // The open's frame and the extraction's first pass; the next read waits.
    host.addFault({.code = 738, .times = 2});
    host.addFault({.code = 738, .action = FaultAction::NoReplyKeepOpen});
    bool aboveThePlayer = false;
    WhenReady extract([&] { return player->isVisible() && player->FramesShown() == 1 && !player->Busy(); },
                      [&] {
                          // Taken before anything else opens, while the player is the active modal
                          // window.
                          aboveThePlayer = QApplication::activeModalWidget() == player;
                          QTest::mousePress(player->EnhanceBtn, Qt::RightButton);
                          QTest::mouseRelease(player->EnhanceBtn, Qt::RightButton);
                          // Blocks in the progress box's run until the cancel below; Close is
                          // clicked only after that returns.
                          player->ExtractIndividualJPEGs1->Click();
                          player->CloseBtn->click();
                      });
    // Three reads of code 738 in all, with the third pending, so the progress box is cancelled
    // mid-read.
    WhenReady cancel([&] { return progress.isVisible() && player->Busy() && sent(738) == 3; },
                     [&] { progress.CancelBtn->click(); });
    player->Open(*manager, names, false, false, 0, 1, 0);
    EXPECT_TRUE(aboveThePlayer);
    EXPECT_TRUE(cancel.done());
    // Neither the progress box nor the enhancer was blocked by the player's modal run.
    EXPECT_EQ(progressBlocked.blocked, 0);
    EXPECT_EQ(enhancerBlocked.blocked, 0);
    EXPECT_EQ(QDir(QString::fromStdString(folder.path())).entryList(QDir::Files),
              QStringList{"2005062014-00001.jpg"});
    EXPECT_FALSE(player->IsOpen());
    EXPECT_TRUE(messages.empty());
}
