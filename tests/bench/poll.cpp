// Live pictures: the client against the benchmarks' own camera host
// (orvbench-host, a process of its own serving 640 x 480 JPEG pictures
// encoded once, so that the client and not the host is saturated).
//
// Five rounds, interleaved, each of:
// - the whole window: orvrc offscreen and unattended, 64 cameras, refresh
//   1 ms; its process's CPU time per frame the host served
//   (client-64-cpu-per-frame) and those frames per second (client-64-fps),
//   with how busy the client and the host were meanwhile
//   (client-64-client-cpu, client-64-host-cpu: 100 % is one core);
// - the camera manager alone (poll-16, poll-64): frames per second and its
//   thread's CPU time per frame, each frame's picture asked for as a
//   thumbnail cell of the default size asks for it;
// - the limits: the same work done the plainest way, a loop on one thread of
//   blocking loopback exchanges with the same host and libjpeg's own decodes
//   of the pictures received at the scales the client used, as many a frame
//   as it decoded (the client counts its decodes by scale and the system
//   calls of its socket layer, and writes them at its end: ORVRC_COUNTS).
// Medians are printed: each CPU line with its limit, its ratio to it (lower
// is better, 1 is the limit) and the system calls of the socket layer a
// frame. Then bare-frame-cpu, an exchange and a full-size decode. First, the
// manager with 64 and then with 256 cameras polls for a while and the
// process's resident memory is printed each time (poll-64-rss,
// poll-256-rss), its cameras' pictures still held.
//
//   bench_poll [seconds per run (3)] [rounds (5)]
#include "platform/jpeg/jpeg_codec.h"
#include "platform/jpeg/jpeg_decode_count.h"
#include "platform/message_pump.h"
#include "platform/sockets/winsock.h"
#include "remote/cameras/webcam_manager.h"
#include "remote/protocol/request_codes.h"
#include "remote/protocol/request_record.h"

#include "bench/bare_work.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// CPU time (user + system, every thread) of a process, in ms.
double ProcessCpuMs(qint64 pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')'); // the name may hold blanks
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            utime = std::stod(field);
        if (i == 15) {
            stime = std::stod(field);
            break;
        }
    }
    return (utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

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

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The programs the benchmark runs lie beside it (a copy of the folder
// measures an older build side by side).
QString Beside(const char* program)
{
    return QCoreApplication::applicationDirPath() + "/" + program;
}

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "bench_poll: %s\n", why.c_str());
    std::exit(1);
}

// orvbench-host as a child process.
class HostProcess {
public:
    explicit HostProcess(int cameras)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(Beside("orvbench-host"), {"--cameras", QString::number(cameras)});
        const QByteArray line = ReadLine();
        const int colon = line.lastIndexOf(':');
        port_ = colon > 0 ? uint16_t(line.mid(colon + 1).trimmed().toInt()) : 0;
        if (!line.startsWith("orvbench-host listening on") || port_ == 0)
            Fail("the host did not start: " + line.toStdString());
    }
    ~HostProcess()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    uint16_t port() const { return port_; }
    qint64 pid() const { return process_.processId(); }
    // Picture replies acknowledged by the client so far.
    long Served()
    {
        process_.write("count\n");
        const QByteArray line = ReadLine();
        if (!line.startsWith("served "))
            Fail("the host did not answer its count: " + line.toStdString());
        return line.mid(7).trimmed().toLong();
    }

private:
    QByteArray ReadLine()
    {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(10000))
                Fail("no answer from the host");
        return process_.readLine();
    }
    QProcess process_;
    uint16_t port_ = 0;
};

constexpr orv::JpegScale kScales[4] = {orv::JpegScale::Full, orv::JpegScale::Half, orv::JpegScale::Quarter,
                                       orv::JpegScale::Eighth};

// What a frame cost the client besides its exchange: the pictures decoded
// at each scale (in the order of kScales), and the socket layer's calls.
struct FrameWork {
    double decodes[4] = {};
    double syscalls = 0;
};

// The counts of this process now, as the client writes its own.
struct Counts {
    double syscalls = 0;
    double decodes[4] = {};
    static Counts Now()
    {
        Counts c;
        c.syscalls = double(orv::ws::SystemCallCount());
        for (int k = 0; k < 4; ++k)
            c.decodes[k] = double(orv::JpegDecodeCount(kScales[k]));
        return c;
    }
    FrameWork PerFrame(const Counts& since, long frames) const
    {
        FrameWork w;
        if (frames <= 0)
            return w;
        w.syscalls = (syscalls - since.syscalls) / double(frames);
        for (int k = 0; k < 4; ++k)
            w.decodes[k] = (decodes[k] - since.decodes[k]) / double(frames);
        return w;
    }
};

// The counts the client wrote at its end (ORVRC_COUNTS).
Counts ReadClientCounts(const QString& file)
{
    std::ifstream in(file.toStdString());
    if (!in)
        Fail("the client wrote no counts");
    Counts c;
    std::string name;
    double value = 0;
    while (in >> name >> value) {
        if (name == "syscalls")
            c.syscalls = value;
        for (int k = 0; k < 4; ++k)
            if (name == "decodes-" + std::to_string(int(kScales[k])))
                c.decodes[k] = value;
    }
    return c;
}

struct PollResult {
    double fps = 0;
    double cpuPerFrameMs = 0;
    FrameWork work;
    double rssMb = 0; // resident memory at the end of the run
};

// The camera manager alone, polling every camera at 1 ms.
PollResult PollFor(int cameras, double seconds, const std::string& dataFolder)
{
    HostProcess host(cameras);
    orv::ConfigRecord config;
    config.SetHostAddress("127.0.0.1");
    config.SetHostPort(host.port());
    config.SetUserName("admin");
    config.SetPassword("secret");
    config.SetRefreshInterval(1);

    PollResult result;
    long frames = 0;
    orv::ManagerPtr manager;
    manager = orv::tremotewebcammanager::Create(
        dataFolder, config, orv::Extra1Record{},
        [&](const orv::ReplyHeader& h, const std::vector<uint8_t>&) {
            if (h.NoNewPicture() == 0) {
                ++frames;
                // What a thumbnail cell of the default size (160 x 120, its
                // picture 148 x 92) on screen asks for each new picture.
                (void)manager->GetThumbnail(h.CameraNumber(), QSize(148, 92));
            }
        });
    if (manager->Login() != orv::StatusSuccess || manager->FetchCameraDefs() != orv::StatusSuccess)
        Fail("cannot connect to the host");
    manager->LoadCameraList();

    QElapsedTimer clock;
    clock.start();
    const Counts counts0 = Counts::Now();
    const double cpu0 = ThreadCpuMs();
    manager->ActivateAll();
    // The client's own wait step: it sleeps while nothing is ready, so the
    // thread's CPU time is the work the frames cost, not a busy wait.
    while (clock.elapsed() < seconds * 1000)
        orv::PumpStep(50);
    manager->DeactivateAll();
    const double cpu = ThreadCpuMs() - cpu0;
    result.work = Counts::Now().PerFrame(counts0, frames);
    const double elapsed = clock.elapsed() / 1000.0;
    result.fps = frames / elapsed;
    result.cpuPerFrameMs = frames ? cpu / frames : 0;
    result.rssMb = ResidentMb();
    manager.reset();
    return result;
}

struct WindowResult {
    double fps = 0;
    double cpuPerFrameMs = 0;
    double clientCpu = 0, hostCpu = 0; // % of one core
    FrameWork work; // over the whole run
};

// The whole window: orvrc offscreen and unattended, connected at start to
// the host's 64 cameras at refresh 1 ms, measured over `seconds` once its
// cameras poll.
WindowResult WindowFor(double seconds, const QString& root)
{
    HostProcess host(64);
    QTemporaryDir home(root + "/window-XXXXXX");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVRC_HOME", home.path() + "/home");
    env.insert("ORVRC_REGISTRY_DIR", home.path() + "/registry");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ORVRC_QUIT_AFTER_MS", QString::number(int(seconds * 1000) + 60000));
    const QString countsFile = home.path() + "/counts.txt";
    env.insert("ORVRC_COUNTS", countsFile);
    QDir().mkpath(home.path() + "/home");
    QDir().mkpath(home.path() + "/registry");

    QProcess settings;
    settings.setProcessEnvironment(env);
    settings.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    settings.start(Beside("orvrc-settings"),
                   {"set", "noversioncheck=1", "panel=340", "width=1000", "height=640", "hostname=Bench",
                    "host=127.0.0.1", "port=" + QString::number(host.port()), "user=admin", "password=secret",
                    "refresh=1", "autoconnect=1"});
    if (!settings.waitForFinished(30000) || settings.exitCode() != 0)
        Fail("orvrc-settings failed");

    QProcess client;
    client.setProcessEnvironment(env);
    client.setStandardOutputFile(QProcess::nullDevice());
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(Beside("orvrc"), {});
    if (!client.waitForStarted(10000))
        Fail("orvrc did not start");

    // Polling has started when every camera has had a few pictures; one
    // more second lets the window settle.
    QElapsedTimer wait;
    wait.start();
    while (host.Served() < 64 * 4) {
        if (wait.elapsed() > 60000 || client.state() != QProcess::Running)
            Fail("the window did not poll its cameras");
        QThread::msleep(50);
    }
    QThread::msleep(1000);

    QElapsedTimer clock;
    const double cpu0 = ProcessCpuMs(client.processId()), host0 = ProcessCpuMs(host.pid());
    const long served0 = host.Served();
    clock.start();
    QThread::msleep(static_cast<unsigned long>(seconds * 1000));
    const long frames = host.Served() - served0;
    const double elapsedMs = double(clock.elapsed());
    const double cpu = ProcessCpuMs(client.processId()) - cpu0, hostCpu = ProcessCpuMs(host.pid()) - host0;
    client.terminate();
    if (!client.waitForFinished(20000)) {
        client.kill();
        client.waitForFinished(5000);
    }

    WindowResult r;
    // Its counts cover its whole run, as do the frames the host served it.
    r.work = ReadClientCounts(countsFile).PerFrame(Counts{}, host.Served());
    r.fps = frames * 1000.0 / elapsedMs;
    r.cpuPerFrameMs = frames ? cpu / frames : 0;
    r.clientCpu = cpu * 100 / elapsedMs;
    r.hostCpu = hostCpu * 100 / elapsedMs;
    return r;
}

// The picture requests of the host's cameras, as the client sends them.
std::vector<orv::RequestRecord> PictureRequests(int cameras)
{
    std::vector<orv::RequestRecord> requests;
    for (int camera = 1; camera <= cameras; ++camera) {
        orv::RequestArguments args;
        args.camera = camera;
        requests.push_back(orv::RequestRecord::Build(orv::RequestPicture, "admin", "secret", "", args));
    }
    return requests;
}

// The plainest way to do a frame's work, in a loop on this thread: a
// blocking loopback exchange with the same host (a picture request of each
// camera in turn), and libjpeg's own decode of the picture received at each
// scale, as many a frame as `work` says (spread evenly over the frames). The
// thread's CPU time a frame, in ms.
double BareCpuPerFrameMs(const FrameWork& work)
{
    HostProcess host(64);
    const std::vector<orv::RequestRecord> requests = PictureRequests(64);
    std::vector<uint8_t> pixels, picture;
    double owed[4] = {};
    const int rounds = 1000;
    const double cpu0 = ThreadCpuMs();
    for (int i = 0; i < rounds; ++i) {
        const auto& request = requests[size_t(i) % requests.size()].bytes();
        if (!orvbench::ExchangeWithHost(host.port(), request.data(), request.size(), picture))
            Fail("the host did not answer a plain exchange");
        for (int k = 0; k < 4; ++k) {
            for (owed[k] += work.decodes[k]; owed[k] >= 1; owed[k] -= 1)
                orvbench::DecodeBareScaled(picture, unsigned(kScales[k]), pixels);
        }
    }
    return (ThreadCpuMs() - cpu0) / rounds;
}

// An exchange with the host and libjpeg's full-size 24-bit decode.
double ExchangeAndFullDecodeMs()
{
    HostProcess host(64);
    const std::vector<orv::RequestRecord> requests = PictureRequests(64);
    std::vector<uint8_t> pixels, picture;
    const int rounds = 400;
    const double cpu0 = ThreadCpuMs();
    for (int i = 0; i < rounds; ++i) {
        const auto& request = requests[size_t(i) % requests.size()].bytes();
        if (!orvbench::ExchangeWithHost(host.port(), request.data(), request.size(), picture))
            Fail("the host did not answer a plain exchange");
        orvbench::DecodeBare(picture, pixels);
    }
    return (ThreadCpuMs() - cpu0) / rounds;
}

// A CPU line: ours, the limit, ours / limit, and the system calls a frame.
void PrintCpuLine(const char* name, const std::vector<double>& ours, const std::vector<double>& limit,
                  const std::vector<double>& syscalls)
{
    const double ms = Median(ours), limitMs = Median(limit);
    std::printf("%s %.3f ms limit=%.3f ratio=%.2f syscalls=%.1f\n", name, ms, limitMs,
                limitMs > 0 ? ms / limitMs : 0.0, Median(syscalls));
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir home;
    setenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit().constData(), 0);
    setenv("ORVRC_HOME", home.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    int run = 0;
    auto dataFolder = [&] { return (home.path() + "/data" + QString::number(++run)).toStdString(); };

    // First, while the process holds nothing else.
    const PollResult sixtyFour = PollFor(64, seconds, dataFolder());
    std::printf("poll-64-rss %.0f MB\n", sixtyFour.rssMb);
    std::fflush(stdout);
    const PollResult many = PollFor(256, seconds, dataFolder());
    std::printf("poll-256-rss %.0f MB\n", many.rssMb);
    std::fflush(stdout);

    std::vector<double> windowCpu, windowFps, clientCpu, hostCpu, windowLimit, windowCalls, bare;
    std::vector<double> pollFps[2], pollCpu[2], pollLimit[2], pollCalls[2];
    const int pollCameras[2] = {16, 64};
    for (int r = 0; r < rounds; ++r) {
        const WindowResult w = WindowFor(seconds, home.path());
        windowCpu.push_back(w.cpuPerFrameMs);
        windowFps.push_back(w.fps);
        clientCpu.push_back(w.clientCpu);
        hostCpu.push_back(w.hostCpu);
        windowCalls.push_back(w.work.syscalls);
        PollResult p[2];
        for (int k = 0; k < 2; ++k) {
            p[k] = PollFor(pollCameras[k], seconds, dataFolder());
            pollFps[k].push_back(p[k].fps);
            pollCpu[k].push_back(p[k].cpuPerFrameMs);
            pollCalls[k].push_back(p[k].work.syscalls);
        }
        windowLimit.push_back(BareCpuPerFrameMs(w.work));
        for (int k = 0; k < 2; ++k)
            pollLimit[k].push_back(BareCpuPerFrameMs(p[k].work));
        bare.push_back(ExchangeAndFullDecodeMs());
    }
    PrintCpuLine("client-64-cpu-per-frame", windowCpu, windowLimit, windowCalls);
    std::printf("client-64-fps %.0f frames/s\n", Median(windowFps));
    std::printf("client-64-client-cpu %.0f %%\n", Median(clientCpu));
    std::printf("client-64-host-cpu %.0f %%\n", Median(hostCpu));
    for (int k = 0; k < 2; ++k) {
        std::printf("poll-%d-fps %.1f frames/s\n", pollCameras[k], Median(pollFps[k]));
        PrintCpuLine(("poll-" + std::to_string(pollCameras[k]) + "-cpu-per-frame").c_str(), pollCpu[k],
                     pollLimit[k], pollCalls[k]);
    }
    std::printf("bare-frame-cpu %.3f ms\n", Median(bare));
    std::fflush(stdout);
    return 0;
}
