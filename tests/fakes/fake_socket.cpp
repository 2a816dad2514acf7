/*
 * Implements the simulated host's blocking socket steps on POSIX calls. StopSignal wraps a
 * nonblocking eventfd. raise() adds to its counter, and no code here ever reads the counter back,
 * so once raised it stays readable and every later poll on it returns at once. WaitReadable polls
 * the socket and the stop fd together, bounded by a deadline. ReadSome and ReadExactly wait
 * through it before each recv, so a read ends on data, stop, timeout, peer close or error.
 * SendAll, SleepUnlessStopped and the listener helpers do not go through WaitReadable.
 */
#include "fakes/fake_socket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvfake {

StopSignal::StopSignal() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (fd_ < 0)
        throw std::runtime_error(std::string("eventfd: ") + std::strerror(errno));
}

StopSignal::~StopSignal()
{
    ::close(fd_);
}

void StopSignal::raise()
{
    const uint64_t one = 1;
    // The result is ignored. With EFD_NONBLOCK a repeated raise only adds to the counter.
    [[maybe_unused]] ssize_t n = ::write(fd_, &one, sizeof one);
}

bool StopSignal::raised() const
{
    pollfd p{fd_, POLLIN, 0};
    // A zero timeout only asks whether the eventfd is readable; it does not consume the signal.
    return ::poll(&p, 1, 0) > 0;
}

IoResult WaitReadable(int fd, const StopSignal& stop, Clock::time_point deadline)
{
    for (;;) {
        int timeout = -1;
        if (deadline != Clock::time_point::max()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return IoResult::TimedOut;
            // The wait is rounded up by 1 ms so poll does not wake just before the deadline and
            // loop. It is capped at 60 s, after which the loop checks the deadline again. With 2.5
            // ms left, count is 2 and poll waits 3 ms.
            timeout = int(std::min<long long>(left + 1, 60'000));
        }
        pollfd p[2] = {{fd, POLLIN, 0}, {stop.fd(), POLLIN, 0}};
        const int n = ::poll(p, 2, timeout);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return IoResult::Failed;
        // Stop is checked before the socket, so a raised stop wins even when data is waiting.
        if (p[1].revents)
            return IoResult::Stopped;
        if (p[0].revents)
            return IoResult::Done;
    }
}

IoResult ReadSome(int fd, const StopSignal& stop, Clock::time_point deadline, std::string& into)
{
    const IoResult ready = WaitReadable(fd, stop, deadline);
    if (ready != IoResult::Done)
        return ready;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return IoResult::Failed;
        if (n == 0)
            return IoResult::PeerClosed;
        into.append(buffer, size_t(n));
        return IoResult::Done;
    }
}

IoResult ReadExactly(int fd, const StopSignal& stop, Clock::time_point deadline, size_t size, std::string& into)
{
    while (into.size() < size) {
        const IoResult ready = WaitReadable(fd, stop, deadline);
        if (ready != IoResult::Done)
            return ready;
        char buffer[512];
        // This never asks for more than is still missing, so bytes beyond size stay in the socket
        // for the next read. With size 152 and 100 bytes held, recv asks for at most 52.
        const ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, size - into.size()), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return IoResult::Failed;
        if (n == 0)
            return IoResult::PeerClosed;
        into.append(buffer, size_t(n));
    }
    return IoResult::Done;
}

IoResult SendAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE.
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        // A zero return also counts as failure, so the loop cannot spin on it.
        if (n <= 0)
            return IoResult::Failed;
        data.remove_prefix(size_t(n));
    }
    return IoResult::Done;
}

bool SleepUnlessStopped(const StopSignal& stop, int ms)
{
    // A non-positive ms does not sleep; it only reports whether stop was already raised.
    if (ms <= 0)
        return !stop.raised();
    pollfd p{stop.fd(), POLLIN, 0};
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            return true;
        // A timeout or an interrupted poll loops back and recomputes the time left.
        const int n = ::poll(&p, 1, int(left));
        if (n > 0)
            return false;
    }
}

int OpenListener(const std::string& address, uint16_t port, int backlog)
{
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1)
        throw std::runtime_error("not an IPv4 address: " + address);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    // SO_REUSEADDR lets the port be bound again while earlier connections linger in TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0
        || ::listen(fd, backlog) != 0) {
        // errno is saved before close, because close may overwrite it.
        const std::string reason = std::strerror(errno);
        ::close(fd);
        throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port) + ": " + reason);
    }
    return fd;
}

uint16_t LocalPort(int fd)
{
    sockaddr_in where{};
    socklen_t length = sizeof where;
    // Returns 0 on failure. After OpenListener with port 0, this gives the port the system chose.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length) != 0)
        return 0;
    return ntohs(where.sin_port);
}

} // namespace orvfake
