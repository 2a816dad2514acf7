// The MJPEG player's read-and-show step: the real player reads a 640 x 480
// recording frame by frame from the simulated host over loopback, decodes
// each frame and draws it at actual size, for 5 s (rewinding at the end).
// The baseline in the same run is the same work done the plainest way, with
// the same host: a loop of blocking exchanges of the host protocol (738, and
// 740 at the end), libjpeg's decode of each frame at the shown size into the
// screen's format, and a paint of it into a window.
// Prints: player-frames <frames/s> frames/s ratio=<player / bare>
#include "app/dialogs/mjpegplayer.h"
#include "app/form_registry.h"
#include "fakes/fake_camera_host.h"
#include "fakes/fake_recordings.h"
#include "remote/cameras/webcam_manager.h"
#include "remote/protocol/request_codes.h"
#include "remote/protocol/request_record.h"

#include "bench/bare_work.h"
#include "bench/scenes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <jpeglib.h>

namespace {

constexpr const char* kRecording = "2023031512.MJPG";
constexpr int kFrames = 100;
constexpr int32_t kCamera = 1;

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double PlayerFramesPerSecond(orvfake::FakeCameraHost& host, double seconds, const std::string& dataFolder)
{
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
    player.Load(*manager, {kRecording}, false, false, 0, kCamera, 0);
    player.ActualSizeBtn->Click();
    const int64_t start = player.FramesShown();
    const double cpuStart = ThreadCpuMs();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        const int64_t before = player.FramesShown();
        player.NextBtnClick(nullptr);
        if (player.FramesShown() == before) // the end: from the first frame again
            player.FirstBtnClick(nullptr);
        QCoreApplication::processEvents(); // the picture's paint
    }
    const int64_t shown = player.FramesShown() - start;
    const double fps = shown / (clock.elapsed() / 1000.0);
    std::fprintf(stderr, "player-frames: %.3f ms of the GUI thread's CPU a frame\n",
                 (ThreadCpuMs() - cpuStart) / double(std::max<int64_t>(shown, 1)));
    player.Unload();
    orv::FormRegistry::Instance().DestroyAll();
    return fps;
}

// One blocking exchange of the host protocol about the recording (the
// plain one of bare_work.h).
bool Exchange(uint16_t port, int32_t code, std::vector<uint8_t>& payload)
{
    orv::RequestArguments args;
    args.camera = kCamera;
    args.text = kRecording;
    const orv::RequestRecord request = orv::RequestRecord::Build(code, "admin", "secret", "", args);
    return orvbench::ExchangeWithHost(port, request.bytes().data(), request.kSize, payload);
}

// libjpeg's decode at the smallest scale that covers the shown size, straight
// into the screen's 32-bit format.
QImage DecodeShown(const std::vector<uint8_t>& jpeg, QSize shown)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    for (unsigned d : {8u, 4u, 2u})
        if ((cinfo.image_width + d - 1) / d >= unsigned(shown.width())
            && (cinfo.image_height + d - 1) / d >= unsigned(shown.height())) {
            cinfo.scale_denom = d;
            break;
        }
    cinfo.dct_method = JDCT_IFAST;
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    QImage picture(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = picture.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return picture;
}

// A window that paints its picture.
class PictureWindow : public QWidget {
public:
    PictureWindow() { setAttribute(Qt::WA_OpaquePaintEvent); }
    QImage picture;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, picture); }
};

double BareFramesPerSecond(orvfake::FakeCameraHost& host, double seconds, QSize shown)
{
    PictureWindow window;
    window.resize(shown);
    window.show();
    std::vector<uint8_t> payload;
    Exchange(host.port(), orv::RequestOpenRecording, payload);
    const double cpuStart = ThreadCpuMs();
    QElapsedTimer clock;
    clock.start();
    long done = 0;
    while (clock.elapsed() < seconds * 1000) {
        if (!Exchange(host.port(), orv::RequestReadFrame, payload))
            break;
        if (payload.empty()) { // the end (no frame, an error status): from the first frame again
            Exchange(host.port(), orv::RequestRewind, payload);
            continue;
        }
        window.picture = DecodeShown(payload, shown);
        window.repaint();
        ++done;
    }
    std::fprintf(stderr, "player-frames: bare %.3f ms of CPU a frame\n",
                 (ThreadCpuMs() - cpuStart) / double(std::max<long>(done, 1)));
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
    camera.camera = kCamera;
    camera.cameraName = "Camera 1";
    const auto frames = orvfake::GenerateRecording(kRecording, camera, kFrames, orvbench::Scenes());
    orvfake::FakeCameraHost host;
    host.addRecording(kCamera, kRecording, frames);
    host.start();
    const double player = PlayerFramesPerSecond(host, seconds, (home.path() + "/data").toStdString());
    const double bare = BareFramesPerSecond(host, seconds, QSize(640, 480));
    host.stop();
    std::printf("player-frames %.1f frames/s ratio=%.2f\n", player, bare > 0 ? player / bare : 0.0);
    std::fflush(stdout);
    return 0;
}
