// The MJPEG player's read-and-show step: the real player reads a 640 x 480
// recording frame by frame from the simulated host over loopback, decodes
// each frame and draws it at actual size, for 5 s (rewinding at the end).
// The baseline in the same run is the bare work of the same frames: a plain
// loopback exchange of the same bytes and libjpeg's own decode.
// Prints: player-frames <frames/s> frames/s ratio=<player / bare>
#include "app/dialogs/mjpegplayer.h"
#include "app/form_registry.h"
#include "fakes/fake_camera_host.h"
#include "fakes/fake_recordings.h"
#include "remote/cameras/webcam_manager.h"
#include "remote/protocol/request_codes.h"

#include "bench/bare_work.h"
#include "bench/scenes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kRecording = "2023031512.MJPG";
constexpr int kFrames = 100;

double PlayerFramesPerSecond(const std::vector<orvfake::RecordedFrame>& frames, double seconds,
                             const std::string& dataFolder)
{
    orvfake::FakeCameraHost host;
    host.addRecording(1, kRecording, frames);
    host.start();
    orv::ConfigRecord config;
    config.SetHostAddress("127.0.0.1");
    config.SetHostPort(host.port());
    config.SetUserName("admin");
    config.SetPassword("secret");
    orv::ManagerPtr manager = orv::tremotewebcammanager::Create(dataFolder, config, orv::Extra1Record{}, {});
    if (manager->Login() != orv::StatusSuccess || manager->FetchCameraDefs() != orv::StatusSuccess) {
        std::fprintf(stderr, "bench_player: cannot connect to the simulated host\n");
        std::exit(1);
    }
    manager->LoadCameraList();

    auto& player = orv::FormRegistry::Instance().Get<orv::Tmjpegplayer>();
    player.resize(800, 640);
    player.show();
    player.Load(*manager, {kRecording}, false, false, 0, 1, 0);
    player.ActualSizeBtn->Click();
    const int64_t start = player.FramesShown();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        const int64_t before = player.FramesShown();
        player.NextBtnClick(nullptr);
        if (player.FramesShown() == before) // the end: from the first frame again
            player.FirstBtnClick(nullptr);
        QCoreApplication::processEvents(); // the picture's paint
    }
    const double fps = (player.FramesShown() - start) / (clock.elapsed() / 1000.0);
    player.Unload();
    orv::FormRegistry::Instance().DestroyAll();
    manager.reset();
    host.stop();
    return fps;
}

double BareFramesPerSecond(const std::vector<orvfake::RecordedFrame>& frames, double seconds)
{
    std::vector<std::vector<uint8_t>> replies;
    for (const auto& f : frames)
        replies.push_back(orvbench::BareReply(reinterpret_cast<const uint8_t*>(f.jpeg.data()), f.jpeg.size()));
    orvbench::BareServer server(replies);
    std::vector<uint8_t> pixels, buffer;
    QElapsedTimer clock;
    clock.start();
    long done = 0;
    while (clock.elapsed() < seconds * 1000) {
        const size_t i = size_t(done) % frames.size();
        orvbench::ExchangeBare(server.port(), replies[i].size(), buffer);
        orvbench::DecodeBare(buffer.data() + 240, buffer.size() - 240, pixels);
        ++done;
    }
    return done / (clock.elapsed() / 1000.0);
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir home;
    setenv("ORVRC_HOME", home.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    orvfake::FrameInfo camera;
    camera.camera = 1;
    camera.cameraName = "Camera 1";
    const auto frames = orvfake::GenerateRecording(kRecording, camera, kFrames, orvbench::Scenes());
    const double player = PlayerFramesPerSecond(frames, seconds, (home.path() + "/data").toStdString());
    const double bare = BareFramesPerSecond(frames, seconds);
    std::printf("player-frames %.1f frames/s ratio=%.2f\n", player, bare > 0 ? player / bare : 0.0);
    std::fflush(stdout);
    return 0;
}
