// The TCP server engine against plain blocking servers over the same
// clients in the same run:
//   tcpserver-connections: 4 client threads, each 5,000 rounds of connect,
//     64 bytes out, the 64 bytes echoed back, close; the engine echoing the
//     message from DataIn and then closing the connection against a
//     single-thread blocking server doing the same (accept, recv, send,
//     close), so that the clients see the same exchange from both; both
//     timed by the clients, from their start to the last one's end.
//   tcpserver-throughput: one client streams 256 MB to a connection whose
//     DataIn only counts (InBufferSize 262,144, MaxLineLength 65535),
//     against a blocking recv loop with a 64 KiB buffer on an accepted
//     socket with the same buffer size.
// Prints: name value unit ratio=<engine / plain>, the best of five runs
// each; every run's pair goes to stderr.
#include "net/tcp_daemon_engine.h"
#include "platform/message_pump.h"

#include <QCoreApplication>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using E = orv::netTcpDaemonEngine;
using Clock = std::chrono::steady_clock;

const int kClientThreads = 4;
const int kRounds = 5000;
const size_t kMessage = 64;
const size_t kStream = 256u * 1024 * 1024;
const int kBuffer = 262144;

double seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

sockaddr_in loopback(uint16_t port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(port);
    return sa;
}

int connectTo(uint16_t port)
{
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa = loopback(port);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0)
            return fd;
        const int err = errno;
        ::close(fd);
        if (err != EADDRNOTAVAIL && err != EAGAIN)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10)); // local ports still in TIME_WAIT
    }
    return -1;
}

// The clients of the connection benchmark: the seconds from their start to
// the last one's end (both servers are timed this way, by the clients), or
// -1 when an echo did not come back.
double runClients(uint16_t port, std::atomic<int>& finished)
{
    std::atomic<bool> ok{true};
    std::vector<std::thread> threads;
    const auto t0 = Clock::now();
    for (int t = 0; t < kClientThreads; ++t) {
        threads.emplace_back([&, t] {
            char out[kMessage], in[kMessage];
            for (int r = 0; r < kRounds && ok; ++r) {
                for (size_t i = 0; i < kMessage; ++i)
                    out[i] = static_cast<char>(t * 7 + r + i);
                const int fd = connectTo(port);
                if (fd < 0 || ::send(fd, out, kMessage, MSG_NOSIGNAL) != static_cast<ssize_t>(kMessage)) {
                    ok = false;
                } else {
                    size_t got = 0;
                    while (got < kMessage) {
                        const ssize_t n = ::recv(fd, in + got, kMessage - got, 0);
                        if (n <= 0)
                            break;
                        got += static_cast<size_t>(n);
                    }
                    ok = ok && got == kMessage && std::equal(in, in + kMessage, out);
                }
                if (fd >= 0)
                    ::close(fd);
            }
            ++finished;
        });
    }
    for (auto& t : threads)
        t.join();
    const double s = seconds(t0);
    return ok ? s : -1;
}

int plainListener(uint16_t& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa = loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    ::listen(fd, 5);
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    port = ntohs(sa.sin_port);
    return fd;
}

// Connections per second of a single-thread blocking echo server.
double plainConnections()
{
    uint16_t port = 0;
    const int listener = plainListener(port);
    std::atomic<bool> stop{false};
    std::thread server([&] {
        char buf[kMessage];
        while (!stop) {
            const int c = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                continue;
            size_t got = 0;
            while (got < kMessage) {
                const ssize_t n = ::recv(c, buf + got, kMessage - got, 0);
                if (n <= 0)
                    break;
                got += static_cast<size_t>(n);
            }
            ::send(c, buf, got, MSG_NOSIGNAL);
            ::close(c);
        }
    });
    std::atomic<int> finished{0};
    const double s = runClients(port, finished);
    stop = true;
    ::close(connectTo(port)); // wakes the accept
    server.join();
    ::close(listener);
    return s > 0 ? kClientThreads * kRounds / s : -1;
}

// Connections per second of the engine doing the plain loop's work: the
// message echoed from DataIn once it is whole, then the connection closed.
double engineConnections()
{
    std::vector<std::string> received(orv::netDaemonSocket::kMaxConnections + 1);
    orv::PropValue reply = std::string();
    std::unique_ptr<E> engine;
    engine = E::Create(nullptr, [&](void*, int id, const std::vector<orv::EventArg>& args) {
        if (id == E::kOnConnected) {
            received.at(static_cast<size_t>(args.at(0).value)).clear();
        } else if (id == E::kOnDataIn) {
            const auto c = static_cast<int>(args.at(0).value);
            std::string& bytes = received.at(static_cast<size_t>(c));
            bytes.append(args.at(1).bytes);
            if (bytes.size() >= kMessage) {
                std::get<std::string>(reply).assign(bytes);
                engine->SetProp(E::kDataToSend, c, reply);
                engine->SetProp(E::kConnected, c, int64_t{0});
            }
        }
        return 0;
    });
    engine->SetProp(E::kLocalHost, 0, std::string("127.0.0.1"));
    if (engine->SetProp(E::kListening, 0, int64_t{1}) != 0)
        return -1;
    const auto port = static_cast<uint16_t>(orv::PropInt(engine->GetProp(E::kLocalPort, 0)));
    std::atomic<int> finished{0};
    double s = -1;
    std::thread clients([&] { s = runClients(port, finished); });
    while (finished < kClientThreads)
        orv::PumpStep(10);
    clients.join();
    return s > 0 ? kClientThreads * kRounds / s : -1;
}

// Streams kStream bytes to port and closes.
std::thread streamTo(uint16_t port)
{
    return std::thread([port] {
        const int fd = connectTo(port);
        std::string block(1024 * 1024, 's');
        for (size_t sent = 0; fd >= 0 && sent < kStream;) {
            const ssize_t n = ::send(fd, block.data(), std::min(block.size(), kStream - sent), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += static_cast<size_t>(n);
        }
        if (fd >= 0)
            ::close(fd);
    });
}

double plainThroughput()
{
    uint16_t port = 0;
    const int listener = plainListener(port);
    const auto t0 = Clock::now();
    std::thread client = streamTo(port);
    const int c = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ::setsockopt(c, SOL_SOCKET, SO_RCVBUF, &kBuffer, sizeof kBuffer);
    std::vector<char> buf(64 * 1024);
    size_t got = 0;
    for (;;) {
        const ssize_t n = ::recv(c, buf.data(), buf.size(), 0);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    const double s = seconds(t0);
    client.join();
    ::close(c);
    ::close(listener);
    return got == kStream ? kStream / (1024.0 * 1024.0) / s : -1;
}

double engineThroughput()
{
    size_t got = 0;
    bool closed = false;
    auto engine = E::Create(nullptr, [&](void*, int id, const std::vector<orv::EventArg>& args) {
        if (id == E::kOnDataIn)
            got += args.at(1).bytes.size();
        else if (id == E::kOnDisconnected)
            closed = true;
        return 0;
    });
    engine->SetProp(E::kInBufferSize, 0, int64_t{kBuffer});
    engine->SetProp(E::kMaxLineLength, 0, int64_t{65535});
    engine->SetProp(E::kLocalHost, 0, std::string("127.0.0.1"));
    if (engine->SetProp(E::kListening, 0, int64_t{1}) != 0)
        return -1;
    const auto port = static_cast<uint16_t>(orv::PropInt(engine->GetProp(E::kLocalPort, 0)));
    const auto t0 = Clock::now();
    std::thread client = streamTo(port);
    while (!closed)
        orv::PumpStep(10);
    const double s = seconds(t0);
    client.join();
    return got == kStream ? kStream / (1024.0 * 1024.0) / s : -1;
}

// The best of five runs of each, the two taking turns so that a change in
// the machine's load weighs on both alike. Negative when a run failed.
template <typename F, typename G>
std::pair<double, double> bestOfTurns(const char* name, F plain, G engine)
{
    double p = -1, e = -1;
    for (int i = 0; i < 5; ++i) {
        const double pv = plain();
        const double ev = engine();
        std::fprintf(stderr, "%s run %d: plain %.0f engine %.0f\n", name, i + 1, pv, ev);
        if (pv < 0 || ev < 0)
            return {-1, -1};
        p = std::max(p, pv);
        e = std::max(e, ev);
    }
    return {p, e};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto [plainConn, engineConn] = bestOfTurns("tcpserver-connections", plainConnections, engineConnections);
    const auto [plainMb, engineMb] = bestOfTurns("tcpserver-throughput", plainThroughput, engineThroughput);
    if (plainConn < 0 || engineConn < 0 || plainMb < 0 || engineMb < 0) {
        std::fprintf(stderr, "tcp-server: a run failed (%.0f %.0f %.0f %.0f)\n", plainConn, engineConn, plainMb, engineMb);
        return 1;
    }
    std::printf("tcpserver-connections %.0f conn/s ratio=%.2f\n", engineConn, engineConn / plainConn);
    std::printf("tcpserver-throughput %.0f MB/s ratio=%.2f\n", engineMb, engineMb / plainMb);
    return 0;
}
