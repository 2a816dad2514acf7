// Handlers that destroy or close the component from inside its own events:
// nothing may touch the freed component afterwards (run under ASan).
#include "net/tcp_port.h"
#include "port_recorder.h"
#include "fakes/scripted_peer.h"
#include "support/test_support.h"

#include <atomic>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace orv;
using namespace orvtest;

namespace {

// Selects the handler that deletes the port. RefusedConnect is OnConnected called with a nonzero
// code.
enum class Where { Connected, ReadyToSend, DataIn, Disconnected, RefusedConnect };

struct Case {
    Where where;
    // Used as the test-name suffix by INSTANTIATE_TEST_SUITE_P.
    const char* name;
};

class DestroyInHandler : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(DestroyInHandler, TheComponentMayFreeItself)
{
    const Where where = GetParam().where;
    // Two writes of 5000 bytes with a 20 ms pause between them, so the events are spread over
    // several pump rounds.
    ScriptedPeer peer([](PeerConnection& c) {
        c.write(std::string(5000, 'x'));
        usleep(20 * 1000);
        c.write(std::string(5000, 'y'));
        c.closeGracefully();
    });
    auto* port = new TnetTcpPort;
    // Each 5000-byte write is split into pieces of at most 100 bytes, so when a DataIn handler
    // frees the port, deliveries are still pending.
    port->SetMaxLineLength(100); // many deliveries still buffered when freed
    bool freed = false;
    int eventsAfterFree = 0;
    // Only the handler that matches the parameter deletes the port. Once the port is freed, any
    // later handler call is counted, and the test expects none.
    auto freeHere = [&](TnetTcpPort* sender, Where here) {
        if (freed) {
            ++eventsAfterFree;
            return;
        }
        if (here == where) {
            freed = true;
            delete sender;
        }
    };
    port->OnConnected = [&](TnetTcpPort* s, int code, const std::string&) {
        // A nonzero code means the connect failed, which is the RefusedConnect case.
        freeHere(s, code ? Where::RefusedConnect : Where::Connected);
    };
    port->OnReadyToSend = [&](TnetTcpPort* s) { freeHere(s, Where::ReadyToSend); };
    port->OnDataIn = [&](TnetTcpPort* s, const std::string&, bool) { freeHere(s, Where::DataIn); };
    port->OnDisconnected = [&](TnetTcpPort* s, int, const std::string&) { freeHere(s, Where::Disconnected); };
    port->SetRemoteHost("127.0.0.1");
    // RefusedConnect aims at a closed port so that OnConnected reports a failure; every other case
    // connects to the peer.
    port->SetRemotePort(where == Where::RefusedConnect ? closedPort() : peer.port());
    port->SetConnected(true);
    ASSERT_TRUE(waitUntil([&] { return freed; }, 10000));
    // Pumps for 100 ms more so that any event still queued for the freed port would fire.
    pumpFor(100);
    EXPECT_EQ(eventsAfterFree, 0);
}

INSTANTIATE_TEST_SUITE_P(Events, DestroyInHandler,
                         ::testing::Values(Case{Where::Connected, "Connected"}, Case{Where::ReadyToSend, "ReadyToSend"},
                                           Case{Where::DataIn, "DataIn"}, Case{Where::Disconnected, "Disconnected"},
                                           Case{Where::RefusedConnect, "RefusedConnect"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(TcpPortReentry, DestroyingInsideANestedWaitStopsTheWaitAndTheLoop)
{
    ScriptedPeer peer([](PeerConnection& c) {
        c.write(std::string(3000, 'z'));
        c.waitForClose();
    });
    auto* port = new TnetTcpPort;
    // With a limit of 1000, the 3000 bytes need at least three deliveries. The test expects
    // exactly one, so neither the nested DoEvents calls nor the pumping after the delete may
    // deliver the rest.
    port->SetMaxLineLength(1000);
    int deliveries = 0;
    bool freed = false;
    port->OnDataIn = [&](TnetTcpPort* s, const std::string&, bool) {
        ++deliveries;
        if (deliveries == 1) {
            // Pump inside the handler, then free the component from within.
            for (int i = 0; i < 5; ++i)
                s->DoEvents();
            // freed is set before the delete, and s is not used again after it.
            freed = true;
            delete s;
        }
    };
    port->SetRemoteHost("127.0.0.1");
    port->SetRemotePort(peer.port());
    port->SetConnected(true);
    ASSERT_TRUE(waitUntil([&] { return freed; }));
    pumpFor(100);
    EXPECT_EQ(deliveries, 1);
}

// The host closes (no data first); the disconnect handler connects again at once (a camera
// switched off and on from its own callback does this). The close that
// reported the first connection's end must leave the new one alone.
TEST(TcpPortReentry, ReconnectingFromTheDisconnectHandlerKeepsTheNewConnection)
{
    // Written on the peer thread and read after join, hence atomic.
    std::atomic<bool> secondClosedByClient{false};
    ScriptedPeer peer(
        [&, n = 0](PeerConnection& c) mutable {
            if (++n == 1) {
                c.closeGracefully();
            } else {
                secondClosedByClient = c.waitForClose(1500);
            }
        },
        2);
    TnetTcpPort port;
    PortRecorder rec;
    rec.attach(port);
    bool reconnected = false;
    // Replaces the recorder's disconnect handler but keeps its counter and text. It reconnects
    // only on the first call, so the reconnect cannot loop.
    port.OnDisconnected = [&](TnetTcpPort* s, int code, const std::string& text) {
        ++rec.disconnected;
        rec.events.push_back("Disconnected " + std::to_string(code) + " " + text);
        if (!reconnected) {
            reconnected = true;
            s->SetConnected(true);
        }
    };
    port.SetRemoteHost("127.0.0.1");
    port.SetRemotePort(peer.port());
    port.SetConnected(true);
    // connected reaching 2 means the reconnect made from inside the handler succeeded.
    ASSERT_TRUE(waitUntil([&] { return rec.connected == 2; }, 10000));
    // Pumping for 300 ms lets a stale close of the old connection show up as a second
    // Disconnected.
    pumpFor(300);
    EXPECT_EQ(rec.disconnected, 1);
    EXPECT_TRUE(port.Connected());
    peer.join();
    // False means the 1500 ms wait timed out: the client never closed the second connection.
    EXPECT_FALSE(secondClosedByClient.load());
}
