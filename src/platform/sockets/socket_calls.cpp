/*
 * Implements Winsock 1.1 calls over non-blocking POSIX IPv4 sockets. Each call counts its system
 * call, turns errno into a Winsock code kept per thread for WSAGetLastError, and tells the socket
 * registry what changed: created, listening, accepted, a connect started or ended, a recv that
 * filled its buffer, a send that blocked. Those notices keep the asynchronous selection's one-shot
 * notifications armed. Host lookups use a replaceable resolver, else getaddrinfo.
 */
#include "platform/sockets/winsock.h"
#include "platform/sockets/socket_registry.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <mutex>

namespace orv::ws {

namespace {

thread_local int lastError = 0;

int fail(int code)
{
    lastError = code;
    return SOCKET_ERROR;
}

int failErrno() { return fail(WinsockErrorFromErrno(errno)); }

sockaddr_in makeAddress(uint32_t addr, uint16_t port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = addr;
    // The port arrives in host order and is swapped here; the address is already in network order
    // and is stored as given.
    sa.sin_port = htons(port);
    return sa;
}

void splitAddress(const sockaddr_in& sa, uint32_t* addr, uint16_t* port)
{
    if (addr)
        *addr = sa.sin_addr.s_addr;
    if (port)
        *port = ntohs(sa.sin_port);
}

// A connect that fails at once with one of these is reported the way a
// pending connect would be: as FD_CONNECT carrying the error.
bool isConnectOutcome(int err)
{
    // These errors describe the result of the attempt itself rather than a misuse of the socket.
    return err == ECONNREFUSED || err == ENETUNREACH || err == EHOSTUNREACH || err == ETIMEDOUT
        || err == ECONNRESET;
}

} // namespace

int WSAGetLastError() { return lastError; }
void WSASetLastError(int code) { lastError = code; }

SOCKET socket(int af, int type, int protocol)
{
    detail::countCall();
    // Every socket is non-blocking and close-on-exec; it starts registered as Idle.
    const int fd = ::socket(af, type | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
    if (fd < 0)
        return failErrno();
    detail::registerSocket(fd, detail::Phase::Idle);
    return fd;
}

int bind(SOCKET s, uint32_t addr, uint16_t port)
{
    sockaddr_in sa = makeAddress(addr, port);
    detail::countCall();
    if (::bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
        return failErrno();
    return 0;
}

int listen(SOCKET s, int backlog)
{
    detail::countCall();
    if (::listen(s, backlog) != 0)
        return failErrno();
    detail::setPhase(s, detail::Phase::Listening);
    return 0;
}

SOCKET accept(SOCKET s, uint32_t* addr, uint16_t* port)
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    detail::countCall();
    const int fd = ::accept4(s, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    const int err = errno;
    // The listener is re-armed for FD_ACCEPT on success and failure alike; a success also marks it
    // as possibly holding another connection.
    detail::acceptCalled(s, fd >= 0);
    if (fd < 0)
        return fail(WinsockErrorFromErrno(err));
    splitAddress(sa, addr, port);
    // An accepted socket starts Connected, which makes it writable at once.
    detail::registerSocket(fd, detail::Phase::Connected);
    return fd;
}

int connect(SOCKET s, uint32_t addr, uint16_t port)
{
    sockaddr_in sa = makeAddress(addr, port);
    int rc;
    do {
        detail::countCall();
        rc = ::connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    } while (rc != 0 && errno == EINTR);
    const int err = rc == 0 ? 0 : errno;
    // The connect goes on in the background: the socket becomes Connecting, and the outcome
    // arrives later as FD_CONNECT.
    if (rc != 0 && err == EINPROGRESS) {
        detail::connectStarted(s);
        return fail(WSAEWOULDBLOCK);
    }
    // Example: when connect fails at once with ECONNREFUSED on a selected socket, FD_CONNECT is
    // posted carrying WSAECONNREFUSED, and the call itself returns SOCKET_ERROR with
    // WSAEWOULDBLOCK.
    if (detail::isSelected(s) && (rc == 0 || isConnectOutcome(err))) {
        // A non-blocking connect never completes inside the call: the
        // outcome arrives as a posted notification, as for a pending one.
        detail::connectFinishedAtOnce(s, rc == 0 ? 0 : WinsockErrorFromErrno(err));
        return fail(WSAEWOULDBLOCK);
    }
    if (rc == 0) {
        detail::setPhase(s, detail::Phase::Connected);
        return 0;
    }
    return fail(WinsockErrorFromErrno(err));
}

int send(SOCKET s, const void* buf, int len, int flags)
{
    if (len < 0)
        return fail(WSAEINVAL);
    ssize_t n;
    do {
        detail::countCall();
        n = ::send(s, buf, static_cast<size_t>(len), flags | MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        const int err = errno;
        // A send that would block re-arms FD_WRITE, so the next writable edge is posted.
        if (err == EAGAIN || err == EWOULDBLOCK)
            detail::sendBlocked(s);
        return fail(WinsockErrorFromErrno(err));
    }
    // A partial send, say 1000 bytes asked and 600 taken, also re-arms FD_WRITE, because the rest
    // must wait for space.
    if (n < len)
        detail::sendBlocked(s);
    return static_cast<int>(n);
}

namespace {

// What a receive of `asked` bytes that returned n (errno err) leaves to report.
int finishRecv(SOCKET s, ssize_t n, size_t asked, int err)
{
    // A receive that filled the whole buffer, say 512 of 512 bytes, may have left more behind, so
    // the registry may look again for more; a short read or the end does not.
    detail::recvCalled(s, n > 0 && size_t(n) == asked);
    if (n > 0)
        return static_cast<int>(n);
    // A reset seen when the close was detected is reported once the data
    // that came before it has been read.
    if (const int pending = detail::takePendingError(s))
        return fail(pending);
    // With no pending reset, a failed read maps the saved errno, so EAGAIN becomes WSAEWOULDBLOCK.
    if (n < 0)
        return fail(WinsockErrorFromErrno(err));
    return 0;
}

} // namespace

int recv(SOCKET s, void* buf, int len, int flags)
{
    if (len < 0)
        return fail(WSAEINVAL);
    // The peer's end was seen with nothing before it: every read now ends there.
    if (detail::knownAtEnd(s))
        return finishRecv(s, 0, size_t(len), 0);
    ssize_t n;
    do {
        detail::countCall();
        n = ::recv(s, buf, static_cast<size_t>(len), flags);
    } while (n < 0 && errno == EINTR);
    return finishRecv(s, n, size_t(len), errno);
}

int WSARecv(SOCKET s, const WSABUF* buffers, int count, int flags)
{
    constexpr int kMaxBuffers = 4;
    // At most four buffers are gathered, and a null array with a positive count is rejected before
    // it is read.
    if (count < 0 || count > kMaxBuffers || (count > 0 && !buffers))
        return fail(WSAEINVAL);
    iovec parts[kMaxBuffers];
    size_t asked = 0;
    for (int i = 0; i < count; ++i) {
        if (buffers[i].len < 0)
            return fail(WSAEINVAL);
        parts[i].iov_base = buffers[i].buf;
        parts[i].iov_len = static_cast<size_t>(buffers[i].len);
        asked += parts[i].iov_len;
    }
    // Example: two buffers of 0x40000000 bytes each sum to 2^31, one more than INT32_MAX, so a
    // filled read could not be returned as an int.
    if (asked > size_t(INT32_MAX)) // more than a count of bytes can say
        return fail(WSAEMSGSIZE);
    // No system call is made then; finishRecv still re-arms FD_READ and reports any pending reset
    // before returning 0.
    if (detail::knownAtEnd(s))
        return finishRecv(s, 0, asked, 0);
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = static_cast<size_t>(count);
    ssize_t n;
    do {
        detail::countCall();
        n = ::recvmsg(s, &message, flags);
    } while (n < 0 && errno == EINTR);
    return finishRecv(s, n, asked, errno);
}

int closesocket(SOCKET s)
{
    // An unregistered descriptor is refused, so a number this layer did not register, or has
    // already closed, is never closed here.
    if (s < 0 || !detail::isKnown(s))
        return fail(WSAENOTSOCK);
    // The registry entry goes before the close, because Linux may reuse the number at once for a
    // new socket.
    detail::unregisterSocket(s);
    detail::countCall();
    if (::close(s) != 0 && errno != EINTR)
        return failErrno();
    return 0;
}

int setsockopt(SOCKET s, int level, int name, const void* value, int len)
{
    if (len < 0)
        return fail(WSAEFAULT);
    detail::countCall();
    if (::setsockopt(s, level, name, value, static_cast<socklen_t>(len)) != 0)
        return failErrno();
    return 0;
}

int getsockopt(SOCKET s, int level, int name, void* value, int* len)
{
    if (!len || *len < 0)
        return fail(WSAEFAULT);
    socklen_t l = static_cast<socklen_t>(*len);
    detail::countCall();
    if (::getsockopt(s, level, name, value, &l) != 0)
        return failErrno();
    *len = static_cast<int>(l);
    return 0;
}

int getsockname(SOCKET s, uint32_t* addr, uint16_t* port)
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    detail::countCall();
    if (::getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len) != 0)
        return failErrno();
    // Only IPv4 addresses fit the address and port outputs; a socket of another family fails with
    // WSAEAFNOSUPPORT.
    if (sa.sin_family != AF_INET)
        return fail(WSAEAFNOSUPPORT);
    splitAddress(sa, addr, port);
    return 0;
}

int getpeername(SOCKET s, uint32_t* addr, uint16_t* port)
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    detail::countCall();
    if (::getpeername(s, reinterpret_cast<sockaddr*>(&sa), &len) != 0)
        return failErrno();
    if (sa.sin_family != AF_INET)
        return fail(WSAEAFNOSUPPORT);
    splitAddress(sa, addr, port);
    return 0;
}

uint32_t inet_addr(const char* text)
{
    if (!text)
        return kAddrNone;
    in_addr a{};
    if (::inet_aton(text, &a) == 0)
        return kAddrNone;
    return a.s_addr;
}

std::string inet_ntoa(uint32_t addr)
{
    in_addr a{};
    a.s_addr = addr;
    char buf[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a, buf, sizeof buf);
    return buf;
}

namespace {

int systemResolver(const char* name, uint32_t* addr)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    const int rc = ::getaddrinfo(name, nullptr, &hints, &res);
    if (rc != 0)
        return WinsockErrorFromResolver(rc, errno);
    uint32_t found = 0;
    bool any = false;
    for (addrinfo* p = res; p; p = p->ai_next) {
        if (p->ai_family == AF_INET && p->ai_addr) {
            found = reinterpret_cast<sockaddr_in*>(p->ai_addr)->sin_addr.s_addr;
            any = true;
            break;
        }
    }
    ::freeaddrinfo(res);
    if (!any)
        return WSANO_DATA;
    *addr = found;
    return 0;
}

std::mutex resolverLock;
HostResolver currentResolver;

} // namespace

HostResolver SetHostResolver(HostResolver resolver)
{
    std::lock_guard<std::mutex> guard(resolverLock);
    // The old resolver is swapped out under the lock and handed back, so a caller can restore it
    // later.
    std::swap(currentResolver, resolver);
    return resolver;
}

int gethostbyname(const char* name, uint32_t* addr)
{
    if (!name || !*name)
        return fail(WSAHOST_NOT_FOUND);
    HostResolver resolver;
    {
        std::lock_guard<std::mutex> guard(resolverLock);
        // The resolver is copied under the lock and called outside it, so a slow lookup never
        // holds up SetHostResolver.
        resolver = currentResolver;
    }
    uint32_t found = 0;
    const int code = resolver ? resolver(name, &found) : systemResolver(name, &found);
    if (code != 0)
        return fail(code);
    if (addr)
        *addr = found;
    return 0;
}

int gethostname(char* buf, int len)
{
    if (!buf || len <= 0)
        return fail(WSAEFAULT);
    detail::countCall();
    if (::gethostname(buf, static_cast<size_t>(len)) != 0)
        return failErrno();
    // gethostname may leave a truncated name without a terminator, so the last byte is forced to
    // NUL.
    buf[len - 1] = '\0';
    return 0;
}

int WSAStartup(uint16_t version, WSADATA* data)
{
    if (!data)
        return WSAEFAULT;
    // Only the low byte of the requested version is checked: any major version from 1 upward is
    // accepted and answered as 1.1.
    if ((version & 0xFF) < 1)
        return WSAVERNOTSUPPORTED;
    rlimit rl{};
    uint16_t maxSockets = 65535;
    detail::countCall();
    // The socket limit is the soft descriptor limit when that is below 65535, the largest value
    // the field can hold.
    if (::getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur < 65535)
        maxSockets = static_cast<uint16_t>(rl.rlim_cur);
    data->wVersion = 0x0101;
    data->wHighVersion = 0x0101;
    data->szDescription = "POSIX sockets (Winsock 1.1 interface)";
    data->szSystemStatus = "Running";
    data->iMaxSockets = maxSockets;
    data->iMaxUdpDg = 65507;
    return 0;
}

int WSACleanup() { return 0; }
uint64_t SystemCallCount() { return detail::systemCalls.load(std::memory_order_relaxed); }
int WSAIsBlocking() { return 0; }
int WSACancelBlockingCall() { return 0; }

} // namespace orv::ws
