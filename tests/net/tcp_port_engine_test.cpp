// The engine behind TnetTcpPort reached through its property ids and event
// callback, as every component wrapper reaches its engine.
#include "net/tcp_port.h"
#include "port_recorder.h"
#include "fakes/scripted_peer.h"
#include "support/test_support.h"

#include <atomic>
#include <gtest/gtest.h>

using namespace orv;
using namespace orvtest;
using E = netTcpPortEngine;

namespace {

// Records each engine event as one line of text in events and appends every DataIn payload to
// data. The callback captures this, so an EngineEvents must outlive any engine it is handed to,
// and it must be passed to Create as the owner as well.
struct EngineEvents {
    std::vector<std::string> events;
    std::string data;
    EngineCallback callback()
    {
        // Turns the event id and its arguments into text. Ids not listed here are recorded as
        // "event N", so an unexpected event shows up as a mismatch when events is compared.
        return [this](void* owner, int id, const std::vector<EventArg>& args) {
            EXPECT_EQ(owner, this);
            switch (id) {
            case E::kOnConnected:
                events.push_back("Connected " + std::to_string(args.at(0).value) + " " + std::string(args.at(1).bytes));
                break;
            case E::kOnDataIn:
                data += args.at(0).bytes;
                events.push_back("DataIn " + std::string(args.at(0).bytes) + (args.at(1).value ? " T" : " F"));
                break;
            case E::kOnDisconnected:
                events.push_back("Disconnected " + std::to_string(args.at(0).value));
                break;
            case E::kOnReadyToSend:
                // ReadyToSend must come with no arguments; the other events read theirs with at(),
                // which throws if an argument is missing.
                EXPECT_TRUE(args.empty());
                events.push_back("ReadyToSend");
                break;
            default:
                events.push_back("event " + std::to_string(id));
            }
            return 0;
        };
    }
};

} // namespace

TEST(TcpPortEngine, UnknownAndWriteOnlyIdsReadAsZeroReadOnlyIdsRefuseWrites)
{
    auto engine = E::Create(nullptr, {});
    ASSERT_TRUE(engine);
    // Each of these ids reads back as an integer zero.
    for (int id : {0, 4, 22, 99, -5})
        EXPECT_EQ(engine->GetProp(id, 0), PropValue(int64_t{0})) << id;
    // Each of these ids refuses a write with -1 and leaves this fixed text as the last error. Ids
    // 0 and 22 are in both loops, so they neither read a value nor accept one.
    for (int id : {2, 9, 15, 16, 18, 19, 21, 0, 22}) {
        EXPECT_EQ(engine->SetProp(id, 0, int64_t{1}), -1) << id;
        EXPECT_STREQ(engine->GetLastError(), "[-1] (no description available)");
    }
    // Before any connect, Socket reads -1 rather than 0, so "no socket" cannot be confused with
    // descriptor 0.
    EXPECT_EQ(PropInt(engine->GetProp(E::kSocket, 0)), -1);
    EXPECT_EQ(engine->Method(1, 0), 0);
}

TEST(TcpPortEngine, EverySetterClearsTheLastErrorFirst)
{
    auto engine = E::Create(nullptr, {});
    // With the default host the connect is refused with 102. The next setter that succeeds then
    // resets the last error to nullptr, not to an empty string.
    EXPECT_EQ(engine->SetProp(E::kConnected, 0, int64_t{1}), 102);
    EXPECT_STREQ(engine->GetLastError(), "The RemoteHost address is invalid (0.0.0.0).");
    EXPECT_EQ(engine->SetProp(E::kRemotePort, 0, int64_t{8}), 0);
    EXPECT_EQ(engine->GetLastError(), nullptr);
}

TEST(TcpPortEngine, AcceptDataOffHoldsDataAndOnReleasesIt)
{
    ScriptedPeer peer([](PeerConnection& c) {
        c.write("held back");
        c.waitForClose();
    });
    EngineEvents ev;
    auto engine = E::Create(&ev, ev.callback());
    engine->SetProp(E::kRemoteHost, 0, std::string("127.0.0.1"));
    engine->SetProp(E::kRemotePort, 0, int64_t{peer.port()});
    // AcceptData is turned off before connecting, so the bytes that arrive are left in the socket.
    ASSERT_EQ(engine->SetProp(E::kAcceptData, 0, int64_t{0}), 0);
    ASSERT_EQ(engine->SetProp(E::kConnected, 0, int64_t{1}), 0);
    ASSERT_TRUE(waitUntil([&] { return !ev.events.empty(); }));
    // The data has arrived, and stays held.
    ASSERT_TRUE(waitUntil([&] { return bytesWaiting(int(PropInt(engine->GetProp(E::kSocket, 0)))) == 9; }));
    // Pumping for a further 100 ms gives any stray DataIn a chance to fire; the event list must
    // still hold only these two entries.
    pumpFor(100);
    EXPECT_EQ(ev.events, (std::vector<std::string>{"Connected 0 OK", "ReadyToSend"}));
    EXPECT_GE(PropInt(engine->GetProp(E::kSocket, 0)), 0);

    // Turning AcceptData back on releases the held bytes as a single DataIn whose flag reads T.
    ASSERT_EQ(engine->SetProp(E::kAcceptData, 0, int64_t{1}), 0);
    ASSERT_TRUE(waitUntil([&] { return ev.data == "held back"; }));
    EXPECT_EQ(ev.events.back(), "DataIn held back T");
    engine->SetProp(E::kConnected, 0, int64_t{0});
    // The Disconnected entry is checked straight after the setter, with no pumping, so the close
    // is reported synchronously.
    EXPECT_EQ(ev.events.back(), "Disconnected 0");
}

TEST(TcpPortEngine, ChangingTheEolSplitsBufferedDataAgain)
{
    // Atomic because the peer thread sets it and the test thread reads it.
    std::atomic<bool> written{false};
    ScriptedPeer peer([&](PeerConnection& c) {
        c.write("one\ntwo\nthr");
        written = true;
        c.waitForClose();
    });
    EngineEvents ev;
    auto engine = E::Create(&ev, ev.callback());
    engine->SetProp(E::kRemoteHost, 0, std::string("127.0.0.1"));
    engine->SetProp(E::kRemotePort, 0, int64_t{peer.port()});
    engine->SetProp(E::kEOL, 0, std::string("\r\n")); // no such line end comes
    engine->SetProp(E::kConnected, 0, int64_t{1});
    // Waits for the Connected and ReadyToSend events.
    ASSERT_TRUE(waitUntil([&] { return ev.events.size() >= 2; }));
    // Read into the buffer (nothing left in the socket), but no line yet.
    ASSERT_TRUE(waitUntil([&] { return written && bytesWaiting(int(PropInt(engine->GetProp(E::kSocket, 0)))) == 0; }));
    pumpFor(100);
    EXPECT_EQ(ev.data, "");
    // Changing the EOL re-splits the buffered bytes: "one" and "two" are delivered as lines
    // without the "\n", giving "onetwo", while "thr" stays buffered.
    engine->SetProp(E::kEOL, 0, std::string("\n"));
    ASSERT_TRUE(waitUntil([&] { return ev.data == "onetwo"; }));
    EXPECT_EQ(PropText(engine->GetProp(E::kEOL, 0)), "\n");
    engine->SetProp(E::kConnected, 0, int64_t{0});
    // The rest goes as a chunk at the close.
    EXPECT_EQ(ev.events.at(ev.events.size() - 2), "DataIn thr F");
}

TEST(TcpPortComponent, AnEmptyLineArrivesAsAnEmptyText)
{
    ScriptedPeer peer([](PeerConnection& c) {
        c.write("\r\nx\r\n");
        c.closeGracefully();
    });
    TnetTcpPort port;
    std::vector<std::string> lines;
    bool done = false;
    port.OnDataIn = [&](TnetTcpPort*, const std::string& text, bool eol) { lines.push_back(text + (eol ? "|T" : "|F")); };
    port.OnDisconnected = [&](TnetTcpPort*, int, const std::string&) { done = true; };
    port.SetEOL("\r\n");
    port.SetRemoteHost("127.0.0.1");
    port.SetRemotePort(peer.port());
    port.SetConnected(true);
    ASSERT_TRUE(waitUntil([&] { return done; }));
    // The leading "\r\n" becomes an empty text with its eol flag set.
    EXPECT_EQ(lines, (std::vector<std::string>{"|T", "x|T"}));
}

TEST(TcpPortComponent, EventsWithoutAHandlerAreDropped)
{
    // 10000 bytes arrive with no OnDataIn handler set; the disconnect must still be reported, with
    // code 0.
    const std::string payload(10000, 'd');
    ScriptedPeer peer([&](PeerConnection& c) {
        c.write(payload);
        c.closeGracefully();
    });
    TnetTcpPort port; // only OnDisconnected is handled
    int code = -1;
    port.OnDisconnected = [&](TnetTcpPort* sender, int c, const std::string&) {
        EXPECT_EQ(sender, &port);
        code = c;
    };
    port.SetRemoteHost("127.0.0.1");
    port.SetRemotePort(peer.port());
    port.SetConnected(true);
    ASSERT_TRUE(waitUntil([&] { return code >= 0; }));
    EXPECT_EQ(code, 0);
}
