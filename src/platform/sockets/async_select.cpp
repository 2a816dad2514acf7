// WSAAsyncSelect over one epoll set per thread, with Winsock's one-shot rules.
//
// Winsock posts each event once and re-arms it only when the application
// acts:
//   FD_READ    once, then not again until the next recv; when data is still
//              there after that recv, once more;
//   FD_WRITE   once after the connect (or accept), then only after a send
//              that would block or took part of the bytes;
//   FD_CONNECT once, with the connect's outcome (SO_ERROR);
//   FD_CLOSE   once, when the peer's close or a reset is seen;
//   FD_ACCEPT  once, then not again until the next accept; when another
//              connection still waits after it, once more.
//
// All selected sockets of a thread share one epoll set, watched by a single
// QSocketNotifier: the event loop polls one descriptor for them however many
// are open. Each socket is put in the set once, edge-triggered, for all it
// may report, when it starts to connect, is accepted or listens, and stays
// there unchanged until it closes (closing the descriptor takes it out):
// the set reports what changes, and the rules above decide what is posted.
// An accepted socket is entered when the loop next turns, after the handler
// that selected it: a connection served and closed in that handler (a short
// exchange) never costs the set a call.
// Edges report nothing for data that was already there, so two cases are
// looked at again by the thread itself, before its loop next waits or at its
// next turn (after the handler that caused them): a recv that filled its
// whole buffer (more may wait) and an accept that took a connection
// (another may wait), unless a later recv or accept showed that nothing did.
//
// The notifications of one pass over the set are posted in a PostedBatch:
// they are delivered at its end, with no wake-up of the loop.
//
// Every selection has a generation, carried in the posted long parameter
// above the low 32 bits. Closing the socket or selecting again (mask 0
// included) starts a new one, so a notification still queued for an old
// selection is recognised as stale: Linux reuses descriptor numbers at once.
// Each entry of the set carries its socket's own token as well, so that an
// entry that outlives its descriptor (a child process holding a copy for a
// moment) reports nothing to the socket that next gets the number.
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
#include <poll.h>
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
    uint32_t token = 0;       // identifies the socket's entry in the set
    bool readArmed = true;    // FD_READ may be posted
    bool mayHoldMore = false; // the last recv filled its buffer, or the last accept took one
    bool recheckPending = false;
    bool writeArmed = false;  // FD_WRITE may be posted
    bool acceptArmed = true;  // FD_ACCEPT may be posted
    bool closeSeen = false;   // FD_CLOSE has been detected (posted once)
    bool atEnd = false;       // the peer's end came with nothing unread before it
    bool inSet = false;       // entered in its poller's set
    bool entryDue = false;    // to be entered when the loop next turns
    int pendingError = 0;     // error taken from the socket for the next recv
    Poller* poller = nullptr; // of the thread that selected the socket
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

const uint32_t kCloseEvents = EPOLLRDHUP | EPOLLHUP | EPOLLERR;

uint64_t entryKey(const SocketState& st) { return (uint64_t{st.token} << 32) | uint32_t(st.fd); }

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

    // The socket leaves its poller (before its descriptor closes, which
    // takes it out of the set); the last one frees the poller when that
    // happens on the poller's own thread.
    static void detach(SocketState& st)
    {
        Poller* poller = st.poller;
        if (!poller)
            return;
        st.poller = nullptr;
        st.inSet = false;
        if (--poller->sockets_ == 0 && poller->thread() == QThread::currentThread())
            pollers().setLocalData(nullptr); // deletes it
    }

    ~Poller() override
    {
        notifier_->setEnabled(false);
        // Freed from a handler its own readiness pass runs: the notifier is
        // still sending its signal, and goes once that is over.
        if (passes > 0)
            notifier_->deleteLater();
        else
            delete notifier_;
        if (sockets_ > 0) {
            std::lock_guard lock(registryLock);
            for (auto& [fd, st] : registry()) {
                if (st->poller == this) {
                    st->poller = nullptr;
                    st->inSet = false;
                }
            }
        }
        countCall();
        ::close(epfd_);
    }

    // Puts the socket in the set for its life: once, for all it may report.
    // Its entry reports what is there already, and from then on what changes.
    void enter(SocketState& st)
    {
        epoll_event ev{};
        ev.events = (st.phase == Phase::Listening ? EPOLLIN : EPOLLIN | EPOLLOUT | EPOLLRDHUP) | EPOLLET;
        ev.data.u64 = entryKey(st);
        countCall();
        st.inSet = ::epoll_ctl(epfd_, st.inSet ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, st.fd, &ev) == 0;
    }

    // Enters an accepted socket when the thread's loop next turns, after
    // the handlers of this turn: its entry then reports what is there, and
    // one closed meanwhile (a short exchange) never costs the set a call.
    void enterLater(SocketState& st)
    {
        st.entryDue = true;
        recheckLater(st);
    }

    // Asks the thread to look at the socket again before its loop waits or
    // at its next turn, once the running handler has returned.
    void recheckLater(SocketState& st)
    {
        if (st.recheckPending)
            return;
        st.recheckPending = true;
        std::lock_guard lock(recheckLock_);
        recheck_.push_back({st.fd, st.token});
    }

private:
    static QThreadStorage<Poller*>& pollers()
    {
        static QThreadStorage<Poller*> storage;
        return storage;
    }

    explicit Poller(int epfd) : epfd_(epfd), notifier_(new QSocketNotifier(epfd, QSocketNotifier::Read))
    {
        QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { readinessPass(); });
        QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
        QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] { lookAgain(); });
        QObject::connect(loop, &QAbstractEventDispatcher::awake, this, [this] { lookAgain(); });
    }

    void readinessPass()
    {
        ++passes;
        {
            PostedBatch batch; // what the pass posts is delivered at its end
            dispatchReady();
        } // handlers ran: this poller may be gone (the thread's last socket closed)
        --passes;
    }

    void dispatchReady();
    void lookAgain();

    int epfd_;
    std::atomic<int> sockets_{0}; // sockets that have this poller (one may close on another thread)
    static thread_local int passes; // readiness passes running on this thread
    QSocketNotifier* notifier_;
    struct Recheck {
        SOCKET fd;
        uint32_t token;
    };
    std::mutex recheckLock_; // a socket may be read on another thread
    std::vector<Recheck> recheck_, checking_;
};

thread_local int Poller::passes = 0;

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

// Bytes waiting to be read.
bool holdsData(const SocketState& st)
{
    int avail = 0;
    countCall();
    return ::ioctl(st.fd, FIONREAD, &avail) == 0 && avail > 0;
}

// The socket reported data (or its end) while connected.
void readReady(SocketState& st, uint32_t events)
{
    const bool closing = events & kCloseEvents;
    if (st.readArmed && (st.mask & FD_READ)) {
        // Readable also means "at the end": look whether bytes came first.
        const bool data = closing ? holdsData(st) : (events & EPOLLIN) != 0;
        if (data) {
            st.readArmed = false;
            post(st, FD_READ, 0);
        } else if (closing && (events & EPOLLRDHUP) && !(events & EPOLLERR)) {
            st.atEnd = true; // nothing came before the peer's end, and nothing can come after it
        }
    }
    if (closing)
        closeDetected(st, events);
}

// A pending connect has ended (writable, or an error); true when it succeeded.
bool connectEnded(SocketState& st, uint32_t events)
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
        return true;
    }
    st.phase = Phase::Failed;
    post(st, FD_CONNECT, static_cast<uint16_t>(WinsockErrorFromErrno(e)));
    return false;
}

void socketReady(SocketState& st, uint32_t events)
{
    if (!st.target || !st.mask)
        return;
    switch (st.phase) {
    case Phase::Listening:
        if (st.acceptArmed && (st.mask & FD_ACCEPT) && (events & EPOLLIN)) {
            st.acceptArmed = false;
            post(st, FD_ACCEPT, 0);
        }
        break;
    case Phase::Connecting:
        if (!(events & (EPOLLOUT | EPOLLERR | EPOLLHUP)) || !connectEnded(st, events))
            break;
        // What came with the connect (a greeting, the peer's close) is
        // reported now: its edge has passed.
        events &= ~uint32_t(EPOLLOUT);
        [[fallthrough]];
    case Phase::Connected:
        if (!st.closeSeen && (events & (EPOLLIN | kCloseEvents)))
            readReady(st, events);
        if (st.writeArmed && (st.mask & FD_WRITE) && (events & (EPOLLOUT | EPOLLERR | EPOLLHUP))) {
            st.writeArmed = false;
            post(st, FD_WRITE, 0);
        }
        break;
    case Phase::Idle:
    case Phase::Failed:
        break;
    }
}

void Poller::dispatchReady()
{
    epoll_event ready[64];
    countCall();
    const int n = ::epoll_wait(epfd_, ready, 64, 0);
    // Handling one socket only posts messages: nothing here runs a handler,
    // so no socket of this batch can be closed or replaced meanwhile.
    for (int i = 0; i < n; ++i) {
        const uint64_t key = ready[i].data.u64;
        auto st = find(static_cast<SOCKET>(uint32_t(key)));
        if (st && st->poller == this && st->inSet && entryKey(*st) == key)
            socketReady(*st, ready[i].events);
    }
}

void enterWhenDue(SocketState& st);

// Accepted sockets due for their entry; recvs that filled their buffer, or
// accepts that took a connection, and whose handlers have returned: when
// nothing has read (or accepted) since and more is there, it is reported
// once more.
void Poller::lookAgain()
{
    {
        std::lock_guard lock(recheckLock_);
        if (recheck_.empty())
            return;
        recheck_.swap(checking_);
    }
    for (const Recheck& r : checking_) {
        auto st = find(r.fd);
        if (!st || st->token != r.token || st->poller != this)
            continue;
        st->recheckPending = false;
        if (st->entryDue) {
            st->entryDue = false;
            enterWhenDue(*st);
            if (st->inSet) {
                st->mayHoldMore = false; // the entry reports what is there
                continue;
            }
        }
        if (!st->mayHoldMore)
            continue;
        st->mayHoldMore = false;
        if (st->phase == Phase::Listening) {
            if (st->acceptArmed && (st->mask & FD_ACCEPT)) {
                pollfd p{st->fd, POLLIN, 0};
                countCall();
                if (::poll(&p, 1, 0) == 1 && (p.revents & POLLIN)) {
                    st->acceptArmed = false;
                    post(*st, FD_ACCEPT, 0);
                }
            }
        } else if (st->phase == Phase::Connected && st->readArmed && (st->mask & FD_READ) && holdsData(*st)) {
            st->readArmed = false;
            post(*st, FD_READ, 0);
        }
    }
    checking_.clear();
}

// A selected socket enters its thread's set once it has something to report.
void enterWhenDue(SocketState& st)
{
    if (st.poller && !st.inSet && st.target && st.mask && st.phase != Phase::Idle && st.phase != Phase::Failed)
        st.poller->enter(st);
}

uint32_t newToken()
{
    static std::atomic<uint32_t> counter{0};
    return ++counter;
}

} // namespace

void registerSocket(SOCKET s, Phase phase)
{
    auto st = std::make_shared<SocketState>();
    st->fd = s;
    st->phase = phase;
    st->generation = newGeneration();
    st->token = newToken();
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
    Poller::detach(*old); // the descriptor's close takes it out of the set
}

bool isKnown(SOCKET s) { return find(s) != nullptr; }

void setPhase(SOCKET s, Phase phase)
{
    if (auto st = find(s)) {
        st->phase = phase;
        enterWhenDue(*st);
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
    enterWhenDue(*st);
}

void recvCalled(SOCKET s, bool filledBuffer)
{
    if (auto st = find(s)) {
        st->readArmed = true;
        st->mayHoldMore = filledBuffer;
        if (filledBuffer && st->poller && st->target && (st->mask & FD_READ))
            st->poller->recheckLater(*st);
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

bool knownAtEnd(SOCKET s)
{
    auto st = find(s);
    return st && st->atEnd;
}

void sendBlocked(SOCKET s)
{
    if (auto st = find(s))
        st->writeArmed = true;
}

void acceptCalled(SOCKET listener, bool tookOne)
{
    if (auto st = find(listener)) {
        st->acceptArmed = true;
        st->mayHoldMore = tookOne;
        if (tookOne && st->poller && st->target && (st->mask & FD_ACCEPT))
            st->poller->recheckLater(*st);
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
        const bool fresh = !st->poller;
        if (fresh)
            st->poller = detail::Poller::attach();
        // A new selection reports what is already there: an entry already in
        // the set is entered again, which reports its present state.
        st->readArmed = true;
        st->mayHoldMore = false;
        st->acceptArmed = true;
        if (st->inSet)
            st->poller->enter(*st);
        else if (fresh && st->poller && st->phase == detail::Phase::Connected)
            st->poller->enterLater(*st); // an accepted socket, on this thread's set
        else
            detail::enterWhenDue(*st);
    }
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
