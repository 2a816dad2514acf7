// orvbench-host: a camera host for the benchmarks that is never the
// bottleneck, so that what they measure is the client.
//
//   orvbench-host [--cameras N] [--threads T]
//
// The pictures (the benchmark scenes, 640 x 480 at quality 80) are encoded
// once at start; a picture request is answered from them with a header built
// on the stack, without an encode or a lock shared between connections (a
// camera's frame counter is an atomic of its own). Every other request
// (login, the camera list) goes to the simulated host's state. T threads
// (default N + 16) each accept and serve one connection at a time, as the
// simulated host does: the request, the reply, the client's "OK", then the
// host closes its sending side and waits for the client's close.
//
// Prints "orvbench-host listening on 127.0.0.1:P". On stdin, a line "count"
// answers "served <n>": the picture replies the client has acknowledged
// with its "OK" so far. It ends at the end of its input.
#include "bench/scenes.h"
#include "fakes/camera_host_state.h"
#include "platform/jpeg/jpeg_codec.h"

#include <QGuiApplication>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/uio.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int32_t kPictureRequest = 700;
constexpr int kScenes = 8;

struct Served {
    std::atomic<long> pictures{0};
};

class FastHost {
public:
    FastHost(int cameras, std::vector<std::string> jpegs)
        : cameras_(cameras), jpegs_(std::move(jpegs)), sequences_(size_t(cameras) + 1)
    {
        std::vector<orvfake::FakeCamera> list;
        for (int i = 1; i <= cameras; ++i)
            list.push_back(orvfake::NamedCamera("Camera " + std::to_string(i)));
        state_.setCameras(list);
        session_ = state_.sessionValue();
    }

    // One connection: the request within 5 s, the reply, the "OK" within 2 s,
    // then the host's close and the client's.
    void Serve(int c)
    {
        timeval timeout{5, 0};
        setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        char request[orvfake::kRequestSize];
        if (!ReceiveAll(c, request, sizeof request))
            return;
        const orvfake::HostRequest r = orvfake::ParseRequest(std::string_view(request, sizeof request));
        bool picture = false;
        if (r.code == kPictureRequest && r.camera >= 1 && r.camera <= cameras_ && r.user == "admin"
            && r.password == "secret") {
            picture = true;
            const int sequence = ++sequences_[size_t(r.camera)];
            const std::string& jpeg = jpegs_[size_t(r.camera + sequence) % jpegs_.size()];
            orvfake::ReplyHeader h;
            h.camera = r.camera;
            h.running = 1;
            h.control = 1;
            h.echo1 = sequence;
            h.echo2 = session_;
            h.payloadLength = int32_t(jpeg.size());
            const std::string header = orvfake::BuildReplyHeader(h);
            iovec parts[2] = {{const_cast<char*>(header.data()), header.size()},
                              {const_cast<char*>(jpeg.data()), jpeg.size()}};
            if (!SendAll(c, parts))
                return;
        } else {
            const orvfake::HostReply reply = state_.answer(r);
            const std::string header = orvfake::BuildReplyHeader(reply.header);
            iovec parts[2] = {{const_cast<char*>(header.data()), header.size()},
                              {const_cast<char*>(reply.payload.data()), reply.payload.size()}};
            if (!SendAll(c, parts))
                return;
        }
        timeout = {2, 0};
        setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        char ok[2];
        if (!ReceiveAll(c, ok, sizeof ok))
            return;
        if (picture)
            served_.pictures.fetch_add(1, std::memory_order_relaxed);
        shutdown(c, SHUT_WR);
        char drain[64];
        while (recv(c, drain, sizeof drain, 0) > 0) {
        }
    }

    long ServedPictures() const { return served_.pictures.load(); }

private:
    static bool ReceiveAll(int c, char* into, size_t size)
    {
        size_t got = 0;
        while (got < size) {
            const ssize_t n = recv(c, into + got, size - got, 0);
            if (n <= 0)
                return false;
            got += size_t(n);
        }
        return true;
    }

    static bool SendAll(int c, iovec (&parts)[2])
    {
        msghdr m{};
        m.msg_iov = parts;
        m.msg_iovlen = 2;
        size_t left = parts[0].iov_len + parts[1].iov_len;
        while (left > 0) {
            const ssize_t n = sendmsg(c, &m, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            left -= size_t(n);
            size_t done = size_t(n);
            while (m.msg_iovlen > 0 && done >= m.msg_iov[0].iov_len) {
                done -= m.msg_iov[0].iov_len;
                ++m.msg_iov;
                --m.msg_iovlen;
            }
            if (m.msg_iovlen > 0) {
                m.msg_iov[0].iov_base = static_cast<char*>(m.msg_iov[0].iov_base) + done;
                m.msg_iov[0].iov_len -= done;
            }
        }
        return true;
    }

    int cameras_;
    std::vector<std::string> jpegs_;
    std::vector<std::atomic<int>> sequences_;
    orvfake::CameraHostState state_; // login and the camera list (locks, but only there)
    int32_t session_ = 0;
    Served served_;
};

int ParseCount(const char* text, int low, int high)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end || v < low || v > high) {
        std::fprintf(stderr, "usage: orvbench-host [--cameras N] [--threads T]\n");
        std::exit(2);
    }
    return int(v);
}

} // namespace

int main(int argc, char** argv)
{
    int cameras = 64, threads = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--cameras") == 0)
            cameras = ParseCount(argv[i + 1], 1, 4096);
        else if (std::strcmp(argv[i], "--threads") == 0)
            threads = ParseCount(argv[i + 1], 1, 8192);
        else
            ParseCount("", 0, 0);
    }
    if (threads == 0)
        threads = cameras + 16;

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    std::vector<std::string> jpegs;
    const orvfake::PictureSource scenes = orvbench::Scenes();
    for (int i = 0; i < kScenes; ++i) {
        orvfake::FrameInfo f;
        f.camera = 0;
        f.sequence = i;
        std::string jpeg;
        if (!orv::EncodeJpeg(scenes(f), 80, jpeg)) {
            std::fprintf(stderr, "orvbench-host: cannot encode the pictures\n");
            return 1;
        }
        jpegs.push_back(std::move(jpeg));
    }
    auto host = std::make_unique<FastHost>(cameras, std::move(jpegs));

    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener, 4096) != 0) {
        std::perror("orvbench-host");
        return 1;
    }
    socklen_t len = sizeof a;
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    std::printf("orvbench-host listening on 127.0.0.1:%d\n", ntohs(a.sin_port));
    std::fflush(stdout);

    for (int t = 0; t < threads; ++t)
        std::thread([listener, &host] {
            for (;;) {
                const int c = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (c < 0) {
                    usleep(1000); // out of descriptors, say: try again shortly
                    continue;
                }
                host->Serve(c);
                close(c);
            }
        }).detach();

    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "count") {
            std::printf("served %ld\n", host->ServedPictures());
            std::fflush(stdout);
        }
    }
    // The serving threads end with the process.
    std::_Exit(0);
}
