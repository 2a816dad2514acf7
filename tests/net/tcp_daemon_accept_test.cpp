// The accept of the TCP server engine when one of its steps fails: the
// socket calls are wrapped (through a Winsock state of the test's own) to
// fail where the system would rarely let them.
#include "daemon_recorder.h"
#include "port_recorder.h"
#include "fakes/scripted_peer.h"
#include "support/test_support.h"

#include <atomic>
#include <gtest/gtest.h>
#include <sys/socket.h>

using namespace orv;
using namespace orvtest;
using E = netTcpDaemonEngine;

namespace {

std::atomic<int> failSelects{0}; // notification requests of accepted sockets to refuse
std::atomic<int> failAccepts{0}; // accepts to turn into an aborted connection

int selectFailing(ws::SOCKET s, TargetHandle target, uint32_t msg, long events)
{
    if (msg == kSocketMessage && events != 0 && failSelects > 0) {
        --failSelects;
        ws::WSASetLastError(ws::WSAENOBUFS);
        return ws::SOCKET_ERROR;
    }
    return ws::WSAAsyncSelect(s, target, msg, events);
}

ws::SOCKET acceptFailing(ws::SOCKET listener, uint32_t* addr, uint16_t* port)
{
    const ws::SOCKET s = ws::accept(listener, addr, port);
    if (s == ws::INVALID_SOCKET || failAccepts <= 0)
        return s;
    --failAccepts; // the connection went away before it could be taken
    ws::closesocket(s);
    ws::WSASetLastError(ws::WSAECONNABORTED);
    return ws::INVALID_SOCKET;
}

const WinsockApi& failingCalls()
{
    static WinsockApi calls = [] {
        WinsockApi c = netWinsockState::RealApi();
        c.WSAAsyncSelect = selectFailing;
        c.accept = acceptFailing;
        return c;
    }();
    return calls;
}

struct TcpDaemonAccept : ::testing::Test {
    netWinsockState winsock{failingCalls()};
    DaemonRecorder rec;
    std::unique_ptr<E> engine;
    uint16_t port = 0;
    int fdListening = 0;

    void SetUp() override
    {
        failSelects = 0;
        failAccepts = 0;
        engine = E::Create(&rec, rec.callback(), winsock);
        ASSERT_TRUE(engine);
        ASSERT_EQ(engine->SetProp(E::kLocalHost, 0, std::string("127.0.0.1")), 0);
        ASSERT_EQ(engine->SetProp(E::kListening, 0, int64_t{1}), 0);
        port = static_cast<uint16_t>(PropInt(engine->GetProp(E::kLocalPort, 0)));
        fdListening = openDescriptorCount();
    }
    void TearDown() override { engine.reset(); }
};

} // namespace

TEST_F(TcpDaemonAccept, ConnectionThatGetsNoNotificationsIsClosedAndFreedWithoutConnectedOrDisconnected)
{
    failSelects = 1;
    PeerConnection refused(connectLoopback(port));
    ASSERT_TRUE(waitUntil([&] { return peerClosed(refused.fd()); }));
    EXPECT_EQ(rec.events, (std::vector<std::string>{
                              "Request", "Error 10055 Error attaching new connection (WSAAsyncSelect)."}));
    EXPECT_EQ(engine->Daemon().HighestConnectionId(), 0);
    refused.closeGracefully();
    EXPECT_TRUE(waitUntil([&] { return openDescriptorCount() == fdListening; }));

    // The next one is served in the freed slot.
    PeerConnection next(connectLoopback(port));
    ASSERT_TRUE(waitUntil([&] { return rec.connected == 1; }));
    EXPECT_EQ(rec.events.at(3), "Connected 1 0 OK");
    pumpFor(50);
    EXPECT_EQ(rec.disconnected, 0);
}

TEST_F(TcpDaemonAccept, FailedAcceptReportsItsErrorAndFreesTheSlotAtOnce)
{
    failAccepts = 1;
    PeerConnection lost(connectLoopback(port));
    ASSERT_TRUE(waitUntil([&] { return rec.errors == 1; }));
    EXPECT_EQ(rec.events, (std::vector<std::string>{
                              "Request", "Error 10053 ACCEPT: [10053] Software caused connection abort"}));
    EXPECT_EQ(engine->Daemon().HighestConnectionId(), 0);
    EXPECT_EQ(engine->Method(E::kConnected, 1), 280);

    PeerConnection next(connectLoopback(port));
    ASSERT_TRUE(waitUntil([&] { return rec.connected == 1; }));
    EXPECT_EQ(rec.events.back() == "ReadyToSend 1" ? rec.events.at(rec.events.size() - 2) : rec.events.back(),
              "Connected 1 0 OK");
}

// An Error handler inside the accept that closes another connection and
// pumps messages runs a purge; the connection being accepted is not
// connected yet, and must not be taken for one to free.
TEST_F(TcpDaemonAccept, PurgeInsideTheAcceptLeavesTheHalfMadeConnectionAlone)
{
    PeerConnection first(connectLoopback(port));
    ASSERT_TRUE(waitUntil([&] { return rec.connected == 1; }));

    // The line buffer of the next connection cannot be set up: the accept
    // reports it and goes on.
    engine->Daemon().MaxLineLength = 0;
    bool closedFirst = false;
    int freedWhileAccepting = -1;
    rec.onError = [&](int code, std::string_view text) {
        if (closedFirst || code != 10022 || text != "Can't allocate LineBuffer.")
            return;
        closedFirst = true;
        EXPECT_EQ(engine->SetProp(E::kConnected, 1, int64_t{0}), 0);
        waitUntil([&] { return engine->Method(E::kConnected, 1) == 280; }, 5000);
        freedWhileAccepting = engine->Method(E::kConnected, 1) == 280;
    };
    PeerConnection second(connectLoopback(port));
    ASSERT_TRUE(waitUntil([&] { return rec.connected == 2; }));
    EXPECT_TRUE(closedFirst);
    EXPECT_EQ(freedWhileAccepting, 1); // the purge ran inside the handler
    EXPECT_EQ(rec.count("Connected 2 0 OK"), 1);

    // The new connection works.
    engine->Daemon().MaxLineLength = 2048;
    ASSERT_TRUE(second.write("still here"));
    ASSERT_TRUE(waitUntil([&] { return rec.data[2] == "still here"; }));
    EXPECT_TRUE(waitUntil([&] { return peerClosed(first.fd()); }));
}
