// Receive throughput of TnetTcpPort from a loopback peer streaming 200 MB,
// against a plain blocking recv loop over the same kind of peer in the same
// run. Prints: socket-recv-throughput <MB/s> MB/s ratio=<ours / plain>
#include "net/tcp_port.h"
#include "platform/message_pump.h"

#include <QCoreApplication>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Both receivers must count exactly this many bytes, or their run is reported as short.
const size_t kTotal = 200u * 1024 * 1024;
// Asked for by both receivers, the plain one through SO_RCVBUF and the port through
// SetInBufferSize, so that neither gets a larger buffer than the other.
const int kSocketBuffer = 4 * 1024 * 1024;

// A peer that accepts one connection and streams kTotal bytes.
class StreamingPeer {
public:
    StreamingPeer()
    {
        // Bound to port 0 on loopback, so the kernel picks a free port, which getsockname then
        // reads back.
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        ::listen(listener_, 1);
        socklen_t len = sizeof sa;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&sa), &len);
        port_ = ntohs(sa.sin_port);
        // Sends 1 MiB blocks, the last one trimmed to what remains of kTotal. Closing afterwards
        // is what ends the receiver's loop. MSG_NOSIGNAL turns a receiver that has gone away into
        // a failed send instead of SIGPIPE.
        thread_ = std::thread([this] {
            const int fd = ::accept(listener_, nullptr, nullptr);
            std::string block(1024 * 1024, 'b');
            for (size_t sent = 0; sent < kTotal;) {
                const ssize_t n = ::send(fd, block.data(), std::min(block.size(), kTotal - sent), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += static_cast<size_t>(n);
            }
            ::close(fd);
        });
    }
    // Joining waits for the sender, which blocks in accept until one client has connected.
    ~StreamingPeer()
    {
        thread_.join();
        ::close(listener_);
    }
    uint16_t port() const { return port_; }

private:
    int listener_;
    uint16_t port_;
    std::thread thread_;
};

double seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The clock starts before the socket is made, as it does in portRecv, so connecting counts on both
// sides. Returns seconds, or -1 when fewer than kTotal bytes arrived.
double plainRecv()
{
    StreamingPeer peer;
    const auto t0 = std::chrono::steady_clock::now();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int size = kSocketBuffer;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(peer.port());
    ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    std::vector<char> buf(65535);
    size_t got = 0;
    for (;;) {
        // A return of 0 is the peer's close after its last block.
        const ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    const double s = seconds(t0);
    return got == kTotal ? s : -1;
}

// Runs the message pump until the port reports a disconnect or a failed connect, counting the
// bytes each DataIn hands over.
double portRecv()
{
    StreamingPeer peer;
    const auto t0 = std::chrono::steady_clock::now();
    orv::TnetTcpPort port;
    size_t got = 0;
    bool done = false;
    port.OnDataIn = [&](orv::TnetTcpPort*, const std::string& text, bool) { got += text.size(); };
    port.OnDisconnected = [&](orv::TnetTcpPort*, int, const std::string&) { done = true; };
    // A zero code is a successful connect and keeps the wait going.
    port.OnConnected = [&](orv::TnetTcpPort*, int code, const std::string&) { done = code != 0; };
    port.SetInBufferSize(kSocketBuffer);
    port.SetMaxLineLength(65535);
    port.SetRemoteHost("127.0.0.1");
    port.SetRemotePort(peer.port());
    port.SetConnected(true);
    while (!done)
        orv::PumpStep(100);
    const double s = seconds(t0);
    return got == kTotal ? s : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Takes the fastest of three interleaved pairs. For example, plain 0.100 s and ours 0.125 s
    // print 1600 MB/s, ratio=0.80.
    double plain = 1e9, ours = 1e9;
    for (int i = 0; i < 3; ++i) {
        const double p = plainRecv();
        const double o = portRecv();
        if (p < 0 || o < 0) {
            std::fprintf(stderr, "socket-recv: a transfer came up short\n");
            return 1;
        }
        plain = std::min(plain, p);
        ours = std::min(ours, o);
    }
    const double mb = static_cast<double>(kTotal) / (1024.0 * 1024.0);
    std::printf("socket-recv-throughput %.0f MB/s ratio=%.2f\n", mb / ours, plain / ours);
    return 0;
}
