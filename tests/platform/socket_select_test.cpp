// The Winsock-shaped socket layer: one-shot notifications, their
// generations, resets, would-block sends, the descriptor flags, and
// notifications for many sockets and on other threads.
#include "platform/message_pump.h"
#include "platform/message_target.h"
#include "platform/sockets/winsock.h"
#include "support/loopback_listener.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <atomic>
#include <memory>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace orv;

namespace {

// Message number for the notifications of connected sockets; the accept tests use 1128 for the
// listener so those can be told apart.
const uint32_t kMsg = 1125;

// One received notification: event and error come from the lParam, and current says whether the
// layer still judged it to match the socket's selection when it was handled.
struct Note {
    ws::SOCKET s;
    uint16_t event;
    uint16_t error;
    bool current;
};

// A message target that records socket notifications.
struct Recorder {
    std::vector<Note> notes;
    // Only kMsg messages are recorded; every other message is ignored and returns 0.
    MessageTarget target{[this](uint32_t msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg == kMsg)
            note(w, l);
        return 0;
    }};
    void note(WPARAM w, LPARAM l)
    {
        const auto s = static_cast<ws::SOCKET>(w);
        // Currency is checked at handling time, so a notice posted before the socket was
        // reselected or closed is recorded as stale.
        notes.push_back({s, ws::WSAGETSELECTEVENT(l), ws::WSAGETSELECTERROR(l), ws::WSAIsCurrentNotification(s, l)});
    }
    // Only current notes of the event count; stale ones are excluded.
    int count(uint16_t event) const
    {
        int n = 0;
        for (const Note& x : notes)
            n += x.event == event && x.current;
        return n;
    }
    // False when fewer than n current notes of the event arrive within ms milliseconds (5000 by
    // default).
    bool waitFor(uint16_t event, int n = 1, int ms = 5000)
    {
        return orvtest::waitUntil([&] { return count(event) >= n; }, ms);
    }
};

// A blocking listener on 127.0.0.1 in the test's own thread.
using Listener = orvtest::LoopbackListener;

// Kept in network byte order, the order the layer's address arguments and results use.
const uint32_t kLoopback = htonl(INADDR_LOOPBACK);
// FD_ACCEPT is not included; only listeners select it.
const long kAll = ws::FD_READ | ws::FD_WRITE | ws::FD_CONNECT | ws::FD_CLOSE;

// Bytes received by the socket and not read yet (-1 when it cannot tell).
int unread(ws::SOCKET s)
{
    int n = 0;
    // FIONREAD reports the unread byte count; -1 when the ioctl fails.
    return ::ioctl(s, FIONREAD, &n) == 0 ? n : -1;
}

// A listening socket of the layer on 127.0.0.1 (backlog 5), at `port`.
ws::SOCKET listenOnLoopback(uint16_t& port)
{
    const ws::SOCKET listener = ws::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose a free port, which getsockname then writes into port; the
    // address output is not wanted.
    EXPECT_EQ(ws::bind(listener, kLoopback, 0), 0);
    EXPECT_EQ(ws::listen(listener, 5), 0);
    EXPECT_EQ(ws::getsockname(listener, nullptr, &port), 0);
    return listener;
}

// A blocking client socket connected to the port on 127.0.0.1.
int connectClient(uint16_t port)
{
    // A raw system socket outside the layer, used as the remote end of a layer listener.
    const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = kLoopback;
    sa.sin_port = htons(port);
    EXPECT_EQ(::connect(c, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    return c;
}

// A selected client socket connected to the listener; returns the peer's fd.
int connectSelected(Recorder& rec, Listener& l, ws::SOCKET& s)
{
    s = ws::socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_NE(s, ws::INVALID_SOCKET);
    EXPECT_EQ(ws::WSAAsyncSelect(s, rec.target.handle(), kMsg, kAll), 0);
    // Even on loopback the layer's connect returns SOCKET_ERROR with WSAEWOULDBLOCK; the result
    // arrives later as FD_CONNECT.
    EXPECT_EQ(ws::connect(s, kLoopback, l.port()), ws::SOCKET_ERROR);
    EXPECT_EQ(ws::WSAGetLastError(), ws::WSAEWOULDBLOCK); // the outcome is always posted
    // The listener must accept before FD_CONNECT is awaited; the helper returns only once that
    // notification has been seen.
    const int peer = l.accept();
    EXPECT_TRUE(rec.waitFor(ws::FD_CONNECT));
    return peer;
}

} // namespace

TEST(SocketLayer, ErrnoAndResolverResultsBecomeWinsockCodes)
{
    // Pairs of errno and the Winsock number expected; EAGAIN and EINPROGRESS share one code, and
    // EBADF and ENOTSOCK share another.
    const std::pair<int, int> errnos[] = {
        {ECONNREFUSED, 10061}, {ETIMEDOUT, 10060}, {EHOSTUNREACH, 10065}, {ENETUNREACH, 10051},
        {ECONNRESET, 10054},   {ECONNABORTED, 10053}, {EAGAIN, 10035},    {EINPROGRESS, 10035},
        {ENOTCONN, 10057},     {EBADF, 10038},        {ENOTSOCK, 10038},  {EADDRINUSE, 10048},
        {EMFILE, 10024},       {EINVAL, 10022},
    };
    for (auto [err, code] : errnos)
        EXPECT_EQ(ws::WinsockErrorFromErrno(err), code) << "errno " << err;
    // Each resolver result is passed with 0 as the second argument.
    EXPECT_EQ(ws::WinsockErrorFromResolver(EAI_NONAME, 0), 11001);
    EXPECT_EQ(ws::WinsockErrorFromResolver(EAI_AGAIN, 0), 11002);
    EXPECT_EQ(ws::WinsockErrorFromResolver(EAI_FAIL, 0), 11003);
    EXPECT_EQ(ws::WinsockErrorFromResolver(EAI_NODATA, 0), 11004);
}

TEST(SocketLayer, EachSystemCallOfTheLayerIsCounted)
{
    // Only the difference from start is checked, so calls made by earlier tests do not matter.
    const uint64_t start = ws::SystemCallCount();
    const ws::SOCKET s = ws::socket(AF_INET, SOCK_STREAM, 0); // 1
    ASSERT_NE(s, ws::INVALID_SOCKET);
    const int on = 1;
    EXPECT_EQ(ws::setsockopt(s, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on), 0); // 2
    int value = 0;
    int len = sizeof value;
    EXPECT_EQ(ws::getsockopt(s, SOL_SOCKET, SO_KEEPALIVE, &value, &len), 0); // 3
    // A negative option length is refused by the layer itself and adds nothing to the count.
    EXPECT_EQ(ws::setsockopt(s, SOL_SOCKET, SO_KEEPALIVE, &on, -1), ws::SOCKET_ERROR); // refused before any call
    char byte;
    // The recv on an unconnected socket still reaches the system and counts, though it fails.
    EXPECT_EQ(ws::recv(s, &byte, 1, 0), ws::SOCKET_ERROR); // 4: not connected
    EXPECT_EQ(ws::closesocket(s), 0); // 5
    // After the first close the descriptor is no longer the layer's, so the second close fails
    // without any system call.
    EXPECT_EQ(ws::closesocket(s), ws::SOCKET_ERROR); // not a socket of the layer: no call
    EXPECT_EQ(ws::SystemCallCount() - start, 5u);
}

TEST(SocketLayer, SocketsAreNonBlockingAndCloseOnExec)
{
    const ws::SOCKET s = ws::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_NE(s, ws::INVALID_SOCKET);
    // The layer makes its sockets non-blocking and close-on-exec at creation.
    EXPECT_TRUE(::fcntl(s, F_GETFD) & FD_CLOEXEC);
    EXPECT_TRUE(::fcntl(s, F_GETFL) & O_NONBLOCK);
    EXPECT_EQ(ws::closesocket(s), 0);
    EXPECT_EQ(ws::closesocket(s), ws::SOCKET_ERROR);
    // Closing twice reports WSAENOTSOCK.
    EXPECT_EQ(ws::WSAGetLastError(), ws::WSAENOTSOCK);
}

TEST(SocketLayer, AddressesAndNames)
{
    EXPECT_EQ(ws::inet_addr("127.0.0.1"), kLoopback);
    // A string that is not an address gives kAddrNone.
    EXPECT_EQ(ws::inet_addr("not an address"), ws::kAddrNone);
    EXPECT_EQ(ws::inet_ntoa(kLoopback), "127.0.0.1");
    uint32_t addr = 0;
    EXPECT_EQ(ws::gethostbyname("localhost", &addr), 0);
    EXPECT_EQ(addr, kLoopback);
    // An empty name fails with WSAHOST_NOT_FOUND and leaves its code for WSAGetLastError.
    EXPECT_EQ(ws::gethostbyname("", &addr), ws::SOCKET_ERROR);
    EXPECT_EQ(ws::WSAGetLastError(), ws::WSAHOST_NOT_FOUND);
}

TEST(SocketLayer, ConnectThenWriteOnceAndReadOnceUntilTheNextRecv)
{
    Recorder rec;
    Listener l;
    ws::SOCKET s;
    const int peer = connectSelected(rec, l, s);
    ASSERT_TRUE(rec.waitFor(ws::FD_WRITE));
    // FD_CONNECT comes first, and with error 0 for a connect that succeeded.
    EXPECT_EQ(rec.notes.front().event, ws::FD_CONNECT);
    EXPECT_EQ(rec.notes.front().error, 0);

    ASSERT_EQ(::send(peer, "abcdef", 6, 0), 6);
    ASSERT_TRUE(rec.waitFor(ws::FD_READ));
    // These bytes arrive while the first FD_READ is unanswered; no second FD_READ is posted until
    // a recv.
    ASSERT_EQ(::send(peer, "ghij", 4, 0), 4);
    orvtest::pumpFor(150);
    EXPECT_EQ(rec.count(ws::FD_READ), 1); // not again before a recv

    char buf[4];
    // Reading 4 of the 10 bytes leaves 6, so the recv re-arms FD_READ and a second one is posted.
    EXPECT_EQ(ws::recv(s, buf, 4, 0), 4); // data is left: one more FD_READ
    ASSERT_TRUE(rec.waitFor(ws::FD_READ, 2));
    char rest[16];
    // The remaining 6 are read; nothing is left, so no third FD_READ follows.
    EXPECT_EQ(ws::recv(s, rest, sizeof rest, 0), 6);
    orvtest::pumpFor(150);
    EXPECT_EQ(rec.count(ws::FD_READ), 2);
    EXPECT_EQ(rec.count(ws::FD_WRITE), 1);
    EXPECT_EQ(rec.count(ws::FD_CONNECT), 1);
    EXPECT_EQ(rec.count(ws::FD_CLOSE), 0);
    ::close(peer);
    // The peer's graceful close gives one FD_CLOSE with error 0.
    ASSERT_TRUE(rec.waitFor(ws::FD_CLOSE));
    EXPECT_EQ(rec.notes.back().error, 0);
    orvtest::pumpFor(150);
    EXPECT_EQ(rec.count(ws::FD_CLOSE), 1);
    ws::closesocket(s);
}

TEST(SocketLayer, ASocketIsWatchedFromOneEntryForItsLife)
{
    // The set is told of a socket once, when it connects; reads, sends,
    // what is posted and the close change nothing there: each of those is
    // the one call it is.
    Recorder rec;
    Listener l;
    // The thread's set is made with its first selected socket.
    const ws::SOCKET first = ws::socket(AF_INET, SOCK_STREAM, 0);
    // Selecting this first socket creates the thread's watch set, so the counts below do not
    // include making it.
    ws::WSAAsyncSelect(first, rec.target.handle(), kMsg, kAll);
    const ws::SOCKET s = ws::socket(AF_INET, SOCK_STREAM, 0);
    uint64_t before = ws::SystemCallCount();
    ASSERT_EQ(ws::WSAAsyncSelect(s, rec.target.handle(), kMsg, kAll), 0);
    // Selecting an unconnected socket only records the wish and makes no system call.
    EXPECT_EQ(ws::SystemCallCount() - before, 0u); // nothing to watch before the connect
    before = ws::SystemCallCount();
    EXPECT_EQ(ws::connect(s, kLoopback, l.port()), ws::SOCKET_ERROR);
    // Two calls: the connect itself and entering the socket in the set.
    EXPECT_EQ(ws::SystemCallCount() - before, 2u); // the connect and the entry
    const int peer = l.accept();
    ASSERT_TRUE(rec.waitFor(ws::FD_WRITE));
    before = ws::SystemCallCount();
    EXPECT_EQ(ws::send(s, "ping", 4, 0), 4);
    // A send costs exactly its own call, with no extra call to re-arm notifications.
    EXPECT_EQ(ws::SystemCallCount() - before, 1u);
    ASSERT_EQ(::send(peer, "pong", 4, 0), 4);
    ASSERT_TRUE(rec.waitFor(ws::FD_READ));
    char buf[16];
    before = ws::SystemCallCount();
    EXPECT_EQ(ws::recv(s, buf, sizeof buf, 0), 4);
    EXPECT_EQ(ws::SystemCallCount() - before, 1u);
    ASSERT_EQ(::recv(peer, buf, sizeof buf, 0), 4);
    ::close(peer);
    ASSERT_TRUE(rec.waitFor(ws::FD_CLOSE));
    // The end came with nothing before it: reading it asks nothing more.
    before = ws::SystemCallCount();
    // After the end was reported with no data before it, the layer answers 0 from what it already
    // knows; both recvs make no system call.
    EXPECT_EQ(ws::recv(s, buf, sizeof buf, 0), 0);
    EXPECT_EQ(ws::recv(s, buf, sizeof buf, 0), 0);
    EXPECT_EQ(ws::SystemCallCount() - before, 0u);
    before = ws::SystemCallCount();
    EXPECT_EQ(ws::closesocket(s), 0);
    // Closing is a single call; removing the socket from the set costs nothing extra.
    EXPECT_EQ(ws::SystemCallCount() - before, 1u);
    ws::closesocket(first);
}

TEST(SocketLayer, WhatComesWithTheConnectIsReportedAfterIt)
{
    // A peer that greets as it accepts: the greeting's edge may come with
    // the connect's, and is still reported, after FD_CONNECT and FD_WRITE.
    Recorder rec;
    Listener l;
    const ws::SOCKET s = ws::socket(AF_INET, SOCK_STREAM, 0);
    ws::WSAAsyncSelect(s, rec.target.handle(), kMsg, kAll);
    ws::connect(s, kLoopback, l.port());
    const int peer = l.accept();
    // The greeting and the half-close follow the accept at once, so their readiness may be seen
    // together with the connect's.
    ASSERT_EQ(::send(peer, "220 hello\r\n", 11, 0), 11);
    ::shutdown(peer, SHUT_WR);
    ASSERT_TRUE(rec.waitFor(ws::FD_CLOSE));
    std::vector<uint16_t> order;
    for (const Note& n : rec.notes)
        order.push_back(n.event);
    // Even so, the order posted is connect, write, read, close.
    EXPECT_EQ(order, (std::vector<uint16_t>{ws::FD_CONNECT, ws::FD_WRITE, ws::FD_READ, ws::FD_CLOSE}));
    char buf[32];
    EXPECT_EQ(ws::recv(s, buf, sizeof buf, 0), 11);
    // The 11 greeting bytes come first, then 0 for the end.
    EXPECT_EQ(ws::recv(s, buf, sizeof buf, 0), 0);
    ::close(peer);
    ws::closesocket(s);
}

TEST(SocketLayer, AReadThatFillsItsBufferIsReportedAgainOnlyWhenDataIsLeft)
{
    // Exactly what was there: no second FD_READ. More than the buffer: one.
    for (const size_t sent : {size_t(8), size_t(12)}) {
        SCOPED_TRACE(sent);
        Recorder rec;
        Listener l;
        ws::SOCKET s;
        const int peer = connectSelected(rec, l, s);
        ASSERT_EQ(::send(peer, "abcdefghijkl", sent, 0), ssize_t(sent));
        ASSERT_TRUE(rec.waitFor(ws::FD_READ));
        // Waits until every sent byte is in the socket, so what the recv leaves behind is known.
        ASSERT_TRUE(orvtest::waitUntil([&] { return unread(s) == int(sent); })); // everything has come
        char buf[8];
        EXPECT_EQ(ws::recv(s, buf, sizeof buf, 0), 8);
        if (sent > 8)
            EXPECT_TRUE(rec.waitFor(ws::FD_READ, 2));
        orvtest::pumpFor(150);
        // One FD_READ when the recv emptied the socket, two when 4 bytes were left.
        EXPECT_EQ(rec.count(ws::FD_READ), sent > 8 ? 2 : 1);
        ::close(peer);
        ws::closesocket(s);
    }
}

TEST(SocketLayer, AReceiveIntoSeveralBuffersFillsThemInTurn)
{
    Recorder rec;
    Listener l;
    ws::SOCKET s;
    const int peer = connectSelected(rec, l, s);
    ASSERT_EQ(::send(peer, "0123456789", 10, 0), 10);
    ASSERT_TRUE(rec.waitFor(ws::FD_READ));
    ASSERT_TRUE(orvtest::waitUntil([&] { return unread(s) == 10; }));
    char a[3], b[4], c[16];
    // Buffers of 3, 4 and 16 bytes; the 10 bytes fill a, then b, then the first 3 of c.
    const ws::WSABUF buffers[3] = {{a, 3}, {b, 4}, {c, sizeof c}};
    const uint64_t before = ws::SystemCallCount();
    // The whole scatter read is one system call.
    EXPECT_EQ(ws::WSARecv(s, buffers, 3, 0), 10);
    EXPECT_EQ(ws::SystemCallCount() - before, 1u);
    EXPECT_EQ(std::string(a, 3) + std::string(b, 4) + std::string(c, 3), "0123456789");
    // Nothing is left to read, so the call fails with WSAEWOULDBLOCK.
    EXPECT_EQ(ws::WSARecv(s, buffers, 3, 0), ws::SOCKET_ERROR);
    EXPECT_EQ(ws::WSAGetLastError(), ws::WSAEWOULDBLOCK);
    // A negative buffer length is refused with WSAEINVAL.
    const ws::WSABUF negative = {a, -1};
    EXPECT_EQ(ws::WSARecv(s, &negative, 1, 0), ws::SOCKET_ERROR);
    EXPECT_EQ(ws::WSAGetLastError(), ws::WSAEINVAL);
    ::close(peer);
    ASSERT_TRUE(rec.waitFor(ws::FD_CLOSE));
    // Once the peer has closed, the read returns 0.
    EXPECT_EQ(ws::WSARecv(s, buffers, 3, 0), 0);
    ws::closesocket(s);
}

TEST(SocketLayer, RefusedConnectArrivesAsFdConnectWithTheError)
{
    Recorder rec;
    uint16_t port;
    {
        // The listener is destroyed at the end of this block, so connecting to its port is
        // refused.
        Listener gone;
        port = gone.port();
    }
    const ws::SOCKET s = ws::socket(AF_INET, SOCK_STREAM, 0);
    ws::WSAAsyncSelect(s, rec.target.handle(), kMsg, kAll);
    EXPECT_EQ(ws::connect(s, kLoopback, port), ws::SOCKET_ERROR);
    EXPECT_EQ(ws::WSAGetLastError(), ws::WSAEWOULDBLOCK);
    // The outcome is posted, never delivered inside the connect call, so nothing has been recorded
    // yet.
    EXPECT_TRUE(rec.notes.empty()); // posted, never delivered inside the call
    ASSERT_TRUE(rec.waitFor(ws::FD_CONNECT));
    orvtest::pumpFor(100);
    // A refused connect gives just the one FD_CONNECT, with no FD_WRITE or FD_CLOSE after it.
    ASSERT_EQ(rec.notes.size(), 1u);
    EXPECT_EQ(rec.notes[0].error, ws::WSAECONNREFUSED);
    ws::closesocket(s);
}

TEST(SocketLayer, ResetGivesFdCloseWithTheErrorAndRecvReportsIt)
{
    Recorder rec;
    Listener l;
    ws::SOCKET s;
    const int peer = connectSelected(rec, l, s);
    // Linger on with a zero timeout makes the peer's close send a reset instead of a graceful end.
    linger lg{1, 0};
    ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
    ::close(peer);
    ASSERT_TRUE(rec.waitFor(ws::FD_CLOSE));
    // The reset arrives as FD_CLOSE carrying WSAECONNRESET, and the next recv reports the same
    // error.
    EXPECT_EQ(rec.notes.back().error, ws::WSAECONNRESET);
    char buf[8];
    EXPECT_EQ(ws::recv(s, buf, sizeof buf, 0), ws::SOCKET_ERROR);
    EXPECT_EQ(ws::WSAGetLastError(), ws::WSAECONNRESET);
    ws::closesocket(s);
}

TEST(SocketLayer, WriteIsReportedAgainOnlyAfterASendThatWouldBlock)
{
    Recorder rec;
    Listener l;
    ws::SOCKET s;
    // Small buffers on both ends make the sends below fill up and block quickly.
    int small = 4096;
    const int peer = connectSelected(rec, l, s);
    ::setsockopt(peer, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    ws::setsockopt(s, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    ASSERT_TRUE(rec.waitFor(ws::FD_WRITE));
    const std::string chunk(65536, 'q');
    size_t sent = 0;
    // Sends until one would block; a send may accept only part of the 65536 bytes, and sent adds
    // up what each took.
    for (;;) {
        const int n = ws::send(s, chunk.data(), static_cast<int>(chunk.size()), 0);
        if (n == ws::SOCKET_ERROR) {
            EXPECT_EQ(ws::WSAGetLastError(), ws::WSAEWOULDBLOCK);
            break;
        }
        sent += static_cast<size_t>(n);
    }
    orvtest::pumpFor(100);
    // The sends that succeeded posted no new FD_WRITE; only the first one is seen.
    EXPECT_EQ(rec.count(ws::FD_WRITE), 1);
    std::string drained;
    char buf[65536];
    // Draining all sent bytes at the peer frees buffer space, which after the blocked send is
    // reported as a second FD_WRITE.
    while (drained.size() < sent) {
        const ssize_t n = ::recv(peer, buf, sizeof buf, 0);
        ASSERT_GT(n, 0);
        drained.append(buf, static_cast<size_t>(n));
    }
    ASSERT_TRUE(rec.waitFor(ws::FD_WRITE, 2));
    orvtest::pumpFor(100);
    EXPECT_EQ(rec.count(ws::FD_WRITE), 2);
    ::close(peer);
    ws::closesocket(s);
}

TEST(SocketLayer, SendToAClosedPeerFailsWithoutSignal)
{
    Recorder rec;
    Listener l;
    ws::SOCKET s;
    const int peer = connectSelected(rec, l, s);
    linger lg{1, 0};
    ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
    ::close(peer);
    ASSERT_TRUE(rec.waitFor(ws::FD_CLOSE));
    int rc = 0;
    // Up to five sends, stopping at the first failure.
    for (int i = 0; i < 5 && rc != ws::SOCKET_ERROR; ++i)
        rc = ws::send(s, "x", 1, 0);
    // The failed send returns SOCKET_ERROR rather than ending the process with a signal.
    EXPECT_EQ(rc, ws::SOCKET_ERROR); // and the process is still here
    ws::closesocket(s);
}

TEST(SocketLayer, NotificationsOfAnEarlierSelectionOrAClosedSocketAreStale)
{
    Recorder rec;
    Listener l;
    ws::SOCKET s;
    const int peer = connectSelected(rec, l, s);
    ASSERT_TRUE(rec.waitFor(ws::FD_WRITE));
    // A notification made for the current selection, delivered only after
    // the selection was cancelled, arrives marked stale.
    const LPARAM before = ws::WSAMakeSelectReply(s, ws::FD_READ, 0);
    EXPECT_TRUE(ws::WSAIsCurrentNotification(s, before));
    // A mask of 0 replaces the selection; from here the lParam made above belongs to an earlier
    // one.
    ws::WSAAsyncSelect(s, rec.target.handle(), kMsg, 0);
    rec.target.post(kMsg, static_cast<WPARAM>(s), before);
    // The third note, after FD_CONNECT and FD_WRITE, is the hand-posted one, and it is recorded as
    // stale.
    ASSERT_TRUE(orvtest::waitUntil([&] { return rec.notes.size() == 3; }));
    EXPECT_FALSE(rec.notes.back().current);
    ASSERT_EQ(::send(peer, "data", 4, 0), 4);
    orvtest::pumpFor(150);
    // With mask 0, the peer's data produces no notification.
    EXPECT_EQ(rec.notes.size(), 3u); // nothing is reported with mask 0

    // The descriptor number comes back for the next socket: old ones stay stale.
    ws::closesocket(s);
    const ws::SOCKET again = ws::socket(AF_INET, SOCK_STREAM, 0);
    // The new socket gets the same descriptor number as the closed one.
    EXPECT_EQ(again, s);
    ws::WSAAsyncSelect(again, rec.target.handle(), kMsg, kAll);
    rec.target.post(kMsg, static_cast<WPARAM>(again), before);
    ASSERT_TRUE(orvtest::waitUntil([&] { return rec.notes.size() == 4; }));
    // Though the number matches and a fresh selection is made, the old lParam is still stale.
    EXPECT_FALSE(rec.notes.back().current);
    ws::closesocket(again);
    ::close(peer);
}

TEST(SocketLayer, AcceptIsReportedOncePerAccept)
{
    Recorder rec;
    uint16_t port = 0;
    const ws::SOCKET listener = listenOnLoopback(port);
    // The listener is selected for FD_ACCEPT alone, under message 1128.
    ws::WSAAsyncSelect(listener, rec.target.handle(), 1128, ws::FD_ACCEPT);

    std::vector<int> clients;
    for (int i = 0; i < 2; ++i)
        clients.push_back(connectClient(port));
    int accepts = 0;
    rec.target.setWindowProc([&](uint32_t msg, WPARAM, LPARAM l) -> LRESULT {
        if (msg == 1128 && ws::WSAGETSELECTEVENT(l) == ws::FD_ACCEPT)
            ++accepts;
        return 0;
    });
    ASSERT_TRUE(orvtest::waitUntil([&] { return accepts == 1; }));
    orvtest::pumpFor(100);
    // Two connections are waiting, but only one FD_ACCEPT is posted until an accept takes one.
    EXPECT_EQ(accepts, 1); // two are waiting, but one notification until accept
    uint32_t addr = 0;
    // The peer's address is written into addr in network order; the port output is not wanted.
    const ws::SOCKET a = ws::accept(listener, &addr, nullptr);
    ASSERT_NE(a, ws::INVALID_SOCKET);
    EXPECT_EQ(addr, kLoopback);
    // An accepted socket gets the same non-blocking and close-on-exec flags as one the layer
    // creates.
    EXPECT_TRUE(::fcntl(a, F_GETFL) & O_NONBLOCK);
    EXPECT_TRUE(::fcntl(a, F_GETFD) & FD_CLOEXEC);
    // The accept re-arms FD_ACCEPT, and the second waiting connection brings a second
    // notification.
    ASSERT_TRUE(orvtest::waitUntil([&] { return accepts == 2; }));
    ws::closesocket(a);
    ws::closesocket(listener);
    for (int c : clients)
        ::close(c);
}

TEST(SocketLayer, AnAcceptedSocketIsEnteredInTheSetWhenTheLoopNextTurns)
{
    // Selecting a socket taken in an accept notification costs no call: it
    // is entered after that handler, and its notifications (what came with
    // it included) arrive as ever. One closed in that handler never is.
    Recorder rec;
    uint16_t port = 0;
    const ws::SOCKET listener = listenOnLoopback(port);
    std::vector<ws::SOCKET> accepted;
    std::vector<uint64_t> selectCalls, closeCalls;
    bool closeAtOnce = false;
    // Handles socket notifications and, for each FD_ACCEPT, accepts and selects the new socket
    // inside the handler, counting the calls each step costs.
    rec.target.setWindowProc([&](uint32_t msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg == kMsg) {
            rec.note(w, l);
        } else if (msg == 1128 && ws::WSAGETSELECTEVENT(l) == ws::FD_ACCEPT) {
            const ws::SOCKET a = ws::accept(listener, nullptr, nullptr);
            // An accept that finds nothing waiting is skipped.
            if (a == ws::INVALID_SOCKET)
                return 0;
            uint64_t before = ws::SystemCallCount();
            EXPECT_EQ(ws::WSAAsyncSelect(a, rec.target.handle(), kMsg, ws::FD_READ | ws::FD_WRITE | ws::FD_CLOSE), 0);
            selectCalls.push_back(ws::SystemCallCount() - before);
            if (closeAtOnce) {
                before = ws::SystemCallCount();
                EXPECT_EQ(ws::closesocket(a), 0);
                closeCalls.push_back(ws::SystemCallCount() - before);
            } else {
                accepted.push_back(a);
            }
        }
        return 0;
    });
    ASSERT_EQ(ws::WSAAsyncSelect(listener, rec.target.handle(), 1128, ws::FD_ACCEPT), 0);

    const int kept = connectClient(port);
    ASSERT_EQ(::send(kept, "hi", 2, 0), 2);
    ASSERT_TRUE(orvtest::waitUntil([&] { return accepted.size() == 1; }));
    // Selecting inside the handler cost no call; the socket is entered in the set after the
    // handler returns.
    EXPECT_EQ(selectCalls, (std::vector<uint64_t>{0}));
    ASSERT_TRUE(rec.waitFor(ws::FD_WRITE));
    // The FD_WRITE and the FD_READ for the "hi" sent before the accept still arrive.
    ASSERT_TRUE(rec.waitFor(ws::FD_READ));
    char buf[8];
    EXPECT_EQ(ws::recv(accepted[0], buf, sizeof buf, 0), 2);
    ::close(kept);
    ASSERT_TRUE(rec.waitFor(ws::FD_CLOSE));
    EXPECT_EQ(ws::recv(accepted[0], buf, sizeof buf, 0), 0);

    // From here each accepted socket is closed inside the same handler that selected it.
    closeAtOnce = true;
    const int shortLived = connectClient(port);
    ASSERT_TRUE(orvtest::waitUntil([&] { return closeCalls.size() == 1; }));
    EXPECT_EQ(selectCalls, (std::vector<uint64_t>{0, 0}));
    // That close costs only the close call, since the socket was never entered in the set.
    EXPECT_EQ(closeCalls, (std::vector<uint64_t>{1}));
    // The client sees the end of the stream from that close.
    EXPECT_TRUE(orvtest::waitUntil([&] { return ::recv(shortLived, buf, sizeof buf, MSG_DONTWAIT) == 0; }));
    orvtest::pumpFor(50);
    // The socket closed at once never produced a notification.
    EXPECT_EQ(rec.notes.size(), 3u); // the kept one's FD_WRITE, FD_READ and FD_CLOSE only
    ::close(shortLived);
    ws::closesocket(accepted[0]);
    ws::closesocket(listener);
}

TEST(SocketLayer, ACloseWhileDataWaitsUnreadIsReportedWithoutARecv)
{
    // FD_READ is out and nothing has read: the peer's close (graceful or a
    // reset) still comes, once, and the data that came first is still read
    // before the end (or the reset) shows.
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "graceful");
        Recorder rec;
        Listener l;
        ws::SOCKET s;
        const int peer = connectSelected(rec, l, s);
        ASSERT_EQ(::send(peer, "held", 4, 0), 4);
        ASSERT_TRUE(rec.waitFor(ws::FD_READ));
        // Runs the loop without reading, so the FD_READ stays answered by no recv.
        orvtest::pumpFor(50);
        if (reset) {
            linger lg{1, 0};
            ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
        }
        ::close(peer);
        // A longer 10000 ms limit is allowed for the close to be seen.
        ASSERT_TRUE(rec.waitFor(ws::FD_CLOSE, 1, 10000));
        EXPECT_EQ(rec.notes.back().error, reset ? ws::WSAECONNRESET : 0);
        orvtest::pumpFor(150);
        EXPECT_EQ(rec.count(ws::FD_CLOSE), 1);
        // Still only the single FD_READ; the close did not bring another.
        EXPECT_EQ(rec.count(ws::FD_READ), 1);
        char buf[8];
        // The 4 bytes that came before the close are still read first.
        EXPECT_EQ(ws::recv(s, buf, sizeof buf, 0), 4);
        if (!reset) {
            EXPECT_EQ(ws::recv(s, buf, sizeof buf, 0), 0);
        } else {
            // After the data, the reset shows as an error instead of the end.
            EXPECT_EQ(ws::recv(s, buf, sizeof buf, 0), ws::SOCKET_ERROR);
            EXPECT_EQ(ws::WSAGetLastError(), ws::WSAECONNRESET);
        }
        orvtest::pumpFor(100);
        EXPECT_EQ(rec.count(ws::FD_CLOSE), 1);
        ws::closesocket(s);
    }
}

TEST(SocketLayer, EverySocketOfAManyIsWatched)
{
    // More sockets than one turn of the loop takes up at once: each still
    // gets its notifications, each once.
    const int kSockets = 150;
    Recorder rec;
    Listener l;
    std::vector<ws::SOCKET> sockets;
    std::vector<int> peers;
    for (int i = 0; i < kSockets; ++i) {
        const ws::SOCKET s = ws::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_NE(s, ws::INVALID_SOCKET);
        ASSERT_EQ(ws::WSAAsyncSelect(s, rec.target.handle(), kMsg, kAll), 0);
        ws::connect(s, kLoopback, l.port());
        peers.push_back(l.accept());
        sockets.push_back(s);
    }
    ASSERT_TRUE(rec.waitFor(ws::FD_WRITE, kSockets));
    for (int peer : peers)
        ASSERT_EQ(::send(peer, "x", 1, 0), 1);
    ASSERT_TRUE(rec.waitFor(ws::FD_READ, kSockets));
    for (int peer : peers)
        ::close(peer);
    ASSERT_TRUE(rec.waitFor(ws::FD_CLOSE, kSockets));
    orvtest::pumpFor(150);
    for (ws::SOCKET s : sockets) {
        // Indexed by event value, so each of the four events checked must be below 64.
        int seen[64] = {};
        for (const Note& n : rec.notes)
            if (n.s == s && n.current)
                ++seen[n.event];
        EXPECT_EQ(seen[ws::FD_CONNECT], 1) << s;
        EXPECT_EQ(seen[ws::FD_WRITE], 1) << s;
        EXPECT_EQ(seen[ws::FD_READ], 1) << s;
        EXPECT_EQ(seen[ws::FD_CLOSE], 1) << s;
        ws::closesocket(s);
    }
}

TEST(SocketLayer, ASocketIsWatchedByTheThreadThatSelectedIt)
{
    // A worker thread with its own loop and target: the notifications run
    // there. The thread may end before its socket is closed.
    Listener l;
    std::vector<uint16_t> events;
    std::atomic<bool> onWorker{true};
    ws::SOCKET s = ws::INVALID_SOCKET;
    // The Recorder is made inside the worker, so its target and the socket's selection belong to
    // that thread.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        Recorder rec;
        s = ws::socket(AF_INET, SOCK_STREAM, 0);
        ws::WSAAsyncSelect(s, rec.target.handle(), kMsg, kAll);
        ws::connect(s, kLoopback, l.port());
        // If no FD_WRITE arrives the worker returns early, leaving events empty so the comparison
        // below fails.
        if (!rec.waitFor(ws::FD_WRITE))
            return;
        char buf[8];
        if (rec.waitFor(ws::FD_READ))
            ws::recv(s, buf, sizeof buf, 0);
        rec.waitFor(ws::FD_CLOSE);
        for (const Note& n : rec.notes)
            events.push_back(n.event);
        // Records whether the handling ran on a thread other than the application's main thread.
        onWorker = QThread::currentThread() != QCoreApplication::instance()->thread();
    }));
    worker->start();
    // The main thread accepts the worker's connect, sends two bytes, then closes to end the
    // worker's wait for FD_CLOSE.
    const int peer = l.accept();
    ASSERT_GE(peer, 0);
    ASSERT_EQ(::send(peer, "hi", 2, 0), 2);
    orvtest::pumpFor(50);
    ::close(peer);
    // Up to 10 seconds for the worker to finish.
    ASSERT_TRUE(worker->wait(10000));
    EXPECT_TRUE(onWorker);
    EXPECT_EQ(events, (std::vector<uint16_t>{ws::FD_CONNECT, ws::FD_WRITE, ws::FD_READ, ws::FD_CLOSE}));
    // The socket is closed after the thread that selected it has ended, and the close still
    // succeeds.
    EXPECT_EQ(ws::closesocket(s), 0);
}
