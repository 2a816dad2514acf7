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

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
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

// A few different 640 x 480 scenes; the host encodes one per poll.
orvfake::PictureSource Scenes()
{
    auto scenes = std::make_shared<std::vector<QImage>>();
    for (int i = 0; i < 8; ++i) {
        QImage image(640, 480, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 640, 480);
        g.setColorAt(0, orvfake::SolidColourFor(i, 0));
        g.setColorAt(1, orvfake::SolidColourFor(i, 5).darker(300));
        p.fillRect(image.rect(), g);
        p.setPen(Qt::white);
        for (int k = 0; k < 40; ++k)
            p.drawEllipse(QPoint((k * 53 + i * 31) % 640, (k * 37 + i * 17) % 480), 10 + k % 30, 8 + k % 20);
        p.end();
        scenes->push_back(image);
    }
    return [scenes](const orvfake::FrameInfo& f) { return (*scenes)[size_t(f.camera + f.sequence) % scenes->size()]; };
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
    host.setPictureSource(Scenes());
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

// libjpeg's own decode, as the codec does it: fast integer DCT, 24-bit out.
void DecodeBare(const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& pixels)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.dct_method = JDCT_IFAST;
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const size_t stride = size_t(cinfo.output_width) * 3;
    pixels.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

// A plain loopback exchange of the same bytes: connect, send the 152-byte
// request, receive the 240-byte header and the picture, send "OK", receive
// the close.
class BareServer {
public:
    explicit BareServer(const std::vector<std::vector<uint8_t>>& replies) : replies_(replies)
    {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 64);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~BareServer()
    {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    uint16_t port() const { return port_; }

private:
    void Serve()
    {
        for (size_t i = 0; !stop_; ++i) {
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0)
                return;
            char request[152];
            size_t got = 0;
            while (got < sizeof request) {
                const ssize_t n = recv(c, request + got, sizeof request - got, 0);
                if (n <= 0)
                    break;
                got += size_t(n);
            }
            const std::vector<uint8_t>& reply = replies_[i % replies_.size()];
            send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            char ok[2];
            recv(c, ok, 2, MSG_WAITALL);
            close(c);
        }
    }
    const std::vector<std::vector<uint8_t>>& replies_;
    int fd_;
    uint16_t port_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

void ExchangeBare(uint16_t port, size_t replySize, std::vector<uint8_t>& buffer)
{
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    const char request[152] = {};
    send(s, request, sizeof request, MSG_NOSIGNAL);
    buffer.resize(replySize);
    size_t got = 0;
    while (got < replySize) {
        const ssize_t n = recv(s, buffer.data() + got, replySize - got, 0);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    send(s, "OK", 2, MSG_NOSIGNAL);
    char end;
    while (recv(s, &end, 1, 0) > 0) {
    }
    close(s);
}

double BareCpuPerFrameMs(const std::vector<std::vector<uint8_t>>& samples)
{
    std::vector<std::vector<uint8_t>> replies;
    for (const auto& jpeg : samples) {
        std::vector<uint8_t> reply(240, 0);
        const auto n = static_cast<uint32_t>(jpeg.size());
        reply[232] = uint8_t(n);
        reply[233] = uint8_t(n >> 8);
        reply[234] = uint8_t(n >> 16);
        reply[235] = uint8_t(n >> 24);
        reply.insert(reply.end(), jpeg.begin(), jpeg.end());
        replies.push_back(std::move(reply));
    }
    BareServer server(replies);
    std::vector<uint8_t> pixels, buffer;
    const int rounds = 400;
    const double cpu0 = ThreadCpuMs();
    for (int i = 0; i < rounds; ++i) {
        const auto& reply = replies[size_t(i) % replies.size()];
        ExchangeBare(server.port(), reply.size(), buffer);
        DecodeBare(samples[size_t(i) % samples.size()], pixels);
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
