// The Winsock hold of the TCP client components: reference counting, the
// status texts, the library name, and socket calls failing while nothing
// holds it.
#include "net/tcp_port.h"
#include "fakes/scripted_peer.h"
#include "support/test_support.h"

#include <atomic>
#include <gtest/gtest.h>

using namespace orv;

TEST(WinsockState, ComponentsHoldOneReferenceEach)
{
    netWinsockState& ws = netTcpPortEngine::Winsock();
    const int base = ws.RefCount();
    ASSERT_EQ(base, 0);
    EXPECT_EQ(ws.Status(), "Down");
    auto first = std::make_unique<TnetTcpPort>();
    auto second = std::make_unique<TnetTcpPort>();
    EXPECT_EQ(ws.RefCount(), 2);
    EXPECT_EQ(second->WinsockStatus(), "Running");
    EXPECT_FALSE(second->WinsockInfo().empty());

    first.reset();
    EXPECT_EQ(ws.RefCount(), 1);
    EXPECT_TRUE(second->WinsockLoaded());
    EXPECT_EQ(second->WinsockStatus(), "Running"); // still held by the other one

    // The remaining one still connects.
    orvtest::ScriptedPeer peer([](orvtest::PeerConnection& c) { c.waitForClose(); });
    bool connected = false;
    second->OnConnected = [&](TnetTcpPort*, int code, const std::string&) { connected = code == 0; };
    second->SetRemoteHost("127.0.0.1");
    second->SetRemotePort(peer.port());
    second->SetConnected(true);
    ASSERT_TRUE(orvtest::waitUntil([&] { return connected; }));
    second->SetConnected(false);

    second->SetWinsockLoaded(false);
    EXPECT_FALSE(second->WinsockLoaded());
    EXPECT_EQ(ws.RefCount(), 0);
    EXPECT_EQ(second->WinsockStatus(), "Down");
    EXPECT_EQ(second->WinsockInfo(), "");
    second->SetWinsockLoaded(true);
    EXPECT_EQ(ws.RefCount(), 1);
    second.reset();
    EXPECT_EQ(ws.RefCount(), 0);
}

TEST(WinsockState, WithNothingHeldSocketCallsFailWith10093)
{
    TnetTcpPort port;
    port.SetRemoteHost("127.0.0.1");
    port.SetRemotePort(9);
    port.SetWinsockLoaded(false);
    EXPECT_EQ(port.LocalHost(), "[10093] Winsock not loaded yet (WSANOTINITIALISED)");
    try {
        port.SetConnected(true);
        FAIL() << "connect without Winsock";
    } catch (const EnetTcpPort& e) {
        EXPECT_EQ(e.Code, 10093);
        EXPECT_STREQ(e.what(), "10093: [10093] Winsock not loaded yet (WSANOTINITIALISED)");
    }
    // A name cannot be resolved either; the address is simply left empty.
    port.SetRemoteHost("localhost");
    EXPECT_EQ(port.RemoteHost(), "");
    EXPECT_FALSE(port.Connected());
}

TEST(WinsockState, PathDefaultsAndAnEmptyPathRestoresTheDefault)
{
    auto engine = netTcpPortEngine::Create(nullptr, {});
    ASSERT_TRUE(engine);
    EXPECT_EQ(PropText(engine->GetProp(netTcpPortEngine::kWinsockPath, 0)), "WSOCK32.DLL");
    EXPECT_EQ(engine->SetProp(netTcpPortEngine::kWinsockPath, 0, std::string("other.dll")), 0);
    EXPECT_EQ(PropText(engine->GetProp(netTcpPortEngine::kWinsockPath, 0)), "other.dll");
    EXPECT_EQ(engine->SetProp(netTcpPortEngine::kWinsockPath, 0, std::string()), 0);
    EXPECT_EQ(PropText(engine->GetProp(netTcpPortEngine::kWinsockPath, 0)), "WSOCK32.DLL");
    EXPECT_GT(PropInt(engine->GetProp(netTcpPortEngine::kWinsockMaxSockets, 0)), 0);
    EXPECT_GT(PropInt(engine->GetProp(netTcpPortEngine::kWinsockMaxDatagramSize, 0)), 0);
}

// Giving back the last hold ends the layer for this component: a socket it
// still has open is closed then (without events), not left behind unclosable.
TEST(WinsockState, ReleasingTheLastHoldClosesAnOpenSocket)
{
    const int fdsBefore = orvtest::openDescriptorCount();
    std::atomic<bool> closedByClient{false};
    {
        orvtest::ScriptedPeer peer([&](orvtest::PeerConnection& c) { closedByClient = c.waitForClose(10000); });
        TnetTcpPort port;
        int disconnected = 0;
        bool connected = false;
        port.OnConnected = [&](TnetTcpPort*, int code, const std::string&) { connected = code == 0; };
        port.OnDisconnected = [&](TnetTcpPort*, int, const std::string&) { ++disconnected; };
        port.SetRemoteHost("127.0.0.1");
        port.SetRemotePort(peer.port());
        port.SetConnected(true);
        ASSERT_TRUE(orvtest::waitUntil([&] { return connected; }));
        port.SetWinsockLoaded(false);
        EXPECT_FALSE(port.Connected());
        peer.join();
        EXPECT_TRUE(closedByClient.load());
        port.SetConnected(false); // nothing left to close
        EXPECT_EQ(disconnected, 0);
    }
    EXPECT_EQ(orvtest::openDescriptorCount(), fdsBefore);
}

// The layer is started for the first hold and ended with the last: every
// hold between (a server takes one for each accepted connection) only counts.
TEST(WinsockState, TheLayerStartsOnceForManyHoldsAndEndsWithTheLast)
{
    static std::atomic<int> startups{0}, cleanups{0};
    static const WinsockApi counting = [] {
        WinsockApi c = netWinsockState::RealApi();
        c.WSAStartup = [](uint16_t version, ws::WSADATA* data) {
            ++startups;
            return ws::WSAStartup(version, data);
        };
        c.WSACleanup = [] {
            ++cleanups;
            return ws::WSACleanup();
        };
        return c;
    }();
    startups = 0; // counted from here: the test may run more than once in a process
    cleanups = 0;
    netWinsockState state(counting);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(state.Load());
    EXPECT_EQ(state.RefCount(), 3);
    EXPECT_EQ(state.Status(), "Running");
    EXPECT_EQ(startups.load(), 1);
    state.Unload();
    state.Unload();
    EXPECT_EQ(cleanups.load(), 0);
    EXPECT_EQ(state.Status(), "Running");
    state.Unload();
    EXPECT_EQ(cleanups.load(), 1);
    EXPECT_EQ(state.Status(), "Down");
    ASSERT_TRUE(state.Load()); // started again
    EXPECT_EQ(startups.load(), 2);
    state.Unload();
}
