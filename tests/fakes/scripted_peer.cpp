/*
 * Gives the socket tests a blocking peer and client helpers. PeerConnection owns one accepted
 * descriptor and closes it when destroyed. ScriptedPeer's thread accepts connections one at a time
 * from its LoopbackListener and runs the script on each. The destructor stops accepting before
 * joining, so a thread still blocked in accept can end; join then closes the listener.
 */
#include "fakes/scripted_peer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace orvtest {

PeerConnection::~PeerConnection()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// Loops because recv may return fewer bytes than asked. Each call asks only for what is still
// missing, so nothing past n is taken. A close, error or receive time-out returns the partial
// result: n = 10 and a close after 6 gives 6 bytes.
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
    // A time-out, a poll error and a closed connection all give "". There is one recv only, so a
    // reply split over segments may come partly.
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
        // MSG_NOSIGNAL turns a send to a closed client into an error return instead of SIGPIPE.
        // Bytes sent before a failure stay sent.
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
    // Lingering with a zero time makes close drop unsent data and send a reset instead of an
    // orderly close.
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
        // Data that arrives first is read and dropped. Each piece starts the full waitMs again, so
        // the total wait can exceed it.
        const ssize_t r = ::recv(fd_, buf, sizeof buf, 0);
        if (r <= 0)
            return true;
    }
}

ScriptedPeer::ScriptedPeer(Script script, int connections, int receiveBuffer)
    : listener_(64, receiveBuffer)
{
    // The thread uses this, so listener_ and accepted_ must outlive it; the destructor joins
    // before they go.
    thread_ = std::thread([this, script = std::move(script), connections] {
        for (int i = 0; i < connections; ++i) {
            const int fd = listener_.accept();
            // A failed accept, as after stopAccepting, ends the thread early, so accepted() can
            // stay below connections.
            if (fd < 0)
                return;
            ++accepted_;
            // A client that never answers must not hang the test.
            timeval tv{10, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
            // The descriptor is closed when conn leaves this iteration, after the script returns.
            PeerConnection conn(fd);
            script(conn);
        }
    });
}

ScriptedPeer::~ScriptedPeer()
{
    listener_.stopAccepting(); // wakes an accept that will never succeed
    join();
}

void ScriptedPeer::join()
{
    if (thread_.joinable())
        thread_.join();
    listener_.close();
}

uint16_t closedPort()
{
    return LoopbackListener().port(); // closed again at once
}

int connectLoopback(uint16_t port, int waitMs, int receiveBuffer)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (receiveBuffer > 0) // before the connect: it sets the window offered
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    // Splits waitMs into seconds and microseconds: 1500 gives {1, 500000}.
    timeval tv{waitMs / 1000, (waitMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int bytesWaiting(int fd)
{
    int avail = -1;
    return ::ioctl(fd, FIONREAD, &avail) == 0 ? avail : -1;
}

bool peerClosed(int fd)
{
    char c;
    const ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT);
    // EAGAIN means nothing has come yet, so the socket is still open. A zero return is an orderly
    // close, and any other error, such as a reset, also counts as closed.
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

} // namespace orvtest
