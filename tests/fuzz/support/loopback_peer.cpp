#include "fuzz/support/loopback_peer.h"

#include "fuzz/support/fuzz_env.h"

#include <QTimerEvent>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvfuzz {

namespace {

// Passes of the event loop without any progress after which the next piece
// goes although the client has not taken the last one (it holds data back,
// or waits for more of a reply before it sends anything).
// Progress of any connection counts (a client busy with another connection,
// such as an FTP data connection, is not idle).
constexpr int kPatience = 8;
// The same for a script paced by lines: its client may be busy with its
// own work before it sends the next command line.
constexpr int kLinePatience = 64;

// Counts the passes in which some connection of any peer made progress.
uint64_t anyProgress = 0;
// Passes after the end of the script before the peer stops waiting for the
// client's close.
constexpr int kLingerPasses = 2000;

sockaddr_in loopback(uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
}

uint16_t localPort(int fd)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return 0;
    return ntohs(a.sin_port);
}

uint16_t remotePort(int fd)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return 0;
    return ntohs(a.sin_port);
}

// The descriptor of this process whose socket is the other end of `fd`
// (the code under test runs in the same process), or -1.
int otherEnd(int fd)
{
    const uint16_t want = remotePort(fd), mine = localPort(fd);
    if (want == 0)
        return -1;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return -1;
    int found = -1;
    while (const dirent* e = readdir(dir)) {
        const int candidate = atoi(e->d_name);
        if (candidate <= 2 || candidate == fd || candidate == dirfd(dir))
            continue;
        struct stat st{};
        if (fstat(candidate, &st) != 0 || !S_ISSOCK(st.st_mode))
            continue;
        if (localPort(candidate) == want && remotePort(candidate) == mine) {
            found = candidate;
            break;
        }
    }
    closedir(dir);
    return found;
}

void capPieces(std::vector<std::string>& pieces)
{
    if (pieces.size() <= LoopbackPeer::kMaxPieces)
        return;
    std::string& last = pieces[LoopbackPeer::kMaxPieces - 1];
    for (size_t i = LoopbackPeer::kMaxPieces; i < pieces.size(); ++i)
        last += pieces[i];
    pieces.resize(LoopbackPeer::kMaxPieces);
}

} // namespace

struct LoopbackPeer::Connection {
    int fd = -1;
    Script script;
    std::string received;
    size_t next = 0;         // the next piece to send
    std::string sending;     // what is left of the piece going out
    bool clientClosed = false;
    bool sendFailed = false;
    bool ended = false;      // the sending side is closed
    int idle = 0;            // passes without progress
    uint64_t progressSeen = 0; // anyProgress at the last pass
    int linger = 0;          // passes since the end of the script
    int clientFd = -1;       // the client's descriptor, when found
    bool clientLooked = false;

    ~Connection()
    {
        if (fd >= 0)
            ::close(fd);
    }

    void close(bool reset)
    {
        if (fd < 0)
            return;
        if (reset) {
            const struct linger l{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        }
        ::close(fd);
        fd = -1;
    }

    // Bytes the client has received and not read yet (0 when unknown).
    int clientUnread()
    {
        if (!clientLooked || (clientFd >= 0 && remotePort(clientFd) != localPort(fd))) {
            clientFd = otherEnd(fd);
            clientLooked = true;
        }
        int n = 0;
        if (clientFd < 0 || ioctl(clientFd, FIONREAD, &n) != 0)
            return 0;
        return n;
    }

    bool readyForNext()
    {
        const int patience = script.pace == Pace::PerLine ? kLinePatience : kPatience;
        if (clientClosed || idle >= patience)
            return true;
        if (next == 0)
            return received.size() >= script.waitForBytes;
        if (script.pace == Pace::PerLine)
            return static_cast<size_t>(std::count(received.begin(), received.end(), '\n')) >= next;
        return clientUnread() == 0;
    }
};

LoopbackPeer::LoopbackPeer(bool listen)
{
    StartQt(); // the timer needs the event loop
    if (listen) {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int on = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        const sockaddr_in a = loopback(0);
        if (listener_ < 0 || bind(listener_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listener_, 16) != 0)
            throw std::runtime_error("loopback peer: cannot listen");
        port_ = localPort(listener_);
    }
    timer_ = startTimer(0);
}

LoopbackPeer::~LoopbackPeer()
{
    killTimer(timer_);
    for (auto& c : connections_)
        c->close(true);
    if (listener_ >= 0)
        ::close(listener_);
}

void LoopbackPeer::expect(Script script)
{
    capPieces(script.pieces);
    scripts_.push_back(std::move(script));
}

void LoopbackPeer::connectTo(uint16_t port, Script script)
{
    capPieces(script.pieces);
    auto c = std::make_unique<Connection>();
    c->fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_in a = loopback(port);
    if (c->fd < 0 || (::connect(c->fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS))
        c->close(false);
    c->script = std::move(script);
    connections_.push_back(std::move(c));
}

const std::string& LoopbackPeer::received(size_t i) const { return connections_.at(i)->received; }

bool LoopbackPeer::finished() const
{
    return std::all_of(connections_.begin(), connections_.end(), [](const auto& c) { return c->fd < 0; });
}

void LoopbackPeer::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != timer_)
        return QObject::timerEvent(e);
    acceptPending();
    for (auto& c : connections_)
        if (c->fd >= 0)
            step(*c);
}

void LoopbackPeer::acceptPending()
{
    if (listener_ < 0)
        return;
    for (;;) {
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        if (!scripts_.empty()) {
            c->script = std::move(scripts_.front());
            scripts_.pop_front();
        } else {
            c->close(false); // nobody expected this connection
        }
        connections_.push_back(std::move(c));
    }
}

void LoopbackPeer::step(Connection& c)
{
    bool progress = false;

    // Everything the client sent.
    char buffer[65536];
    while (!c.clientClosed) {
        const ssize_t n = recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            c.received.append(buffer, static_cast<size_t>(n));
            progress = true;
        } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ENOTCONN)) {
            c.clientClosed = true;
            progress = true;
        } else {
            break;
        }
    }

    // The script's pieces.
    for (;;) {
        if (c.sendFailed || c.ended)
            break;
        if (c.sending.empty()) {
            if (c.next >= c.script.pieces.size())
                break;
            // An empty piece shows the client nothing: it waits for nothing.
            const bool empty = c.next > 0 && c.script.pieces[c.next].empty();
            if (!empty && !c.readyForNext())
                break;
            c.sending = c.script.pieces[c.next++];
            c.idle = 0;
            progress = true;
            if (c.sending.empty())
                continue;
        }
        const ssize_t n = send(c.fd, c.sending.data(), c.sending.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            c.sending.erase(0, static_cast<size_t>(n));
            progress = true;
            if (!c.sending.empty())
                break; // the client's buffer is full: on at the next pass
            if (c.script.pace == Pace::Consumed)
                break; // one piece per pass, so the client reads it alone
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOTCONN || errno == EINTR))
            break;
        c.sendFailed = true; // the client has gone
    }

    // The end of the script.
    const bool allSent = c.sending.empty() && c.next >= c.script.pieces.size();
    if (!c.ended && (allSent || c.sendFailed)) {
        if (c.script.ending == Ending::Reset) {
            c.close(true);
            return;
        }
        shutdown(c.fd, SHUT_WR);
        c.ended = true;
        progress = true;
    }
    if (c.ended && (c.clientClosed || ++c.linger > kLingerPasses)) {
        c.close(false);
        return;
    }
    if (progress)
        ++anyProgress;
    c.idle = progress || c.progressSeen != anyProgress ? 0 : c.idle + 1;
    c.progressSeen = anyProgress;
}

} // namespace orvfuzz
