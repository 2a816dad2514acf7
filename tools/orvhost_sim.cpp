// orvhost-sim: a simulated camera host for trying the client by hand and for
// the demo. Cameras show moving pictures; each has a few recordings.
//
//   orvhost-sim [--address A] [--port P] [--user U] [--password W]
//               [--cameras N] [--size WxH] [--fps F]
//
// Serves until SIGINT or SIGTERM.
#include "fakes/fake_camera_host.h"
#include "tool_options.h"

#include <QDateTime>
#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <pthread.h>
#include <string>

namespace {

struct Options {
    std::string address = "127.0.0.1";
    int port = 8888;
    std::string user = "admin";
    std::string password = "secret";
    int cameras = 4;
    int width = 320, height = 240;
    double fps = 5;
};

const char kUsage[] =
    "usage: orvhost-sim [--address A] [--port P] [--user U] [--password W]\n"
    "                   [--cameras N] [--size WxH] [--fps F]\n"
    "  defaults: 127.0.0.1, 8888, admin, secret, 4 cameras, 320x240, 5 frames a second\n"
    "  (--port 0 picks a free port; --fps 0 gives a new frame at every request)\n";

Options ParseOptions(int argc, char** argv)
{
    const orvtools::ToolOptions tool("orvhost-sim", kUsage);
    Options o;
    tool.Parse(argc, argv, [&](const std::string& name, const std::string& value) {
        if (name == "--address") {
            o.address = value;
        } else if (name == "--port") {
            o.port = tool.ParseInt(value, "port", 0, 65535);
        } else if (name == "--user") {
            o.user = value;
        } else if (name == "--password") {
            o.password = value;
        } else if (name == "--cameras") {
            o.cameras = tool.ParseInt(value, "camera count", 1, 64);
        } else if (name == "--size") {
            const size_t x = value.find('x');
            if (x == std::string::npos)
                tool.Fail("bad size: " + value);
            o.width = tool.ParseInt(value.substr(0, x), "width", 8, 4096);
            o.height = tool.ParseInt(value.substr(x + 1), "height", 8, 4096);
        } else if (name == "--fps") {
            try {
                o.fps = std::stod(value);
            } catch (const std::exception&) {
                o.fps = -1;
            }
            if (!(o.fps >= 0 && o.fps <= 100))
                tool.Fail("bad frame rate: " + value);
        } else {
            return false;
        }
        return true;
    });
    return o;
}

// Frames of each generated recording. The player shows a recording's position
// on 0..100 scales, so a recording of 100 frames makes frame and scale agree.
constexpr int kRecordingFrames = 100;

// Recording names as the host makes them: the hour they start, "YYYYMMDDHH.MJPG".
std::string RecordingName(const QDateTime& start)
{
    return start.toString(QStringLiteral("yyyyMMddHH")).toStdString() + ".MJPG";
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);

    // Pictures are drawn off screen; the host needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // Every thread started from here on inherits the blocked signals, so
    // that sigwait below is the only place they arrive.
    // A shell starts background jobs with SIGINT ignored; an ignored signal
    // never reaches sigwait.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    orvfake::FakeCameraHost host;
    host.setCredentials(options.user, options.password);
    host.setLogLimit(1000);
    std::vector<orvfake::FakeCamera> cameras;
    for (int i = 1; i <= options.cameras; ++i)
        cameras.push_back(orvfake::NamedCamera("Camera " + std::to_string(i)));
    host.setCameras(cameras);
    host.setPictureSource(orvfake::MovingPictures(QSize(options.width, options.height)));
    host.setFrameAdvance(options.fps > 0 ? orvfake::FrameAdvance::Timed : orvfake::FrameAdvance::EveryPoll,
                         options.fps);
    const QDateTime thisHour = QDateTime::currentDateTime().addSecs(-QTime::currentTime().minute() * 60);
    for (int camera = 1; camera <= options.cameras; ++camera)
        for (int hoursBack = 3; hoursBack >= 1; --hoursBack)
            host.addGeneratedRecording(camera, RecordingName(thisHour.addSecs(-3600 * hoursBack)), kRecordingFrames);

    try {
        host.start(uint16_t(options.port), options.address);
    } catch (const std::exception& e) {
        std::cerr << "orvhost-sim: " << e.what() << "\n";
        return 1;
    }
    std::printf("orvhost-sim listening on %s:%u\n", options.address.c_str(), unsigned(host.port()));
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    host.stop();
    return 0;
}
