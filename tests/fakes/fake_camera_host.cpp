// The server side of the simulated host: listening, one thread per
// connection, stopping, faults and the request log. One exchange is in
// fake_exchange.cpp.
#include "fakes/fake_camera_host.h"
#include "fakes/fake_socket.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvfake {
namespace {
// Listen backlog passed to OpenListener.
constexpr int kBacklog = 64;
} // namespace

FakeCameraHost::FakeCameraHost() = default;

FakeCameraHost::~FakeCameraHost()
{
    // Joins every thread before the members they use are destroyed.
    stop();
}

void FakeCameraHost::start(uint16_t port, const std::string& address)
{
    std::lock_guard lock(serverMutex_);
    if (started_)
        throw std::runtime_error("the simulated host is already running");
    listenFd_ = OpenListener(address, port, kBacklog);
    address_ = address;
    // port_ is read back from the listening socket rather than taken from the argument, and
    // setListening(true) reopens on it.
    port_ = LocalPort(listenFd_);
    // stop_ ends every connection's waits; acceptorStop_ ends only accepting, so
    // setListening(false) leaves open connections running.
    stop_ = std::make_unique<StopSignal>();
    started_ = true;
    startAcceptor();
}

// serverMutex_ held; listenFd_ open.
void FakeCameraHost::startAcceptor()
{
    acceptorStop_ = std::make_unique<StopSignal>();
    acceptor_ = std::thread(&FakeCameraHost::acceptLoop, this, listenFd_, acceptorStop_.get());
}

// serverMutex_ not held (the acceptor takes it).
void FakeCameraHost::stopAcceptor()
{
    std::thread acceptor;
    {
        std::lock_guard lock(serverMutex_);
        if (acceptorStop_)
            acceptorStop_->raise();
        // The thread is joined outside the lock because acceptLoop() takes serverMutex_ to
        // register each connection; joining while holding it could deadlock. Calling this with no
        // acceptor running only ensures the listener is closed.
        acceptor = std::move(acceptor_);
    }
    if (acceptor.joinable())
        acceptor.join();
    std::lock_guard lock(serverMutex_);
    acceptorStop_.reset();
    if (listenFd_ >= 0)
        ::close(listenFd_);
    listenFd_ = -1;
}

void FakeCameraHost::stop()
{
    {
        std::lock_guard lock(serverMutex_);
        if (!started_)
            return;
        // Raised first so connection threads blocked in reads or waits return.
        stop_->raise();
    }
    // Accepting stops before the connection list is taken, so no connection is added after the
    // swap.
    stopAcceptor();
    std::list<std::unique_ptr<Connection>> connections;
    {
        std::lock_guard lock(serverMutex_);
        // Wakes a thread blocked in send() to a client that does not read.
        for (auto& connection : connections_)
            if (connection->fd >= 0)
                ::shutdown(connection->fd, SHUT_RDWR);
        connections.swap(connections_);
    }
    for (auto& connection : connections)
        connection->thread.join();
    std::lock_guard lock(serverMutex_);
    stop_.reset();
    started_ = false;
}

uint16_t FakeCameraHost::port() const
{
    std::lock_guard lock(serverMutex_);
    return port_;
}

void FakeCameraHost::setListening(bool listening)
{
    if (!listening) {
        stopAcceptor();
        return;
    }
    std::lock_guard lock(serverMutex_);
    // Reopens only a started host whose listener is closed, on the same address and port.
    if (!started_ || listenFd_ >= 0)
        return;
    listenFd_ = OpenListener(address_, port_, kBacklog);
    startAcceptor();
}

void FakeCameraHost::acceptLoop(int listenFd, StopSignal* acceptorStop)
{
    for (;;) {
        // Returns when acceptorStop is raised or the wait fails; the maximum time point means no
        // timeout.
        if (WaitReadable(listenFd, *acceptorStop, Clock::time_point::max()) != IoResult::Done)
            return;
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // The client gave up already, or descriptors ran out for a moment.
            if (!SleepUnlessStopped(*acceptorStop, 10))
                return;
            continue;
        }
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // Joins finished connections before adding one, so the list does not grow with dead
        // threads.
        reapFinished();
        std::lock_guard lock(serverMutex_);
        auto connection = std::make_unique<Connection>();
        connection->id = nextConnection_++;
        connection->fd = fd;
        Connection& c = *connection;
        connections_.push_back(std::move(connection));
        // The thread starts while serverMutex_ is held; serve() locks it to read fd, so it waits
        // until c.thread has been assigned.
        c.thread = std::thread(&FakeCameraHost::serve, this, std::ref(c));
    }
}

void FakeCameraHost::reapFinished()
{
    std::list<std::unique_ptr<Connection>> finished;
    {
        std::lock_guard lock(serverMutex_);
        for (auto it = connections_.begin(); it != connections_.end();) {
            auto next = std::next(it);
            // Finished entries are moved out under the lock and joined after it is released.
            if ((*it)->done)
                finished.splice(finished.end(), connections_, it);
            it = next;
        }
    }
    for (auto& connection : finished)
        connection->thread.join();
}

void FakeCameraHost::serve(Connection& connection)
{
    int fd;
    {
        std::lock_guard lock(serverMutex_);
        fd = connection.fd;
    }
    std::string raw;
    // Waits at most 5 seconds for a full request; a short or empty read is still logged but gets
    // no exchange.
    ReadExactly(fd, *stop_, Clock::now() + std::chrono::seconds(5), kRequestSize, raw);
    logNew(connection.id, raw);
    try {
        if (raw.size() == kRequestSize)
            exchange(fd, connection.id, ParseRequest(raw));
    } catch (const std::exception&) {
        // A test's picture source failed: the client sees the connection close.
    }
    closeConnection(connection);
    updateLog(connection.id, [](LoggedRequest& entry) { entry.finished = true; });
    // Set last, so reapFinished() joins only a thread that has finished closing and logging.
    connection.done = true;
}

void FakeCameraHost::closeConnection(Connection& connection)
{
    // Under the lock, so that stop() never shuts down a descriptor number
    // that has been closed and handed out again.
    std::lock_guard lock(serverMutex_);
    ::close(connection.fd);
    // -1 tells stop() to skip shutting this connection down.
    connection.fd = -1;
}

Fault FakeCameraHost::takeFault(const HostRequest& request)
{
    std::lock_guard lock(serverMutex_);
    // Faults are tried in the order added; kAnyCode and kAnyCamera match any request. For example,
    // a fault with times 2 is handed out twice and is erased on the second use.
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if ((it->code != kAnyCode && it->code != request.code)
            || (it->camera != kAnyCamera && it->camera != request.camera))
            continue;
        // Copied before the count is decremented, so the caller sees the count as it was.
        Fault fault = *it;
        if (it->times != kAlways && --it->times <= 0)
            faults_.erase(it);
        return fault;
    }
    // No matching fault gives a default-constructed Fault.
    return Fault{};
}

void FakeCameraHost::addFault(Fault fault)
{
    std::lock_guard lock(serverMutex_);
    faults_.push_back(std::move(fault));
}

void FakeCameraHost::clearFaults()
{
    std::lock_guard lock(serverMutex_);
    faults_.clear();
}

void FakeCameraHost::logNew(int connection, const std::string& raw)
{
    LoggedRequest entry;
    entry.connection = connection;
    entry.raw = raw;
    entry.complete = raw.size() == kRequestSize;
    if (entry.complete)
        entry.request = ParseRequest(raw);
    std::lock_guard lock(logMutex_);
    log_.push_back(std::move(entry));
    // A limit of 0 means no limit; otherwise the oldest entries are dropped.
    while (logLimit_ != 0 && log_.size() > logLimit_)
        log_.pop_front();
}

void FakeCameraHost::updateLog(int connection, const std::function<void(LoggedRequest&)>& change)
{
    std::lock_guard lock(logMutex_);
    // Not found when clearLog() ran since the entry was made.
    for (auto it = log_.rbegin(); it != log_.rend(); ++it)
        if (it->connection == connection) {
            change(*it);
            return;
        }
}

std::vector<LoggedRequest> FakeCameraHost::requests() const
{
    std::lock_guard lock(logMutex_);
    return {log_.begin(), log_.end()};
}

int FakeCameraHost::countOf(int code) const
{
    std::lock_guard lock(logMutex_);
    int n = 0;
    for (const LoggedRequest& entry : log_)
        n += entry.complete && entry.request.code == code;
    return n;
}

void FakeCameraHost::clearLog()
{
    std::lock_guard lock(logMutex_);
    log_.clear();
}

void FakeCameraHost::setLogLimit(size_t entries)
{
    std::lock_guard lock(logMutex_);
    logLimit_ = entries;
}

void FakeCameraHost::setReplyObserver(ReplyObserver observer)
{
    std::lock_guard lock(observerMutex_);
    observer_ = std::move(observer);
}

void FakeCameraHost::notifyReply(const HostRequest& request, int32_t status)
{
    // The observer runs under observerMutex_, so calls from different connections never overlap,
    // and an observer that calls setReplyObserver() would deadlock.
    std::lock_guard lock(observerMutex_);
    if (observer_)
        observer_(request, status);
}

int FakeCameraHost::openConnections() const
{
    std::lock_guard lock(serverMutex_);
    int n = 0;
    for (const auto& connection : connections_)
        n += !connection->done;
    return n;
}

} // namespace orvfake
