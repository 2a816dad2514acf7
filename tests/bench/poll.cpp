// Picture polling throughput: the real camera manager with N cameras at a
// refresh interval of 1 ms against the simulated host serving 640 x 480
// JPEG pictures. Prints frames per second and the client's CPU time per
// frame, with the ratio to the bare work of a frame measured in the same
// run: a libjpeg decode of the same picture plus a plain loopback
// connect-send-receive-close of the same bytes. After the 64-camera run it
// prints the process's resident memory, its cameras' pictures still held.
#include "fakes/fake_camera_host.h"
#include "fakes/fake_pictures.h"
#include "platform/message_pump.h"
#include "remote/cameras/webcam_manager.h"
#include "remote/protocol/request_codes.h"

#include "bench/bare_work.h"
#include "bench/scenes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <time.h>
#include <vector>

namespace {

double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct RunResult {
    double fps = 0;
    double cpuPerFrameMs = 0;
    std::vector<std::vector<uint8_t>> samples; // pictures as the host sent them
    double rssMb = 0;                           // resident memory at the end of the run
};

// The process's resident memory in MB (VmRSS of /proc/self/status).
double ResidentMb()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1)
            break;
    std::fclose(status);
    return kb / 1024.0;
}

RunResult PollFor(int cameras, int seconds, const std::string& dataFolder)
{
    orvfake::FakeCameraHost host;
    std::vector<orvfake::FakeCamera> list;
    for (int i = 1; i <= cameras; ++i)
        list.push_back(orvfake::NamedCamera("Camera " + std::to_string(i)));
    host.setCameras(list);
    host.setPictureSource(orvbench::Scenes());
    host.setJpegQuality(80);
    host.start();

    orv::ConfigRecord config;
    config.SetHostAddress("127.0.0.1");
    config.SetHostPort(host.port());
    config.SetUserName("admin");
    config.SetPassword("secret");
    config.SetRefreshInterval(1);

    RunResult result;
    long frames = 0;
    orv::ManagerPtr manager = orv::tremotewebcammanager::Create(
        dataFolder, config, orv::Extra1Record{},
        [&](const orv::ReplyHeader& h, const std::vector<uint8_t>& payload) {
            if (h.NoNewPicture() == 0) {
                ++frames;
                if (result.samples.size() < 32 && frames % 7 == 0)
                    result.samples.push_back(payload);
            }
        });
    if (manager->Login() != orv::StatusSuccess || manager->FetchCameraDefs() != orv::StatusSuccess) {
        std::fprintf(stderr, "bench_poll: cannot connect to the simulated host\n");
        std::exit(1);
    }
    manager->LoadCameraList();

    QElapsedTimer clock;
    clock.start();
    const double cpu0 = ThreadCpuMs();
    manager->ActivateAll();
    // The client's own wait step: it sleeps while nothing is ready, so the
    // thread's CPU time is the work the frames cost, not a busy wait.
    while (clock.elapsed() < seconds * 1000)
        orv::PumpStep(50);
    manager->DeactivateAll();
    const double cpu = ThreadCpuMs() - cpu0;
    const double elapsed = clock.elapsed() / 1000.0;
    result.fps = frames / elapsed;
    result.cpuPerFrameMs = frames ? cpu / frames : 0;
    result.rssMb = ResidentMb();
    manager.reset();
    host.stop();
    return result;
}

double BareCpuPerFrameMs(const std::vector<std::vector<uint8_t>>& samples)
{
    std::vector<std::vector<uint8_t>> replies;
    for (const auto& jpeg : samples)
        replies.push_back(orvbench::BareReply(jpeg.data(), jpeg.size()));
    orvbench::BareServer server(replies);
    std::vector<uint8_t> pixels, buffer;
    const int rounds = 400;
    const double cpu0 = ThreadCpuMs();
    for (int i = 0; i < rounds; ++i) {
        const auto& reply = replies[size_t(i) % replies.size()];
        orvbench::ExchangeBare(server.port(), reply.size(), buffer);
        orvbench::DecodeBare(samples[size_t(i) % samples.size()], pixels);
    }
    return (ThreadCpuMs() - cpu0) / rounds;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir home;
    setenv("ORVRC_HOME", home.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    for (int cameras : {16, 64}) {
        const std::string data = (home.path() + "/data" + QString::number(cameras)).toStdString();
        RunResult run = PollFor(cameras, seconds, data);
        if (run.samples.empty()) {
            std::printf("poll-%d-fps 0 frames/s\n", cameras);
            continue;
        }
        const double bare = BareCpuPerFrameMs(run.samples);
        std::printf("poll-%d-fps %.1f frames/s\n", cameras, run.fps);
        std::printf("poll-%d-cpu-per-frame %.3f ms ratio=%.2f\n", cameras, run.cpuPerFrameMs,
                    bare > 0 ? run.cpuPerFrameMs / bare : 0.0);
        if (cameras == 64)
            std::printf("poll-64-rss %.0f MB\n", run.rssMb);
        std::fflush(stdout);
    }
    return 0;
}
