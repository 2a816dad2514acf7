// The TCP server engine through its property ids and events, with real
// client sockets on 127.0.0.1: event order, refused and surplus
// connections, slot numbering, closes from inside handlers, and no
// descriptor left behind.
#include "daemon_recorder.h"
#include "port_recorder.h"
#include "fakes/scripted_peer.h"
#include "support/scoped_state.h"
#include "support/test_support.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace orv;
using namespace orvtest;
using E = netTcpDaemonEngine;

namespace {

// Reads n bytes from a client socket while the event loop keeps running.
std::string receive(int fd, size_t n)
{
    // Collects bytes across polls; a short string comes back if the peer closes or waitUntil gives
    // up, since its result is ignored and callers compare the text instead.
    std::string got;
    waitUntil([&] {
        char buf[4096];
        // The length is capped at what is still missing, so bytes past n stay in the socket for
        // the next call; MSG_DONTWAIT makes an empty socket give -1 and another poll rather than
        // blocking the loop.
        const ssize_t r = ::recv(fd, buf, std::min(sizeof buf, n - got.size()), MSG_DONTWAIT);
        if (r > 0)
            got.append(buf, static_cast<size_t>(r));
        // A zero return is the peer's orderly close: nothing more can come, so waiting stops
        // early.
        return got.size() >= n || r == 0;
    });
    return got;
}

struct TcpDaemonTest : ::testing::Test {
    DaemonRecorder rec;
    // Taken before the engine exists, so that a test can check that destroying it leaves only the
    // clients' descriptors.
    int fdStart = 0;
    std::unique_ptr<E> engine;

    void SetUp() override
    {
        fdStart = openDescriptorCount();
        // Every event the engine fires goes through the recorder's callback into rec, which the
        // tests read and whose hooks they set.
        engine = E::Create(&rec, rec.callback());
        ASSERT_TRUE(engine);
    }

    uint16_t listen()
    {
        // LocalHost is set before Listening because, once listening, a change of LocalHost is
        // refused with 107.
        EXPECT_EQ(engine->SetProp(E::kLocalHost, 0, std::string("127.0.0.1")), 0);
        EXPECT_EQ(engine->SetProp(E::kListening, 0, int64_t{1}), 0);
        // Listening on port 0 lets the system choose; the chosen port is only known by reading
        // LocalPort back.
        return static_cast<uint16_t>(prop(E::kLocalPort));
    }
    int64_t prop(int id, int index = 0) { return PropInt(engine->GetProp(id, index)); }
    std::string text(int id, int index = 0) { return PropText(engine->GetProp(id, index)); }
    // A free slot is recognised only by the invalid-id code that kConnected gives for it.
    bool slotFree(int id) { return engine->Method(E::kConnected, id) == E::kErrInvalidConnectionIdMethod; }
    void echoEverything()
    {
        // Each delivery is queued straight back on the same connection, which turns the engine
        // into an echo server.
        rec.onDataIn = [this](int id, std::string_view bytes) {
            EXPECT_EQ(engine->SetProp(E::kDataToSend, id, std::string(bytes)), 0);
        };
    }
};

} // namespace

TEST_F(TcpDaemonTest, ListeningPropertiesAndTheirRefusals)
{
    EXPECT_EQ(prop(E::kListening), 0);
    EXPECT_EQ(prop(E::kListenSocket), -1);
    EXPECT_EQ(prop(E::kLocalPort), 0);

    const uint16_t port = listen();
    EXPECT_NE(port, 0); // the port the system chose, read back
    EXPECT_EQ(prop(E::kListening), 1);
    EXPECT_GE(prop(E::kListenSocket), 0);

    struct Refusal {
        int id;
        PropValue value;
        int code;
        const char* text;
    };
    const Refusal refusals[] = {
        {E::kListening, int64_t{1}, 104, "TcpDaemon is already listening."},
        {E::kLocalPort, int64_t{5000}, 106, "Cannot change LocalPort when TcpDaemon is Listening."},
        {E::kLocalHost, std::string("127.0.0.1"), 107, "Cannot change LocalHost when TcpDaemon is Listening."},
    };
    for (const Refusal& r : refusals) {
        EXPECT_EQ(engine->SetProp(r.id, 0, r.value), r.code) << r.id;
        EXPECT_STREQ(engine->GetLastError(), r.text);
    }
    // None of the three refusals changed anything: the port read back is still the one chosen.
    EXPECT_EQ(prop(E::kLocalPort), port);

    EXPECT_EQ(engine->SetProp(E::kListening, 0, int64_t{0}), 0);
    // A successful set clears the last error text to null rather than to an empty string.
    EXPECT_EQ(engine->GetLastError(), nullptr);
    EXPECT_EQ(prop(E::kListening), 0);
    // LocalPort reads 0 once listening stops, so it can be set again; the next line shows that a
    // set is accepted now that nothing listens.
    EXPECT_EQ(prop(E::kLocalPort), 0);
    EXPECT_EQ(engine->SetProp(E::kLocalPort, 0, int64_t{port}), 0);
    EXPECT_EQ(prop(E::kLocalPort), port);
}

TEST_F(TcpDaemonTest, DefaultsUnknownIdsAndReadOnlyIds)
{
    const std::pair<int, int64_t> defaults[] = {
        {E::kInBufferSize, 2048}, {E::kOutBufferSize, 2048}, {E::kMaxLineLength, 2048},
        {E::kLinger, 1},          {E::kKeepAlive, 0},        {E::kWinsockLoaded, 1},
    };
    for (auto [id, value] : defaults)
        EXPECT_EQ(prop(id), value) << id;
    EXPECT_EQ(text(E::kWinsockPath), "WSOCK32.DLL");
    EXPECT_EQ(text(E::kWinsockStatus), "Running");

    // Unknown ids read as 0 but are refused with -1 when set.
    for (int id : {0, 25, 99, -3}) {
        EXPECT_EQ(engine->GetProp(id, 0), PropValue(int64_t{0})) << id;
        EXPECT_EQ(engine->SetProp(id, 0, int64_t{1}), -1) << id;
    }
    // Index 1 is used so the refusal comes from the id being read-only, not from an index of 0.
    for (int id : {E::kBytesSent, E::kConnectionSocket, E::kLocalAddress, E::kRemoteHost, E::kRemotePort,
                   E::kListenSocket, E::kWinsockInfo, E::kWinsockMaxDatagramSize, E::kWinsockMaxSockets,
                   E::kWinsockStatus})
        EXPECT_EQ(engine->SetProp(id, 1, int64_t{1}), -1) << id;

    // The line length is 16 bits: the largest fits, a line buffer without
    // room for a byte (0, or 65,536 cut to 16 bits) could never receive and
    // is refused, and the value before stays.
    const struct {
        int64_t value;
        int code;
        int64_t kept;
    } lengths[] = {{0, 10022, 2048}, {65535, 0, 65535}, {65536, 10022, 65535}, {1, 0, 1}, {65536, 10022, 1}};
    for (const auto& l : lengths) {
        EXPECT_EQ(engine->SetProp(E::kMaxLineLength, 0, int64_t{l.value}), l.code) << l.value;
        EXPECT_STREQ(engine->GetLastError(), l.code ? "[10022] Invalid argument" : nullptr) << l.value;
        EXPECT_EQ(prop(E::kMaxLineLength), l.kept) << l.value;
    }
}

TEST_F(TcpDaemonTest, OneConnectionConnectedThenDataAndReadyToSendThenOneDisconnected)
{
    const uint16_t port = listen();
    // The baseline is taken after the listening socket exists, so the later comparison counts only
    // descriptors of connections.
    const int fdListening = openDescriptorCount();
    PeerConnection client(connectLoopback(port));
    ASSERT_TRUE(client.write("hello"));
    // rec.data[1] gathers everything delivered to id 1; readyToSend counts ReadyToSend events.
    ASSERT_TRUE(waitUntil([&] { return rec.data[1] == "hello" && rec.readyToSend == 1; }));

    EXPECT_EQ(text(E::kRemoteHost, 1), "127.0.0.1");
    EXPECT_EQ(text(E::kLocalAddress, 1), "127.0.0.1");
    EXPECT_GT(prop(E::kRemotePort, 1), 0);
    EXPECT_GE(prop(E::kConnectionSocket, 1), 0);
    EXPECT_EQ(prop(E::kConnected, 1), 1);
    EXPECT_EQ(prop(E::kAcceptData, 1), 1);

    client.closeGracefully();
    ASSERT_TRUE(waitUntil([&] { return rec.disconnected == 1 && slotFree(1); }));
    pumpFor(50); // room for a stray event
    ASSERT_EQ(rec.events.size(), 5u) << ::testing::PrintToString(rec.events);
    EXPECT_EQ(rec.events[0], "Request");
    EXPECT_EQ(rec.events[1], "Connected 1 0 OK");
    // DataIn and ReadyToSend may come in either order, so the two middle events are sorted before
    // comparing.
    std::vector<std::string> middle(rec.events.begin() + 2, rec.events.begin() + 4);
    std::sort(middle.begin(), middle.end());
    EXPECT_EQ(middle, (std::vector<std::string>{"DataIn 1 hello T", "ReadyToSend 1"}));
    EXPECT_EQ(rec.events[4], "Disconnected 1 0 OK");
    EXPECT_TRUE(rec.textsTerminated);
    // The peer's close left no descriptor open behind the released slot.
    EXPECT_TRUE(waitUntil([&] { return openDescriptorCount() == fdListening; }));
    EXPECT_EQ(engine->Daemon().PendingReleases(), 0);
}

TEST_F(TcpDaemonTest, RequestLeftAtZeroClosesTheConnectionWithNoSlotAndNoOtherEvent)
{
    // Leaving the request's accept value at 0 refuses the connection before any slot is given.
    rec.accept = 0;
    const uint16_t port = listen();
    const int fdListening = openDescriptorCount();
    PeerConnection client(connectLoopback(port));
    ASSERT_TRUE(waitUntil([&] { return peerClosed(client.fd()); }));
    pumpFor(50);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"Request"}));
    // No slot was ever taken, so the highest id in use stays 0.
    EXPECT_EQ(engine->Daemon().HighestConnectionId(), 0);
    EXPECT_TRUE(slotFree(1));
    client.closeGracefully();
    EXPECT_TRUE(waitUntil([&] { return openDescriptorCount() == fdListening; }));
}

TEST_F(TcpDaemonTest, LowestFreeSlotIsReusedAndInvalidIdsAreRefused)
{
    const uint16_t port = listen();
    std::vector<std::unique_ptr<PeerConnection>> clients;
    for (int i = 0; i < 3; ++i)
        clients.push_back(std::make_unique<PeerConnection>(connectLoopback(port)));
    ASSERT_TRUE(waitUntil([&] { return rec.connected == 3; }));
    EXPECT_EQ(rec.count("Connected 1 0 OK") + rec.count("Connected 2 0 OK") + rec.count("Connected 3 0 OK"), 3);
    EXPECT_EQ(engine->Daemon().HighestConnectionId(), 3);

    // The connection with id 2 leaves.
    auto byId = [&](int id) -> PeerConnection& {
        for (auto& c : clients) {
            sockaddr_in sa{};
            socklen_t len = sizeof sa;
            ::getsockname(c->fd(), reinterpret_cast<sockaddr*>(&sa), &len);
            if (ntohs(sa.sin_port) == prop(E::kRemotePort, id))
                return *c;
        }
        throw std::runtime_error("no client for that id");
    };
    byId(2).closeGracefully();
    ASSERT_TRUE(waitUntil([&] { return rec.count("Disconnected 2 0 OK") == 1 && slotFree(2); }));

    // Id 4 is above the highest in use (3); Method answers 280 and a text ending in a period.
    EXPECT_EQ(engine->Method(E::kConnected, 4), 280);
    EXPECT_STREQ(engine->GetLastError(), "Invalid ConnectionId.");
    EXPECT_EQ(engine->Method(E::kConnected, 3), 0);
    // Per-connection ids asked with id 0 are refused the same way, while InBufferSize, a
    // server-wide id, answers 0 there.
    for (int id : {E::kAcceptData, E::kBytesSent, E::kConnectionSocket, E::kConnected, E::kDataToSend, E::kEOL,
                   E::kLocalAddress, E::kRemoteHost, E::kRemotePort})
        EXPECT_EQ(engine->Method(id, 0), 280) << id;
    EXPECT_EQ(engine->Method(E::kInBufferSize, 0), 0);

    const std::pair<int, PropValue> setters[] = {
        {E::kAcceptData, int64_t{1}}, {E::kConnected, int64_t{0}}, {E::kDataToSend, std::string("x")},
        {E::kEOL, std::string("\r\n")}};
    // 0 is never a slot, 2 was just freed, 4 lies above the highest id, 996 lies beyond the 995
    // slots; setters answer 126 with a text without the period.
    for (int badId : {0, 2, 4, 996}) {
        for (const auto& [id, value] : setters) {
            EXPECT_EQ(engine->SetProp(id, badId, value), 126) << id << " on " << badId;
            EXPECT_STREQ(engine->GetLastError(), "Invalid ConnectionId");
        }
    }
    // Resetting the text first shows that the getter on the freed id 2 sets the error text itself,
    // while still returning 0.
    engine->SetProp(E::kLinger, 0, int64_t{1}); // clears the text
    EXPECT_EQ(prop(E::kRemotePort, 2), 0);
    EXPECT_STREQ(engine->GetLastError(), "Invalid ConnectionId");
    EXPECT_EQ(text(E::kRemoteHost, 4), "");

    // The next connection takes the hole.
    clients.push_back(std::make_unique<PeerConnection>(connectLoopback(port)));
    ASSERT_TRUE(waitUntil([&] { return rec.connected == 4; }));
    // The new client takes the freed id 2, so the highest id stays 3.
    EXPECT_EQ(rec.count("Connected 2 0 OK"), 2);
    EXPECT_EQ(engine->Daemon().HighestConnectionId(), 3);
}

TEST_F(TcpDaemonTest, DefaultsGoIntoNewConnectionsOnly)
{
    // These are set before the client connects and so become that connection's values; the change
    // to 2048 after Connected leaves the live connection at 8.
    EXPECT_EQ(engine->SetProp(E::kMaxLineLength, 0, int64_t{8}), 0);
    EXPECT_EQ(engine->SetProp(E::kKeepAlive, 0, int64_t{1}), 0);
    EXPECT_EQ(engine->SetProp(E::kInBufferSize, 0, int64_t{65536}), 0);
    EXPECT_EQ(engine->SetProp(E::kLinger, 0, int64_t{0}), 0);
    const uint16_t port = listen();
    PeerConnection client(connectLoopback(port));
    ASSERT_TRUE(waitUntil([&] { return rec.connected == 1; }));
    EXPECT_EQ(engine->SetProp(E::kMaxLineLength, 0, int64_t{2048}), 0); // not for the live one

    const int s = static_cast<int>(prop(E::kConnectionSocket, 1));
    int keepAlive = 0, rcvbuf = 0;
    socklen_t len = sizeof keepAlive;
    ::getsockopt(s, SOL_SOCKET, SO_KEEPALIVE, &keepAlive, &len);
    len = sizeof rcvbuf;
    ::getsockopt(s, SOL_SOCKET, SO_RCVBUF, &rcvbuf, &len);
    EXPECT_EQ(keepAlive, 1);
    // The system may report more than was asked (Linux doubles the requested receive size), so
    // only a lower bound is checked.
    EXPECT_GE(rcvbuf, 65536);
    linger closing{};
    len = sizeof closing;
    ::getsockopt(s, SOL_SOCKET, SO_LINGER, &closing, &len);
    EXPECT_EQ(closing.l_onoff, 1); // Linger off: the close resets
    EXPECT_EQ(closing.l_linger, 0);

    // A delivery that fills the line buffer is still terminated for the call.
    ASSERT_TRUE(client.write("0123456789abcdefXYZ"));
    // 19 bytes with a line length of 8 cannot come in one delivery; the wait is on the total
    // gathered for id 1.
    ASSERT_TRUE(waitUntil([&] { return rec.data[1].size() == 19; }));
    EXPECT_EQ(rec.count("DataIn 1 01234567 F") + rec.count("DataIn 1 01234567 T"), 1);
    for (const auto& e : rec.events) {
        if (e.rfind("DataIn", 0) == 0) {
            // The longest allowed event text has exactly 8 data bytes with a one-digit id, so any
            // longer event would mean a delivery over the line length.
            EXPECT_LE(e.size(), std::string("DataIn 1 01234567 F").size()) << e;
        }
    }
    EXPECT_TRUE(rec.textsTerminated);

    // Per-connection EOL splits that connection's lines.
    EXPECT_EQ(engine->SetProp(E::kEOL, 1, std::string("\n")), 0);
    EXPECT_EQ(text(E::kEOL, 1), "\n");
    ASSERT_TRUE(client.write("ab\ncd\n"));
    ASSERT_TRUE(waitUntil([&] { return rec.count("DataIn 1 cd T") == 1; }));
    EXPECT_EQ(rec.count("DataIn 1 ab T"), 1);
}

// Connected := 0 for a connection, from inside its own DataIn handler or
// from outside any handler: one Disconnected(id, 0, "OK"), and the slot is
// freed at the next socket message, never under a running handler.
class TcpDaemonClose : public TcpDaemonTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TcpDaemonClose, ConnectedZeroDisconnectsOnceAndFreesTheSlotAtTheNextMessage)
{
    const bool fromDataIn = GetParam();
    const uint16_t port = listen();
    const int fdListening = openDescriptorCount();
    // Records, at the moment Disconnected fires, whether the slot is still taken and how many
    // releases wait, to show the slot is not freed under the handler.
    bool occupiedAtDisconnect = false;
    int pendingAtDisconnect = -1;
    rec.onDisconnected = [&](int id) {
        occupiedAtDisconnect = engine->Method(E::kConnected, id) == 0;
        pendingAtDisconnect = engine->Daemon().PendingReleases();
    };
    if (fromDataIn) {
        rec.onDataIn = [&](int id, std::string_view) {
            EXPECT_EQ(engine->SetProp(E::kConnected, id, int64_t{0}), 0);
            // Pushed after the set returns, so the event order shows whether Disconnected fired
            // inside the set or after the handler.
            rec.events.push_back("handler returns");
        };
    }
    PeerConnection client(connectLoopback(port));
    ASSERT_TRUE(client.write("bye"));
    if (!fromDataIn) {
        ASSERT_TRUE(waitUntil([&] { return rec.data[1] == "bye" && rec.readyToSend == 1; }));
        EXPECT_EQ(engine->SetProp(E::kConnected, 1, int64_t{0}), 0);
        // From outside a handler, Disconnected fires during the set itself, yet the slot stays
        // taken until a later socket message.
        EXPECT_EQ(rec.disconnected, 1); // at once
        EXPECT_FALSE(slotFree(1));
    }
    ASSERT_TRUE(waitUntil([&] { return rec.disconnected == 1; }));
    EXPECT_TRUE(occupiedAtDisconnect);
    // Exactly this connection's release is queued while Disconnected runs.
    EXPECT_EQ(pendingAtDisconnect, 1);
    if (fromDataIn) {
        const auto at = std::find(rec.events.begin(), rec.events.end(), "handler returns");
        ASSERT_NE(at, rec.events.end());
        ASSERT_NE(at + 1, rec.events.end());
        // From inside DataIn, Disconnected waits until the handler has returned and comes as the
        // very next event.
        EXPECT_EQ(*(at + 1), "Disconnected 1 0 OK");
    } else {
        EXPECT_EQ(rec.events.back(), "Disconnected 1 0 OK");
    }

    // The slot frees only once the loop runs again; the highest id then drops back to 0.
    ASSERT_TRUE(waitUntil([&] { return slotFree(1); }));
    EXPECT_EQ(engine->Daemon().PendingReleases(), 0);
    EXPECT_EQ(engine->Daemon().HighestConnectionId(), 0);
    EXPECT_TRUE(waitUntil([&] { return peerClosed(client.fd()); }));
    // Pumping after the release gives a second Disconnected room to appear; there must be only
    // one.
    pumpFor(50);
    EXPECT_EQ(rec.count("Disconnected 1 0 OK"), 1);
    client.closeGracefully();
    EXPECT_TRUE(waitUntil([&] { return openDescriptorCount() == fdListening; }));
}

INSTANTIATE_TEST_SUITE_P(, TcpDaemonClose, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "FromItsOwnDataIn" : "FromOutside"; });

TEST_F(TcpDaemonTest, StoppingListeningLeavesConnectionsWorking)
{
    echoEverything();
    const uint16_t port = listen();
    PeerConnection client(connectLoopback(port));
    ASSERT_TRUE(client.write("abc"));
    EXPECT_EQ(receive(client.fd(), 3), "abc");

    EXPECT_EQ(engine->SetProp(E::kListening, 0, int64_t{0}), 0);
    EXPECT_EQ(prop(E::kListenSocket), -1);
    // connectLoopback gives -1 once no socket listens on that port.
    EXPECT_EQ(connectLoopback(port), -1); // refused
    ASSERT_TRUE(client.write("def"));
    EXPECT_EQ(receive(client.fd(), 3), "def");
    EXPECT_EQ(rec.disconnected, 0);

    EXPECT_EQ(engine->SetProp(E::kListening, 0, int64_t{1}), 0);
    // The port is read again because stopping reset LocalPort and the new listen chose a port of
    // its own.
    PeerConnection second(connectLoopback(static_cast<uint16_t>(prop(E::kLocalPort))));
    ASSERT_TRUE(waitUntil([&] { return rec.connected == 2; }));
    // Id 1 is still held by the first client, so the new connection gets 2.
    EXPECT_EQ(rec.count("Connected 2 0 OK"), 1);
}

TEST_F(TcpDaemonTest, DestroyWithConnectionsOpenClosesEveryDescriptorWithoutEvents)
{
    const uint16_t port = listen();
    std::vector<std::unique_ptr<PeerConnection>> clients;
    for (int i = 0; i < 3; ++i)
        clients.push_back(std::make_unique<PeerConnection>(connectLoopback(port)));
    ASSERT_TRUE(waitUntil([&] { return rec.connected == 3; }));
    const size_t eventsBefore = rec.events.size();
    engine.reset();
    // Destroying with connections open fires no event at all.
    EXPECT_EQ(rec.events.size(), eventsBefore);
    EXPECT_EQ(openDescriptorCount(), fdStart + 3); // the clients' own
    for (auto& c : clients)
        EXPECT_TRUE(waitUntil([&] { return peerClosed(c->fd()); }));
}

TEST_F(TcpDaemonTest, AllSlotsTakenTheNextConnectionGetsAnErrorAndIsClosed)
{
    // Each connection takes a descriptor on both ends.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // Each of the 995 connections and one extra needs a descriptor on both ends; 2 × 1000 plus 64
    // spare covers that with room.
    const rlim_t needed = static_cast<rlim_t>(openDescriptorCount()) + 2 * 1000 + 64;
    if (limit.rlim_max < needed)
        GTEST_SKIP() << "the descriptor limit " << limit.rlim_max << " is below " << needed;
    // Only the soft limit is raised, to no less than needed; the hard limit was checked above.
    orvtest::ScopedResourceLimit descriptors(RLIMIT_NOFILE, std::max(limit.rlim_cur, needed));
    ASSERT_TRUE(descriptors.active());

    const uint16_t port = listen();
    const int fdListening = openDescriptorCount();
    std::vector<int> clients;
    // In steps, so that no connect waits on a full accept queue.
    while (clients.size() < netDaemonSocket::kMaxConnections) {
        // At most four connects at a time, then a wait until all are Connected, so the listener's
        // queue never fills and no connect blocks.
        for (int i = 0; i < 4 && clients.size() < netDaemonSocket::kMaxConnections; ++i) {
            clients.push_back(connectLoopback(port));
            ASSERT_GE(clients.back(), 0);
        }
        ASSERT_TRUE(waitUntil([&] { return rec.connected == static_cast<int>(clients.size()); }));
    }
    // netDaemonSocket::kMaxConnections connections fill the ids 1 to 995.
    EXPECT_EQ(engine->Daemon().HighestConnectionId(), 995);
    EXPECT_EQ(rec.count("Connected 995 0 OK"), 1);

    const int extra = connectLoopback(port);
    ASSERT_GE(extra, 0);
    // With no slot left the engine closes the extra connection and fires Error 200 without a
    // Connected.
    ASSERT_TRUE(waitUntil([&] { return peerClosed(extra); }));
    EXPECT_EQ(rec.events.back(), "Error 200 Out of connection slots.");
    EXPECT_EQ(rec.errors, 1);
    EXPECT_EQ(rec.connected, 995);
    ::close(extra);

    for (int fd : clients)
        ::close(fd);
    // All 995 Disconnected events may take long under load, hence the larger timeout.
    ASSERT_TRUE(waitUntil([&] { return rec.disconnected == 995; }, 60000));
    EXPECT_TRUE(waitUntil([&] { return openDescriptorCount() == fdListening; }, 30000));
    EXPECT_EQ(engine->Daemon().PendingReleases(), 0);
    // The highest id in use falls only with the top slot, but every slot is free.
    for (int id = 1; id <= 995; ++id)
        ASSERT_TRUE(slotFree(id)) << id;
}
