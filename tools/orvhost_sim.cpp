// orvhost-sim: a simulated camera host for trying the client by hand and for
// the demo. Cameras show moving pictures; each has a few recordings, a
// camera type and three extra functions.
//
//   orvhost-sim [--address A] [--port P] [--user U] [--password W]
//               [--cameras N] [--size WxH] [--fps F] [--type NAME] [--log FILE]
//               [--stall N]...
//
// Serves until SIGINT or SIGTERM. With --log, every request answered is a
// line of FILE: "<time> code=<code> camera=<n> E=<e> status=<status>".
// A poll that comes before a camera's next frame gets its latest picture
// again; only a stopped camera, or one stalled with --stall (its picture
// stands still after the first frame), is answered "no new picture".
#include "fakes/fake_camera_host.h"
#include "fakes/fake_windows1252.h"
#include "tool_options.h"

#include <QDateTime>
#include <QGuiApplication>
#include <array>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <string>
#include <vector>

namespace {

struct Options {
    std::string address = "127.0.0.1";
    int port = 8888;
    std::string user = "admin";
    std::string password = "secret";
    int cameras = 4;
    int width = 320, height = 240;
    double fps = 5;
    std::string type = "Simulated PTZ"; // as sent: Windows-1252
    std::string log;
    std::vector<int> stalled; // camera numbers
};

const char kUsage[] =
    "usage: orvhost-sim [--address A] [--port P] [--user U] [--password W]\n"
    "                   [--cameras N] [--size WxH] [--fps F] [--type NAME] [--log FILE]\n"
    "                   [--stall N]...\n"
    "  defaults: 127.0.0.1, 8888, admin, secret, 4 cameras, 320x240, 5 frames a second,\n"
    "  camera type \"Simulated PTZ\", no log, no stalled camera\n"
    "  (--port 0 picks a free port; --fps 0 gives a new frame at every request;\n"
    "  --log writes a line per request answered: time, code, camera, E, status;\n"
    "  --stall N: camera N takes no new frame after its first, so the client\n"
    "  shows it offline; may be given for several cameras)\n";

// Texts go to the client one byte a character (Windows-1252); one the
// protocol cannot carry is refused. Returns the protocol's bytes.
std::string ProtocolText(const orvtools::ToolOptions& tool, const std::string& value, const char* what)
{
    const std::optional<std::string> bytes = orvfake::Windows1252FromUtf8(value);
    if (!bytes)
        tool.Fail(std::string("the ") + what + " holds a character that is not in Windows-1252: " + value);
    return *bytes;
}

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
            ProtocolText(tool, value, "user name"); // the host compares it in the protocol's bytes
            o.user = value;
        } else if (name == "--password") {
            ProtocolText(tool, value, "password");
            o.password = value;
        } else if (name == "--cameras") {
            o.cameras = tool.ParseInt(value, "camera count", 1, 64);
        } else if (name == "--size") {
            const size_t x = value.find('x');
            if (x == std::string::npos)
                tool.Fail("bad size: " + value);
            o.width = tool.ParseInt(value.substr(0, x), "width", 8, 4096);
            o.height = tool.ParseInt(value.substr(x + 1), "height", 8, 4096);
        } else if (name == "--type") {
            o.type = ProtocolText(tool, value, "camera type");
        } else if (name == "--log") {
            o.log = value;
        } else if (name == "--stall") {
            o.stalled.push_back(tool.ParseInt(value, "camera to stall", 1, 64));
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
    for (const int camera : o.stalled)
        if (camera > o.cameras)
            tool.Fail("no camera " + std::to_string(camera) + " to stall");
    return o;
}

// Frames of each generated recording. The player shows a recording's position
// on 0..100 scales, so a recording of 100 frames makes frame and scale agree.
constexpr int kRecordingFrames = 100;

// The extra functions every camera offers.
const std::array<orvfake::FakeFunction, 3> kFunctions = {{
    {true, "Light", "Switch the light on", false, "/io?light=on"},
    {true, "Siren", "Sound the siren", false, "/io?siren=on"},
    {true, "Wiper", "Wipe the lens", false, "/io?wiper=1"},
}};

// One line per request answered, flushed at once so that a reader sees it.
class RequestLog {
public:
    bool Open(const std::string& path)
    {
        file_ = std::fopen(path.c_str(), "w");
        return file_ != nullptr;
    }
    ~RequestLog()
    {
        if (file_)
            std::fclose(file_);
    }
    // Called by the host one call at a time.
    void Write(const orvfake::HostRequest& request, int32_t status)
    {
        const std::string time =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
        std::fprintf(file_, "%s code=%d camera=%d E=%d status=%d\n", time.c_str(), int(request.code),
                     int(request.camera), int(request.e), int(status));
        std::fflush(file_);
    }

private:
    std::FILE* file_ = nullptr;
};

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

    RequestLog log;
    if (!options.log.empty() && !log.Open(options.log)) {
        std::cerr << "orvhost-sim: cannot write " << options.log << ": " << std::strerror(errno) << "\n";
        return 1;
    }

    orvfake::FakeCameraHost host;
    if (!options.log.empty())
        host.setReplyObserver([&log](const orvfake::HostRequest& r, int32_t status) { log.Write(r, status); });
    host.setCredentials(options.user, options.password);
    host.setLogLimit(1000);
    std::vector<orvfake::FakeCamera> cameras;
    for (int i = 1; i <= options.cameras; ++i) {
        orvfake::FakeCamera camera = orvfake::NamedCamera("Camera " + std::to_string(i));
        camera.typeName = options.type;
        std::copy(kFunctions.begin(), kFunctions.end(), camera.functions.begin());
        camera.stalled = std::find(options.stalled.begin(), options.stalled.end(), i) != options.stalled.end();
        cameras.push_back(camera);
    }
    host.setCameras(cameras);
    host.setPictureSource(orvfake::MovingPictures(QSize(options.width, options.height)));
    host.setRepeatLatestPicture(true); // a live camera is never shown offline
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
