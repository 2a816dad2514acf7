// WSAAsyncSelect over QSocketNotifier, with Winsock's one-shot rules.
//
// Qt's notifiers are level-triggered: left enabled on a socket with unread
// data they fire again and again. Winsock posts each event once and re-arms
// it only when the application acts:
//   FD_READ    once, then not again until the next recv;
//   FD_WRITE   once after the connect (or accept), then only after a send
//              that would block or took part of the bytes;
//   FD_CONNECT once, with the connect's outcome (SO_ERROR);
//   FD_CLOSE   once, when the peer's close or a reset is seen;
//   FD_ACCEPT  once, then not again until the next accept.
// While data waits unread (FD_READ posted, no recv yet) the read notifier is
// off, so a close is watched for by a short poll instead.
//
// Every selection has a generation, carried in the posted long parameter
// above the low 32 bits. Closing the socket or selecting again (mask 0
// included) starts a new one, so a notification still queued for an old
// selection is recognised as stale: Linux reuses descriptor numbers at once.
#include "platform/sockets/socket_registry.h"
#include "platform/sockets/winsock.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unordered_map>

namespace orv::ws::detail {

namespace {

const int kClosePollMs = 100;

class Watch;

struct SocketState {
    Phase phase = Phase::Idle;
    TargetHandle target = 0;
    uint32_t msg = 0;
    long mask = 0;
    uint32_t generation = 0;
    bool readArmed = true;   // FD_READ may be posted
    bool dataHeld = false;   // FD_READ posted and no recv since
    bool writeArmed = false; // FD_WRITE may be posted
    bool acceptArmed = true; // FD_ACCEPT may be posted
    bool closeSeen = false;  // FD_CLOSE has been detected (posted once)
    int pendingError = 0;    // error taken from the socket for the next recv
    std::unique_ptr<Watch> watch;
};

std::mutex registryLock;
std::unordered_map<SOCKET, std::shared_ptr<SocketState>>& registry()
{
    static std::unordered_map<SOCKET, std::shared_ptr<SocketState>> map;
    return map;
}

std::shared_ptr<SocketState> find(SOCKET s)
{
    std::lock_guard lock(registryLock);
    auto it = registry().find(s);
    return it == registry().end() ? nullptr : it->second;
}

std::atomic<uint32_t> generationCounter{0};

uint32_t newGeneration()
{
    uint32_t g;
    do
        g = (++generationCounter) & 0x7FFFFFFFu;
    while (g == 0);
    return g;
}

void post(const SocketState& st, SOCKET s, uint16_t event, uint16_t error)
{
    if (!st.target || !(st.mask & event))
        return;
    const LPARAM l = static_cast<LPARAM>(event) | (static_cast<LPARAM>(error) << 16)
        | (static_cast<LPARAM>(st.generation) << 32);
    MessageTarget::post(st.target, st.msg, static_cast<WPARAM>(s), l);
}

void update(SocketState& st);

// The notifiers and the close poll of one selected socket; they live on the
// thread that selected it.
class Watch : public QObject {
public:
    explicit Watch(SOCKET s)
        : fd_(s), read_(s, QSocketNotifier::Read), write_(s, QSocketNotifier::Write)
    {
        read_.setEnabled(false);
        write_.setEnabled(false);
        closePoll_.setInterval(kClosePollMs);
        QObject::connect(&read_, &QSocketNotifier::activated, this, [this] { onReadable(); });
        QObject::connect(&write_, &QSocketNotifier::activated, this, [this] { onWritable(); });
        QObject::connect(&closePoll_, &QTimer::timeout, this, [this] { onClosePoll(); });
    }

    void apply(bool readOn, bool writeOn, bool pollOn)
    {
        if (read_.isEnabled() != readOn)
            read_.setEnabled(readOn);
        if (write_.isEnabled() != writeOn)
            write_.setEnabled(writeOn);
        if (closePoll_.isActive() != pollOn) {
            if (pollOn)
                closePoll_.start();
            else
                closePoll_.stop();
        }
    }

private:
    void onReadable();
    void onWritable();
    void onClosePoll();

    SOCKET fd_;
    QSocketNotifier read_;
    QSocketNotifier write_;
    QTimer closePoll_;
};

void closeDetected(SocketState& st, SOCKET s, short revents)
{
    if (st.closeSeen)
        return;
    st.closeSeen = true;
    uint16_t error = 0;
    if (revents & POLLERR) {
        int e = 0;
        socklen_t len = sizeof e;
        if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &e, &len) == 0 && e != 0) {
            st.pendingError = WinsockErrorFromErrno(e);
            error = static_cast<uint16_t>(st.pendingError);
        }
    }
    post(st, s, FD_CLOSE, error);
}

short pollNow(SOCKET s)
{
    pollfd p{s, static_cast<short>(POLLIN | POLLRDHUP), 0};
    if (::poll(&p, 1, 0) <= 0)
        return 0;
    return p.revents;
}

void Watch::onReadable()
{
    auto st = find(fd_);
    if (!st)
        return;
    if (st->phase == Phase::Listening) {
        if (st->acceptArmed && (st->mask & FD_ACCEPT)) {
            st->acceptArmed = false;
            post(*st, fd_, FD_ACCEPT, 0);
        }
    } else if (st->phase == Phase::Connected) {
        const short revents = pollNow(fd_);
        int avail = 0;
        if (::ioctl(fd_, FIONREAD, &avail) == 0 && avail > 0) {
            st->dataHeld = true;
            if (st->readArmed && (st->mask & FD_READ)) {
                st->readArmed = false;
                post(*st, fd_, FD_READ, 0);
            }
        }
        if (revents & (POLLERR | POLLHUP | POLLRDHUP))
            closeDetected(*st, fd_, revents);
    }
    update(*st);
}

void Watch::onWritable()
{
    auto st = find(fd_);
    if (!st)
        return;
    if (st->phase == Phase::Connecting) {
        int e = 0;
        socklen_t len = sizeof e;
        if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &e, &len) != 0)
            e = errno;
        if (e == 0) {
            st->phase = Phase::Connected;
            st->writeArmed = false;
            post(*st, fd_, FD_CONNECT, 0);
            post(*st, fd_, FD_WRITE, 0);
        } else {
            st->phase = Phase::Failed;
            post(*st, fd_, FD_CONNECT, static_cast<uint16_t>(WinsockErrorFromErrno(e)));
        }
    } else if (st->phase == Phase::Connected && st->writeArmed) {
        st->writeArmed = false;
        post(*st, fd_, FD_WRITE, 0);
    }
    update(*st);
}

void Watch::onClosePoll()
{
    auto st = find(fd_);
    if (!st)
        return;
    const short revents = pollNow(fd_);
    if (revents & (POLLERR | POLLHUP | POLLRDHUP))
        closeDetected(*st, fd_, revents);
    update(*st);
}

void update(SocketState& st)
{
    if (!st.watch)
        return;
    bool readOn = false, writeOn = false, pollOn = false;
    if (st.target && st.mask) {
        switch (st.phase) {
        case Phase::Listening:
            readOn = st.acceptArmed && (st.mask & FD_ACCEPT);
            break;
        case Phase::Connecting:
            writeOn = true;
            break;
        case Phase::Connected:
            if (!st.closeSeen) {
                const bool wantRead = st.readArmed && (st.mask & FD_READ);
                const bool wantClose = st.mask & FD_CLOSE;
                if (st.dataHeld)
                    pollOn = wantClose;
                else
                    readOn = wantRead || wantClose;
            }
            writeOn = st.writeArmed && (st.mask & FD_WRITE);
            break;
        case Phase::Idle:
        case Phase::Failed:
            break;
        }
    }
    st.watch->apply(readOn, writeOn, pollOn);
}

} // namespace

void registerSocket(SOCKET s, Phase phase)
{
    auto st = std::make_shared<SocketState>();
    st->phase = phase;
    st->generation = newGeneration();
    st->writeArmed = phase == Phase::Connected; // an accepted socket may send at once
    std::shared_ptr<SocketState> old;
    {
        std::lock_guard lock(registryLock);
        old = std::move(registry()[s]);
        registry()[s] = st;
    }
}

void unregisterSocket(SOCKET s)
{
    std::shared_ptr<SocketState> old;
    {
        std::lock_guard lock(registryLock);
        auto it = registry().find(s);
        if (it == registry().end())
            return;
        old = std::move(it->second);
        registry().erase(it);
    }
    old->watch.reset(); // notifiers go before the descriptor closes
}

bool isKnown(SOCKET s) { return find(s) != nullptr; }

void setPhase(SOCKET s, Phase phase)
{
    if (auto st = find(s)) {
        st->phase = phase;
        update(*st);
    }
}

bool isSelected(SOCKET s)
{
    auto st = find(s);
    return st && st->target && st->mask;
}

void connectStarted(SOCKET s) { setPhase(s, Phase::Connecting); }

void connectFinishedAtOnce(SOCKET s, int wsaError)
{
    auto st = find(s);
    if (!st)
        return;
    st->phase = wsaError ? Phase::Failed : Phase::Connected;
    st->writeArmed = false;
    post(*st, s, FD_CONNECT, static_cast<uint16_t>(wsaError));
    if (!wsaError)
        post(*st, s, FD_WRITE, 0);
    update(*st);
}

void recvCalled(SOCKET s)
{
    if (auto st = find(s)) {
        st->readArmed = true;
        st->dataHeld = false;
        update(*st);
    }
}

int takePendingError(SOCKET s)
{
    auto st = find(s);
    if (!st)
        return 0;
    const int e = st->pendingError;
    st->pendingError = 0;
    return e;
}

void sendBlocked(SOCKET s)
{
    if (auto st = find(s)) {
        st->writeArmed = true;
        update(*st);
    }
}

void acceptCalled(SOCKET listener)
{
    if (auto st = find(listener)) {
        st->acceptArmed = true;
        update(*st);
    }
}

} // namespace orv::ws::detail

namespace orv::ws {

int WSAAsyncSelect(SOCKET s, TargetHandle target, uint32_t msg, long events)
{
    auto st = detail::find(s);
    if (!st) {
        WSASetLastError(WSAENOTSOCK);
        return SOCKET_ERROR;
    }
    st->generation = detail::newGeneration();
    st->target = target;
    st->msg = msg;
    st->mask = events;
    if (target && events) {
        if (!st->watch)
            st->watch = std::make_unique<detail::Watch>(s);
        // A new selection reports what is already there.
        st->readArmed = true;
        st->dataHeld = false;
        st->acceptArmed = true;
    }
    detail::update(*st);
    return 0;
}

LPARAM WSAMakeSelectReply(SOCKET s, uint16_t event, uint16_t error)
{
    auto st = detail::find(s);
    const uint32_t generation = st ? st->generation : 0;
    return static_cast<LPARAM>(event) | (static_cast<LPARAM>(error) << 16)
        | (static_cast<LPARAM>(generation) << 32);
}

bool WSAIsCurrentNotification(SOCKET s, LPARAM l)
{
    auto st = detail::find(s);
    return st && static_cast<uint32_t>(static_cast<uint64_t>(l) >> 32) == st->generation;
}

} // namespace orv::ws
