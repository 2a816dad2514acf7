// WSAAsyncSelect over one epoll set per thread, with Winsock's one-shot rules.
//
// Readiness is level-triggered: a socket with unread data is reported again
// and again. Winsock posts each event once and re-arms it only when the
// application acts:
//   FD_READ    once, then not again until the next recv;
//   FD_WRITE   once after the connect (or accept), then only after a send
//              that would block or took part of the bytes;
//   FD_CONNECT once, with the connect's outcome (SO_ERROR);
//   FD_CLOSE   once, when the peer's close or a reset is seen;
//   FD_ACCEPT  once, then not again until the next accept.
// So each socket watches only for what may be posted next. While data waits
// unread (FD_READ posted, no recv yet) it watches for the peer's close alone.
//
// All selected sockets of a thread share one epoll set, watched by a single
// QSocketNotifier: the event loop polls one descriptor for them however many
// are open, and changing what a socket watches is one epoll_ctl, without
// waking the loop.
//
// Every selection has a generation, carried in the posted long parameter
// above the low 32 bits. Closing the socket or selecting again (mask 0
// included) starts a new one, so a notification still queued for an old
// selection is recognised as stale: Linux reuses descriptor numbers at once.
#include "platform/sockets/socket_registry.h"
#include "platform/sockets/winsock.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QSocketNotifier>
#include <QThread>
#include <QThreadStorage>
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <unordered_map>

namespace orv::ws::detail {

namespace {

class Poller;

struct SocketState {
    SOCKET fd = INVALID_SOCKET;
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
    Poller* poller = nullptr; // of the thread that selected the socket
    uint32_t watched = 0;     // epoll events the poller watches (0 = not in its set)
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

void post(const SocketState& st, uint16_t event, uint16_t error)
{
    if (!st.target || !(st.mask & event))
        return;
    const LPARAM l = static_cast<LPARAM>(event) | (static_cast<LPARAM>(error) << 16)
        | (static_cast<LPARAM>(st.generation) << 32);
    MessageTarget::post(st.target, st.msg, static_cast<WPARAM>(st.fd), l);
}

void update(SocketState& st);

const uint32_t kCloseEvents = EPOLLRDHUP | EPOLLHUP | EPOLLERR;

// The epoll set of one thread and the notifier that watches it. It lives
// while sockets selected on its thread are open, and at most until its thread
// ends (for the main thread: until the application object goes); sockets
// still open then simply stop being watched.
class Poller : public QObject {
public:
    // The calling thread's poller for one more socket; null when the thread
    // has no event loop.
    static Poller* attach()
    {
        auto& storage = pollers();
        Poller* poller = storage.hasLocalData() ? storage.localData() : nullptr;
        if (!poller) {
            if (!QAbstractEventDispatcher::instance())
                return nullptr;
            countCall();
            const int epfd = ::epoll_create1(EPOLL_CLOEXEC);
            if (epfd < 0)
                return nullptr;
            poller = new Poller(epfd);
            storage.setLocalData(poller);
        }
        ++poller->sockets_;
        return poller;
    }

    // The socket leaves its poller (before its descriptor closes); the last
    // one frees the poller when that happens on the poller's own thread.
    static void detach(SocketState& st)
    {
        Poller* poller = st.poller;
        if (!poller)
            return;
        poller->watch(st, 0);
        st.poller = nullptr;
        if (--poller->sockets_ == 0 && poller->thread() == QThread::currentThread())
            pollers().setLocalData(nullptr); // deletes it
    }

    ~Poller() override
    {
        notifier_.setEnabled(false);
        if (sockets_ > 0) {
            std::lock_guard lock(registryLock);
            for (auto& [fd, st] : registry()) {
                if (st->poller == this) {
                    st->poller = nullptr;
                    st->watched = 0;
                }
            }
        }
        countCall();
        ::close(epfd_);
    }

    // Makes the set watch exactly these events of the socket (0: none).
    void watch(SocketState& st, uint32_t events)
    {
        if (events == st.watched)
            return;
        epoll_event ev{};
        ev.events = events;
        ev.data.fd = st.fd;
        int rc;
        if (events == 0) {
            countCall();
            rc = ::epoll_ctl(epfd_, EPOLL_CTL_DEL, st.fd, nullptr);
        } else if (st.watched == 0) {
            countCall();
            rc = ::epoll_ctl(epfd_, EPOLL_CTL_ADD, st.fd, &ev);
            if (rc != 0 && errno == EEXIST) {
                countCall();
                rc = ::epoll_ctl(epfd_, EPOLL_CTL_MOD, st.fd, &ev);
            }
        } else {
            countCall();
            rc = ::epoll_ctl(epfd_, EPOLL_CTL_MOD, st.fd, &ev);
            if (rc != 0 && errno == ENOENT) {
                countCall();
                rc = ::epoll_ctl(epfd_, EPOLL_CTL_ADD, st.fd, &ev);
            }
        }
        st.watched = (rc == 0 || events == 0) ? events : 0;
    }

private:
    static QThreadStorage<Poller*>& pollers()
    {
        static QThreadStorage<Poller*> storage;
        return storage;
    }

    explicit Poller(int epfd) : epfd_(epfd), notifier_(epfd, QSocketNotifier::Read)
    {
        QObject::connect(&notifier_, &QSocketNotifier::activated, this, [this] { dispatchReady(); });
    }

    void dispatchReady();

    int epfd_;
    std::atomic<int> sockets_{0}; // sockets that have this poller (one may close on another thread)
    QSocketNotifier notifier_;
};

void closeDetected(SocketState& st, uint32_t events)
{
    if (st.closeSeen)
        return;
    st.closeSeen = true;
    uint16_t error = 0;
    if (events & EPOLLERR) {
        int e = 0;
        socklen_t len = sizeof e;
        countCall();
        if (::getsockopt(st.fd, SOL_SOCKET, SO_ERROR, &e, &len) == 0 && e != 0) {
            st.pendingError = WinsockErrorFromErrno(e);
            error = static_cast<uint16_t>(st.pendingError);
        }
    }
    post(st, FD_CLOSE, error);
}

// The socket is readable (or closing) while FD_READ or FD_CLOSE is wanted.
void readReady(SocketState& st, uint32_t events)
{
    const bool closing = events & kCloseEvents;
    bool data = events & EPOLLIN;
    if (closing) {
        // Readable also means "at the end": look whether bytes came first.
        int avail = 0;
        countCall();
        data = ::ioctl(st.fd, FIONREAD, &avail) == 0 && avail > 0;
    }
    if (data) {
        st.dataHeld = true;
        if (st.readArmed && (st.mask & FD_READ)) {
            st.readArmed = false;
            post(st, FD_READ, 0);
        }
    }
    if (closing)
        closeDetected(st, events);
}

// A pending connect has ended (writable, or an error).
void connectEnded(SocketState& st, uint32_t events)
{
    int e = 0;
    if (events & (EPOLLERR | EPOLLHUP)) {
        socklen_t len = sizeof e;
        countCall();
        if (::getsockopt(st.fd, SOL_SOCKET, SO_ERROR, &e, &len) != 0)
            e = errno;
    }
    if (e == 0) {
        st.phase = Phase::Connected;
        st.writeArmed = false;
        post(st, FD_CONNECT, 0);
        post(st, FD_WRITE, 0);
    } else {
        st.phase = Phase::Failed;
        post(st, FD_CONNECT, static_cast<uint16_t>(WinsockErrorFromErrno(e)));
    }
}

void socketReady(SocketState& st, uint32_t events)
{
    const uint32_t watched = st.watched;
    switch (st.phase) {
    case Phase::Listening:
        if (st.acceptArmed && (st.mask & FD_ACCEPT)) {
            st.acceptArmed = false;
            post(st, FD_ACCEPT, 0);
        }
        break;
    case Phase::Connecting:
        if (events & (EPOLLOUT | EPOLLERR | EPOLLHUP))
            connectEnded(st, events);
        break;
    case Phase::Connected:
        if (watched & EPOLLIN)
            readReady(st, events);
        else if ((watched & EPOLLRDHUP) && (events & kCloseEvents))
            closeDetected(st, events); // data is held: only the close is watched
        if ((watched & EPOLLOUT) && st.writeArmed && (events & (EPOLLOUT | EPOLLERR | EPOLLHUP))) {
            st.writeArmed = false;
            post(st, FD_WRITE, 0);
        }
        break;
    case Phase::Idle:
    case Phase::Failed:
        break;
    }
    update(st);
}

void Poller::dispatchReady()
{
    epoll_event ready[64];
    countCall();
    const int n = ::epoll_wait(epfd_, ready, 64, 0);
    // Handling one socket only posts messages: nothing here runs a handler,
    // so no socket of this batch can be closed or replaced meanwhile.
    for (int i = 0; i < n; ++i) {
        auto st = find(ready[i].data.fd);
        if (st && st->poller == this && st->watched != 0)
            socketReady(*st, ready[i].events);
    }
}

void update(SocketState& st)
{
    if (!st.poller)
        return;
    uint32_t events = 0;
    if (st.target && st.mask) {
        switch (st.phase) {
        case Phase::Listening:
            if (st.acceptArmed && (st.mask & FD_ACCEPT))
                events = EPOLLIN;
            break;
        case Phase::Connecting:
            events = EPOLLOUT;
            break;
        case Phase::Connected:
            if (!st.closeSeen) {
                const bool wantRead = st.readArmed && (st.mask & FD_READ);
                const bool wantClose = st.mask & FD_CLOSE;
                if (st.dataHeld) {
                    if (wantClose)
                        events |= EPOLLRDHUP;
                } else if (wantRead || wantClose) {
                    events |= EPOLLIN | EPOLLRDHUP;
                }
            }
            if (st.writeArmed && (st.mask & FD_WRITE))
                events |= EPOLLOUT;
            break;
        case Phase::Idle:
        case Phase::Failed:
            break;
        }
    }
    st.poller->watch(st, events);
}

} // namespace

void registerSocket(SOCKET s, Phase phase)
{
    auto st = std::make_shared<SocketState>();
    st->fd = s;
    st->phase = phase;
    st->generation = newGeneration();
    st->writeArmed = phase == Phase::Connected; // an accepted socket may send at once
    std::shared_ptr<SocketState> old;
    {
        std::lock_guard lock(registryLock);
        old = std::move(registry()[s]);
        registry()[s] = st;
    }
    if (old) // its descriptor was closed behind the layer's back
        Poller::detach(*old);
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
    Poller::detach(*old); // out of the set before the descriptor closes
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
    post(*st, FD_CONNECT, static_cast<uint16_t>(wsaError));
    if (!wsaError)
        post(*st, FD_WRITE, 0);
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
        if (!st->poller)
            st->poller = detail::Poller::attach();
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
