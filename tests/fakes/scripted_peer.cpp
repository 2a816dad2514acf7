#include "fakes/scripted_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace orvtest {

namespace {
int listenOnLoopback(uint16_t& port, int receiveBuffer)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (receiveBuffer > 0) // inherited by accepted sockets; must precede listen
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    ::listen(fd, 64);
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    port = ntohs(sa.sin_port);
    return fd;
}
} // namespace

PeerConnection::~PeerConnection()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::string PeerConnection::readExactly(size_t n)
{
    std::string out;
    char buf[65536];
    while (out.size() < n) {
        const ssize_t r = ::recv(fd_, buf, std::min(sizeof buf, n - out.size()), 0);
        if (r <= 0)
            break;
        out.append(buf, static_cast<size_t>(r));
    }
    return out;
}

std::string PeerConnection::readToEnd()
{
    std::string out;
    char buf[65536];
    for (;;) {
        const ssize_t r = ::recv(fd_, buf, sizeof buf, 0);
        if (r <= 0)
            break;
        out.append(buf, static_cast<size_t>(r));
    }
    return out;
}

std::string PeerConnection::readSome(int waitMs)
{
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0)
        return {};
    char buf[65536];
    const ssize_t r = ::recv(fd_, buf, sizeof buf, 0);
    return r > 0 ? std::string(buf, static_cast<size_t>(r)) : std::string();
}

bool PeerConnection::write(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t r = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (r <= 0)
            return false;
        done += static_cast<size_t>(r);
    }
    return true;
}

void PeerConnection::setReceiveBuffer(int bytes) { ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes); }

void PeerConnection::closeGracefully()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void PeerConnection::reset()
{
    if (fd_ < 0)
        return;
    linger l{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(fd_);
    fd_ = -1;
}

bool PeerConnection::waitForClose(int waitMs)
{
    pollfd p{fd_, POLLIN, 0};
    for (;;) {
        if (::poll(&p, 1, waitMs) <= 0)
            return false;
        char buf[4096];
        const ssize_t r = ::recv(fd_, buf, sizeof buf, 0);
        if (r <= 0)
            return true;
    }
}

ScriptedPeer::ScriptedPeer(Script script, int connections, int receiveBuffer)
{
    listener_ = listenOnLoopback(port_, receiveBuffer);
    thread_ = std::thread([this, script = std::move(script), connections] {
        for (int i = 0; i < connections; ++i) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                return;
            ++accepted_;
            // A client that never answers must not hang the test.
            timeval tv{10, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
            PeerConnection conn(fd);
            script(conn);
        }
    });
}

ScriptedPeer::~ScriptedPeer()
{
    if (listener_ >= 0)
        ::shutdown(listener_, SHUT_RDWR); // wakes an accept that will never succeed
    join();
}

void ScriptedPeer::join()
{
    if (thread_.joinable())
        thread_.join();
    if (listener_ >= 0)
        ::close(listener_);
    listener_ = -1;
}

uint16_t closedPort()
{
    uint16_t port = 0;
    const int fd = listenOnLoopback(port, 0);
    ::close(fd);
    return port;
}

int bytesWaiting(int fd)
{
    int avail = -1;
    return ::ioctl(fd, FIONREAD, &avail) == 0 ? avail : -1;
}

} // namespace orvtest
