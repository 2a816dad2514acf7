// What a connection costs the TCP server in messages and calls: every
// connection already waiting is taken on one accept notification, each with
// its events in their order; an accepted socket has its buffer sizes and
// SO_OOBINLINE from the listening socket without a call of its own; bytes
// that came with a connection are read right after its Connected; a
// connection the peer closes is freed at the end of that message, without
// a message of its own.
#include "fakes/scripted_peer.h"
#include "net/daemon_socket.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace orv;
using namespace orvtest;

namespace {

std::atomic<int> acceptsBeforeFailure{-1}; // accepts that succeed before one fails (-1: none fails)
std::atomic<int> connectionOptionCalls{0}; // setsockopt on sockets that do not listen (yet)

ws::SOCKET acceptCounting(ws::SOCKET listener, uint32_t* addr, uint16_t* port)
{
    const ws::SOCKET s = ws::accept(listener, addr, port);
    if (s == ws::INVALID_SOCKET || acceptsBeforeFailure < 0 || acceptsBeforeFailure-- > 0)
        return s;
    ws::closesocket(s); // the connection went away before it could be taken
    ws::WSASetLastError(ws::WSAECONNABORTED);
    return ws::INVALID_SOCKET;
}

int setsockoptCounting(ws::SOCKET s, int level, int name, const void* value, int length)
{
    int listening = 0;
    socklen_t len = sizeof listening;
    if (::getsockopt(static_cast<int>(s), SOL_SOCKET, SO_ACCEPTCONN, &listening, &len) == 0 && !listening)
        ++connectionOptionCalls;
    return ws::setsockopt(s, level, name, value, length);
}

const WinsockApi& countingCalls()
{
    static WinsockApi calls = [] {
        WinsockApi c = netWinsockState::RealApi();
        c.accept = acceptCounting;
        c.setsockopt = setsockoptCounting;
        return c;
    }();
    return calls;
}

// The listening side alone, its accept notifications counted and its events
// recorded as lines ("Request", "Connected 1", "Error 10053 ...").
class CountingServer : public netDaemonSocket {
public:
    using netDaemonSocket::netDaemonSocket;

    int notifications = 0;
    int purgeMessages = 0; // socket messages for no socket: the server's own
    int refuseRequest = 0; // the request (1, 2, ...) to refuse; 0: none
    std::function<void(int id)> onDataIn;
    int requests = 0;
    std::vector<std::string> events;

    uint16_t listen()
    {
        EXPECT_EQ(SetLocalHost("127.0.0.1"), 0);
        EXPECT_EQ(SetListening(true), 0);
        return GetLocalPort();
    }

protected:
    intptr_t WindowMessage(uint32_t msg, uintptr_t w, intptr_t l) override
    {
        if (msg == kListenMessage)
            ++notifications;
        if (msg == kSocketMessage && static_cast<ws::SOCKET>(w) == ws::INVALID_SOCKET)
            ++purgeMessages;
        return netDaemonSocket::WindowMessage(msg, w, l);
    }
    int FireConnectionRequest(int64_t& accept) override
    {
        events.push_back("Request");
        if (++requests == refuseRequest)
            accept = 0;
        return 0;
    }
    int FireConnected(uint16_t id, int, const std::string&) override
    {
        events.push_back("Connected " + std::to_string(id));
        return 0;
    }
    int FireDataIn(uint16_t id, std::string_view bytes, bool) override
    {
        events.push_back("DataIn " + std::to_string(id) + " " + std::string(bytes));
        if (onDataIn)
            onDataIn(id);
        return 0;
    }
    int FireDisconnected(uint16_t id, int, const std::string&) override
    {
        events.push_back("Disconnected " + std::to_string(id));
        return 0;
    }
    int FireError(int code, const std::string& text) override
    {
        events.push_back("Error " + std::to_string(code) + " " + text);
        return 0;
    }
};

struct TcpDaemonRound : ::testing::Test {
    netWinsockState winsock{countingCalls()};
    CountingServer server{winsock};

    void SetUp() override
    {
        acceptsBeforeFailure = -1;
        connectionOptionCalls = 0;
    }

    // Connections made before the server's loop runs: all wait together
    // (the system has queued them all for accept before this returns).
    std::vector<std::unique_ptr<PeerConnection>> connectWaiting(uint16_t port, int count)
    {
        std::vector<std::unique_ptr<PeerConnection>> peers;
        for (int i = 0; i < count; ++i)
            peers.push_back(std::make_unique<PeerConnection>(connectLoopback(port)));
        EXPECT_TRUE(acceptQueueHolds(static_cast<int>(server.GetListenSocket()), count));
        return peers;
    }

    // Waits, without running the loop, until n connections wait in the
    // listening socket's accept queue (a connect returns before the server's
    // side has always queued its connection).
    static bool acceptQueueHolds(int listener, int n)
    {
        QElapsedTimer t;
        t.start();
        tcp_info info{};
        socklen_t len = sizeof info;
        while ((::getsockopt(listener, IPPROTO_TCP, TCP_INFO, &info, &len) != 0 || int(info.tcpi_unacked) < n)
               && t.elapsed() < 5000) {
            QThread::msleep(1);
            len = sizeof info;
        }
        return int(info.tcpi_unacked) >= n;
    }

    size_t count(const std::string& prefix) const
    {
        return size_t(std::count_if(server.events.begin(), server.events.end(),
                                    [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }
};

// Waits, without running the loop, until the server's system has
// acknowledged every byte the client sent: they wait in the connection's
// socket, whether accepted yet or not.
bool acknowledged(int fd)
{
    QElapsedTimer t;
    t.start();
    int unacknowledged = -1;
    while ((::ioctl(fd, SIOCOUTQ, &unacknowledged) != 0 || unacknowledged > 0) && t.elapsed() < 5000)
        QThread::msleep(1);
    return unacknowledged == 0;
}

// Runs the loop one turn at a time until pred holds.
bool turnUntil(const std::function<bool()>& pred)
{
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(1);
    }
    return pred();
}

} // namespace

TEST_F(TcpDaemonRound, ConnectionsWaitingTogetherAreTakenOnOneNotification)
{
    const uint16_t port = server.listen();
    const auto peers = connectWaiting(port, 3);
    ASSERT_TRUE(waitUntil([&] { return count("Connected") == 3; }));
    pumpFor(50);
    EXPECT_EQ(server.notifications, 1);
    EXPECT_EQ(server.events, (std::vector<std::string>{"Request", "Connected 1", "Request", "Connected 2", "Request",
                                                        "Connected 3"}));
}

// A connection refused in the round is closed; the others are served.
TEST_F(TcpDaemonRound, ARequestRefusedInTheRoundClosesThatConnectionOnly)
{
    server.refuseRequest = 2;
    const uint16_t port = server.listen();
    const auto peers = connectWaiting(port, 3);
    ASSERT_TRUE(waitUntil([&] { return count("Connected") == 2; }));
    EXPECT_TRUE(waitUntil([&] { return peerClosed(peers[1]->fd()); }));
    EXPECT_EQ(server.events,
              (std::vector<std::string>{"Request", "Connected 1", "Request", "Request", "Connected 2"}));
    EXPECT_FALSE(peerClosed(peers[0]->fd()));
    EXPECT_FALSE(peerClosed(peers[2]->fd()));
    EXPECT_EQ(server.notifications, 1);
}

// An accept that fails in the round is reported as the notification's own
// would be and ends the round: the next connection waits for a notification
// of its own.
TEST_F(TcpDaemonRound, AnAcceptFailingInTheRoundIsReportedAndEndsIt)
{
    acceptsBeforeFailure = 1;
    const uint16_t port = server.listen();
    const auto peers = connectWaiting(port, 3);
    ASSERT_TRUE(waitUntil([&] { return count("Connected") == 2; }));
    EXPECT_EQ(server.events, (std::vector<std::string>{"Request", "Connected 1", "Request",
                                                        "Error 10053 ACCEPT: [10053] Software caused connection abort",
                                                        "Request", "Connected 2"}));
    EXPECT_EQ(server.notifications, 2);
}

// The accepted sockets have the sizes and SO_OOBINLINE from the listening
// socket: no option call is made for them; a size changed while listening
// is set on each new connection.
TEST_F(TcpDaemonRound, AcceptedSocketsHaveTheirOptionsFromTheListeningSocket)
{
    server.InBufferSize = 65536;
    server.OutBufferSize = 32768;
    const uint16_t port = server.listen();
    connectionOptionCalls = 0; // those the listening socket took before it listened
    auto expectOptions = [&](int id, int rcvbuf, int sndbuf) {
        const int s = static_cast<int>(server.Connection(id)->GetSocket());
        const int fresh = ::socket(AF_INET, SOCK_STREAM, 0); // what the sizes give on this system
        ASSERT_EQ(::setsockopt(fresh, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof rcvbuf), 0);
        ASSERT_EQ(::setsockopt(fresh, SOL_SOCKET, SO_SNDBUF, &sndbuf, sizeof sndbuf), 0);
        auto option = [](int fd, int name) {
            int v = 0;
            socklen_t len = sizeof v;
            ::getsockopt(fd, SOL_SOCKET, name, &v, &len);
            return v;
        };
        EXPECT_EQ(option(s, SO_RCVBUF), option(fresh, SO_RCVBUF)) << id;
        EXPECT_EQ(option(s, SO_SNDBUF), option(fresh, SO_SNDBUF)) << id;
        EXPECT_EQ(option(s, SO_OOBINLINE), 1) << id;
        EXPECT_EQ(server.Connection(id)->GetInBufferSize(), rcvbuf) << id;
        EXPECT_EQ(server.Connection(id)->GetOutBufferSize(), sndbuf) << id;
        ::close(fresh);
    };
    PeerConnection first(connectLoopback(port));
    ASSERT_TRUE(waitUntil([&] { return count("Connected") == 1; }));
    expectOptions(1, 65536, 32768);
    EXPECT_EQ(connectionOptionCalls.load(), 0);

    server.InBufferSize = 16384;
    PeerConnection second(connectLoopback(port));
    ASSERT_TRUE(waitUntil([&] { return count("Connected") == 2; }));
    expectOptions(2, 16384, 32768);
    EXPECT_GT(connectionOptionCalls.load(), 0);
}

TEST_F(TcpDaemonRound, AConnectionThePeerClosesIsFreedAtTheEndOfThatMessage)
{
    const uint16_t port = server.listen();
    {
        PeerConnection peer(connectLoopback(port));
        ASSERT_TRUE(waitUntil([&] { return count("Connected") == 1; }));
        peer.closeGracefully();
        ASSERT_TRUE(waitUntil([&] { return count("Disconnected") == 1; }));
    }
    EXPECT_EQ(server.Connection(1), nullptr);
    EXPECT_EQ(server.HighestConnectionId(), 0);
    EXPECT_EQ(server.PendingReleases(), 0);
    pumpFor(50);
    EXPECT_EQ(server.purgeMessages, 0);
}

// Bytes that came with a connection are read right after its Connected
// event, in the turn of the loop that accepts it, as its read notification
// would read them: a peer that speaks first is served without a further
// turn. Each connection's events keep their order.
TEST_F(TcpDaemonRound, BytesThatCameWithAConnectionAreReadRightAfterItsConnected)
{
    const uint16_t port = server.listen();
    const auto peers = connectWaiting(port, 2);
    ASSERT_TRUE(peers[0]->write("first"));
    ASSERT_TRUE(peers[1]->write("second"));
    ASSERT_TRUE(acknowledged(peers[0]->fd()));
    ASSERT_TRUE(acknowledged(peers[1]->fd()));
    ASSERT_TRUE(turnUntil([&] { return count("Connected") == 2; }));
    EXPECT_EQ(server.events, (std::vector<std::string>{"Request", "Connected 1", "DataIn 1 first", "Request",
                                                        "Connected 2", "DataIn 2 second"}));
    EXPECT_EQ(server.notifications, 1);
}

// A connection closed by its handler in that first read is freed once the
// accept notification is over, and its socket is closed with it.
TEST_F(TcpDaemonRound, AConnectionClosedInItsFirstReadIsFreedAfterTheAcceptNotification)
{
    const uint16_t port = server.listen();
    server.onDataIn = [&](int id) { EXPECT_EQ(server.SetConnectionConnected(id, 0), 0); };
    PeerConnection peer(connectLoopback(port));
    ASSERT_TRUE(peer.write("bye"));
    ASSERT_TRUE(acknowledged(peer.fd()));
    ASSERT_TRUE(turnUntil([&] { return count("Connected") == 1; }));
    EXPECT_EQ(server.events, (std::vector<std::string>{"Request", "Connected 1", "DataIn 1 bye", "Disconnected 1"}));
    EXPECT_EQ(server.Connection(1), nullptr);
    EXPECT_EQ(server.PendingReleases(), 0);
    EXPECT_TRUE(peer.waitForClose());
    pumpFor(50);
    EXPECT_EQ(server.purgeMessages, 0);
}
