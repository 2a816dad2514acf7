// The connection object on its own: the HTTP proxy tunnel against a
// scripted proxy, the deliveries around a close this side asks for, and the
// options the open socket carries.
#include "net/net_socket.h"
#include "platform/application.h"
#include "platform/message_pump.h"
#include "fakes/scripted_peer.h"
#include "support/scoped_state.h"
#include "support/test_support.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace orv;
using namespace orvtest;

namespace {

class RecordingSocket : public netSocket {
public:
    explicit RecordingSocket(netWinsockState& s) : netSocket(s) {}
    std::vector<std::string> events;
    std::string data;
    std::function<void(RecordingSocket&)> onData;
    std::function<void(RecordingSocket&)> onError;

protected:
    int OnConnected(int code, const std::string& text) override
    {
        events.push_back("Connected " + std::to_string(code) + " " + text);
        return 0;
    }
    int OnDataIn(std::string_view bytes, bool eol) override
    {
        data += bytes;
        events.push_back("DataIn " + std::string(bytes) + (eol ? " T" : " F"));
        if (onData)
            onData(*this);
        return 0;
    }
    int OnDisconnected(int code, const std::string& text) override
    {
        events.push_back("Disconnected " + std::to_string(code) + " " + text);
        return 0;
    }
    int OnError(int code, const std::string& text) override
    {
        events.push_back("Error " + std::to_string(code) + " " + text);
        if (onError)
            onError(*this);
        return 0;
    }
    int OnReadyToSend() override
    {
        events.push_back("ReadyToSend");
        return 0;
    }
};

// Reads the proxy request up to its blank line.
std::string readRequest(PeerConnection& c)
{
    std::string req;
    while (req.find("\r\n\r\n") == std::string::npos) {
        const std::string more = c.readSome();
        if (more.empty())
            break;
        req += more;
    }
    return req;
}

struct NetSocketTest : ::testing::Test {
    netWinsockState state;
    void viaProxy(netSocket& s, uint16_t proxyPort)
    {
        s.SetTunnelType(netSocket::kTunnelHttp);
        ASSERT_EQ(s.SetFirewallHost("127.0.0.1"), 0);
        s.SetFirewallPort(proxyPort);
        ASSERT_EQ(s.SetRemoteHost("camera.example"), 0); // the proxy resolves it
        ASSERT_EQ(s.SetRemotePort(8080), 0);
    }
};

} // namespace

TEST_F(NetSocketTest, TunnelSendsConnectAndPassesOnBytesThatCameWithTheReply)
{
    std::string request;
    ScriptedPeer proxy([&](PeerConnection& c) {
        request = readRequest(c);
        c.write("HTTP/1.0 200 Connection established\r\n\r\nHELLO");
        c.waitForClose();
    });
    RecordingSocket s(state);
    viaProxy(s, proxy.port());
    EXPECT_EQ(s.GetRemoteHost(), "camera.example");
    ASSERT_EQ(s.SetConnected(true), 0);
    ASSERT_TRUE(waitUntil([&] { return s.data == "HELLO"; }));
    EXPECT_EQ(request, "CONNECT camera.example:8080 HTTP/1.0\r\n\r\n");
    // Ready to send only once the tunnel stands; the host's bytes after it.
    EXPECT_EQ(s.events, (std::vector<std::string>{"Connected 0 OK", "ReadyToSend", "DataIn HELLO T"}));
    s.SetConnected(false);
}

TEST_F(NetSocketTest, TunnelRefusalGivesError118ThenConnected118)
{
    std::string request;
    ScriptedPeer proxy([&](PeerConnection& c) {
        request = readRequest(c);
        c.write("HTTP/1.1 407 Proxy Authentication Required\r\n\r\n");
        c.waitForClose();
    });
    RecordingSocket s(state);
    viaProxy(s, proxy.port());
    s.SetProxyUser("user");
    s.SetProxyPassword("pass");
    ASSERT_EQ(s.SetConnected(true), 0);
    ASSERT_TRUE(waitUntil([&] { return s.events.size() >= 2; }));
    pumpFor(100);
    EXPECT_EQ(request, "CONNECT camera.example:8080 HTTP/1.0\r\nProxy-authorization: basic dXNlcjpwYXNz\r\n\r\n");
    ASSERT_EQ(s.events.size(), 2u);
    EXPECT_EQ(s.events[0].rfind("Error 118 HTTP/1.1 407", 0), 0u) << s.events[0];
    EXPECT_EQ(s.events[1], "Connected 118 [118] (no description available)");
    s.SetConnected(false);
}

TEST_F(NetSocketTest, TunnelReplyInPiecesAndWithBareLineFeeds)
{
    for (const char* blank : {"\r\n\r\n", "\n\n"}) {
        ScriptedPeer proxy([&](PeerConnection& c) {
            readRequest(c);
            c.write("HTTP/1.0 2");
            usleep(30 * 1000);
            c.write(std::string("00 OK") + (blank[0] == '\r' ? "\r\n" : "\n"));
            usleep(30 * 1000);
            c.write(blank[0] == '\r' ? "\r\n" : "\n");
            c.waitForClose();
        });
        RecordingSocket s(state);
        viaProxy(s, proxy.port());
        ASSERT_EQ(s.SetConnected(true), 0);
        ASSERT_TRUE(waitUntil([&] { return s.events.size() >= 2; }));
        pumpFor(100); // nothing more comes
        EXPECT_EQ(s.events, (std::vector<std::string>{"Connected 0 OK", "ReadyToSend"})) << blank[0];
        s.SetConnected(false);
    }
}

// A proxy whose reply never ends (no blank line) is refused once the reply
// passes a sane size, instead of being collected without limit.
TEST_F(NetSocketTest, TunnelReplyWithoutEndIsRefusedAtItsLimit)
{
    std::atomic<bool> stop{false};
    ScriptedPeer proxy([&](PeerConnection& c) {
        readRequest(c);
        c.write("HTTP/1.0 200 OK\r\n");
        const std::string filler = "X-Filler: " + std::string(1000, 'f') + "\r\n";
        for (int i = 0; i < 4096 && !stop; ++i) // up to 4 MB
            if (!c.write(filler))
                break;
    });
    RecordingSocket s(state);
    viaProxy(s, proxy.port());
    ASSERT_EQ(s.SetConnected(true), 0);
    EXPECT_TRUE(waitUntil([&] { return s.events.size() >= 2; }, 10000));
    stop = true;
    ASSERT_GE(s.events.size(), 2u);
    EXPECT_EQ(s.events[0].rfind("Error 118 HTTP/1.0 200 OK\r\nX-Filler: ", 0), 0u);
    EXPECT_LE(s.events[0].size(), 70000u);
    EXPECT_EQ(s.events[1], "Connected 118 [118] (no description available)");
    s.SetConnected(false);
}

TEST_F(NetSocketTest, TunnelSettingsAreCheckedAtConnect)
{
    RecordingSocket s(state);
    s.SetTunnelType(netSocket::kTunnelHttp);
    EXPECT_EQ(s.SetConnected(true), 102);
    EXPECT_STREQ(s.LastError(), "The FirewallHost address is invalid (0.0.0.0).");
    s.SetFirewallHost("127.0.0.1");
    EXPECT_EQ(s.SetConnected(true), 116);
    EXPECT_STREQ(s.LastError(), "The FirewallPort is invalid (0).");
}

TEST_F(NetSocketTest, ACloseAskedForInsideDataInStillDeliversWhatWasRead)
{
    const std::string payload(3000, 'p');
    ScriptedPeer peer([&](PeerConnection& c) {
        c.write(payload);
        c.waitForClose();
    });
    RecordingSocket s(state);
    s.SetMaxLineLength(1000);
    s.SetRemoteHost("127.0.0.1");
    s.SetRemotePort(peer.port());
    s.SetAcceptData(false);
    ASSERT_EQ(s.SetConnected(true), 0);
    ASSERT_TRUE(waitUntil([&] { return !s.events.empty(); }));
    // Enough for two reads waits in the socket (its small buffer may hold back the rest).
    ASSERT_TRUE(waitUntil([&] { return bytesWaiting(s.GetSocket()) >= 2000; }));
    s.onData = [](RecordingSocket& self) {
        self.onData = nullptr;
        EXPECT_EQ(self.SetConnected(false), 0); // deferred: the loop closes
        EXPECT_TRUE(self.GetConnected());
    };
    s.SetAcceptData(true);
    ASSERT_TRUE(waitUntil([&] { return s.events.back().rfind("Disconnected", 0) == 0; }));
    EXPECT_EQ(s.data.size(), 2000u); // the first read and the one made for the close
    EXPECT_EQ(s.events.back(), "Disconnected 0 OK");
    EXPECT_FALSE(s.GetConnected());
}

TEST_F(NetSocketTest, ACloseFromOutsideDeliversTheBytesItReadBeforeTheDisconnect)
{
    ScriptedPeer peer([&](PeerConnection& c) {
        c.write("last words");
        c.waitForClose();
    });
    RecordingSocket s(state);
    s.SetRemoteHost("127.0.0.1");
    s.SetRemotePort(peer.port());
    s.SetAcceptData(false);
    ASSERT_EQ(s.SetConnected(true), 0);
    ASSERT_TRUE(waitUntil([&] { return !s.events.empty(); }));
    ASSERT_TRUE(waitUntil([&] { return bytesWaiting(s.GetSocket()) == 10; }));
    s.events.clear();
    s.SetAcceptData(true);
    EXPECT_EQ(s.SetConnected(false), 0);
    EXPECT_EQ(s.events, (std::vector<std::string>{"DataIn last words T", "Disconnected 0 OK"}));
}

// A reader that takes bytes straight into its own memory: what has come is
// read in one read, into its space first; the bytes past the space follow
// as data-in (the reader is told they spilled); and the loop stops after
// that short read, without a read that would only block.
TEST_F(NetSocketTest, ADirectReaderTakesWhatHasComeInOneRead)
{
    std::string bytes(100500, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131 + i / 977) & 0xFF);
    ScriptedPeer peer([&](PeerConnection& c) {
        c.write(bytes);
        c.waitForClose();
    });
    struct Reader : netSocket::DirectReader {
        std::string memory = std::string(100000, '\0');
        size_t filled = 0;
        std::vector<std::pair<size_t, bool>> reads;
        Space ReadSpace() override { return {{std::span<char>(memory.data() + filled, memory.size() - filled)}}; }
        void BytesRead(size_t n, bool spilled) override
        {
            filled += n;
            reads.emplace_back(n, spilled);
        }
    } reader;
    RecordingSocket s(state);
    s.SetInBufferSize(262144);
    s.SetRemoteHost("127.0.0.1");
    s.SetRemotePort(peer.port());
    s.SetAcceptData(false);
    ASSERT_EQ(s.SetConnected(true), 0);
    ASSERT_TRUE(waitUntil([&] { return bytesWaiting(s.GetSocket()) == int(bytes.size()); }));
    while (PumpStep(0)) {
        // the readiness passes of the bytes' arrival
    }
    s.SetDirectReader(&reader);
    const uint64_t calls = ws::SystemCallCount();
    s.SetAcceptData(true); // reads what is held
    ASSERT_TRUE(waitUntil([&] { return s.data.size() == 500; }));
    EXPECT_EQ(ws::SystemCallCount() - calls, 1u);
    EXPECT_EQ(reader.reads, (std::vector<std::pair<size_t, bool>>{{100000, true}}));
    EXPECT_EQ(reader.memory, bytes.substr(0, 100000));
    EXPECT_EQ(s.data, bytes.substr(100000));
    s.SetDirectReader(nullptr);
    s.SetConnected(false);
}

// The loop stops after a read that took less than it asked for; bytes that
// come while a delivery of that read waits in a nested loop (their read
// notification finds the loop running) are still read before it stops.
TEST_F(NetSocketTest, BytesThatComeWhileADeliveryWaitsAreReadBeforeTheLoopStops)
{
    std::atomic<bool> sendMore{false};
    ScriptedPeer peer([&](PeerConnection& c) {
        c.write("first");
        while (!sendMore)
            std::this_thread::yield();
        c.write("second");
        c.waitForClose();
    });
    RecordingSocket s(state);
    s.onData = [&](RecordingSocket& self) {
        if (self.data != "first")
            return;
        // Until the bytes are there and a readiness pass has posted (and
        // delivered) their notification. The count is taken before the peer
        // sends: the pass may run in the same turn that sees the bytes come.
        const uint64_t calls = ws::SystemCallCount();
        sendMore = true;
        ASSERT_TRUE(waitUntil([&] { return bytesWaiting(self.GetSocket()) == 6 && ws::SystemCallCount() > calls; }));
    };
    s.SetRemoteHost("127.0.0.1");
    s.SetRemotePort(peer.port());
    ASSERT_EQ(s.SetConnected(true), 0);
    ASSERT_TRUE(waitUntil([&] { return s.data == "firstsecond"; }));
    s.SetConnected(false);
}

TEST_F(NetSocketTest, ReceiveErrorsOtherThanWouldBlockAreReported)
{
    // A reset while data is being read: the error, then the disconnect.
    std::atomic<bool> go{false};
    ScriptedPeer peer([&](PeerConnection& c) {
        c.write("abc");
        while (!go) // the reset comes after the connect is reported
            usleep(1000);
        c.reset();
    });
    RecordingSocket s(state);
    s.SetRemoteHost("127.0.0.1");
    s.SetRemotePort(peer.port());
    ASSERT_EQ(s.SetConnected(true), 0);
    ASSERT_TRUE(waitUntil([&] { return s.data == "abc"; }));
    go = true;
    ASSERT_TRUE(waitUntil([&] { return !s.events.empty() && s.events.back().rfind("Disconnected", 0) == 0; }));
    EXPECT_EQ(s.data, "abc");
    EXPECT_EQ(s.events.back(), "Disconnected 10054 [10054] Connection reset by peer");
}

TEST_F(NetSocketTest, TheOpenSocketCarriesTheOptionsAsAsked)
{
    ScriptedPeer peer([](PeerConnection& c) { c.waitForClose(); }, 2);
    // What the kernel makes of a buffer size, measured on a plain socket.
    auto grantedBuffer = [](int option, int asked) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::setsockopt(fd, SOL_SOCKET, option, &asked, sizeof asked);
        int got = 0;
        socklen_t len = sizeof got;
        ::getsockopt(fd, SOL_SOCKET, option, &got, &len);
        ::close(fd);
        return got;
    };
    auto option = [](int fd, int name) {
        int value = -1;
        socklen_t len = sizeof value;
        ::getsockopt(fd, SOL_SOCKET, name, &value, &len);
        return value;
    };
    auto lingerOn = [](int fd) {
        ::linger value{-1, -1};
        socklen_t len = sizeof value;
        ::getsockopt(fd, SOL_SOCKET, SO_LINGER, &value, &len);
        return value.l_onoff != 0;
    };
    for (const bool defaults : {true, false}) {
        SCOPED_TRACE(defaults ? "defaults" : "keep-alive on, linger off");
        RecordingSocket s(state);
        s.SetRemoteHost("127.0.0.1");
        s.SetRemotePort(peer.port());
        s.SetInBufferSize(262144);
        s.SetOutBufferSize(100000);
        s.SetKeepAlive(!defaults);
        s.SetLinger(defaults);
        ASSERT_EQ(s.SetConnected(true), 0);
        const int fd = s.GetSocket();
        for (int pass = 0; pass < 2; ++pass) { // connecting, then connected
            EXPECT_EQ(option(fd, SO_KEEPALIVE) != 0, !defaults);
            EXPECT_EQ(lingerOn(fd), !defaults);
            EXPECT_EQ(option(fd, SO_OOBINLINE), 1);
            EXPECT_EQ(option(fd, SO_RCVBUF), grantedBuffer(SO_RCVBUF, 262144));
            EXPECT_EQ(option(fd, SO_SNDBUF), grantedBuffer(SO_SNDBUF, 100000));
            ASSERT_TRUE(waitUntil([&] { return s.GetConnected(); }));
        }
        EXPECT_EQ(s.GetKeepAlive(), !defaults);
        EXPECT_EQ(s.GetLinger(), defaults);
        EXPECT_EQ(s.LastError(), nullptr);
        s.SetConnected(false);
    }
}

// A close asked for inside the receive loop waits for the loop; a handler that
// also stops the loop early (AcceptData off, an interrupt, or a failed read
// reported as an error) must still get its close, or the connection would
// stay open with no notification ever coming again.
TEST_F(NetSocketTest, ACloseAskedForInsideTheLoopHappensWhenTheLoopStopsEarly)
{
    enum class Then { AcceptDataOff, Interrupt, FromTheErrorHandler };
    for (const Then then : {Then::AcceptDataOff, Then::Interrupt, Then::FromTheErrorHandler}) {
        SCOPED_TRACE(static_cast<int>(then));
        std::atomic<bool> closedByClient{false}, connectSeen{false}, lineSeen{false};
        ScriptedPeer peer([&](PeerConnection& c) {
            // Each step only once the client has handled the one before: a
            // reset before the client has its connect or its line would
            // take them away.
            auto await = [](const std::atomic<bool>& seen) {
                for (int ms = 0; !seen && ms < 10000; ++ms) // bounded: a failed test must not hang
                    usleep(1000);
            };
            await(connectSeen);
            c.write("line");
            if (then == Then::FromTheErrorHandler) {
                await(lineSeen);
                c.reset(); // the read after "line" fails with 10054
            } else {
                closedByClient = c.waitForClose(10000);
            }
        });
        RecordingSocket s(state);
        s.SetRemoteHost("127.0.0.1");
        s.SetRemotePort(peer.port());
        auto closeFromHandler = [then](RecordingSocket& self) {
            self.onData = nullptr;
            self.onError = nullptr;
            EXPECT_EQ(self.SetConnected(false), 0); // deferred
            if (then == Then::AcceptDataOff)
                self.SetAcceptData(false);
            else if (then == Then::Interrupt)
                self.RequestInterrupt();
        };
        if (then == Then::FromTheErrorHandler)
            s.onError = closeFromHandler;
        else
            s.onData = closeFromHandler;
        ASSERT_EQ(s.SetConnected(true), 0);
        EXPECT_TRUE(waitUntil([&] {
            for (const std::string& e : s.events) {
                connectSeen = connectSeen || e == "Connected 0 OK";
                lineSeen = lineSeen || e.rfind("DataIn line", 0) == 0;
            }
            return s.GetSocket() == ws::INVALID_SOCKET;
        }, 10000));
        connectSeen = lineSeen = true; // the peer never waits past the test
        EXPECT_FALSE(s.GetConnected());
        ASSERT_FALSE(s.events.empty());
        EXPECT_EQ(s.events.back(), "Disconnected 0 OK");
        peer.join();
        if (then != Then::FromTheErrorHandler) {
            EXPECT_TRUE(closedByClient.load());
        }
        s.ClearInterruptRequest();
    }
}

// The peer's close delivers the bytes still buffered; a handler that closes
// and connects again from that last delivery keeps its new connection: the
// end of the old one must not close it, nor hand it the old one's bytes.
TEST_F(NetSocketTest, ReconnectingFromTheLastDeliveryKeepsTheNewConnection)
{
    std::atomic<bool> written{false}, goClose{false}, secondClosedByClient{false};
    ScriptedPeer peer(
        [&, n = 0](PeerConnection& c) mutable {
            if (++n == 1) {
                c.write("abc"); // no end of line: stays in the buffer
                written = true;
                while (!goClose)
                    usleep(1000);
                c.closeGracefully();
            } else {
                secondClosedByClient = c.waitForClose(1500);
            }
        },
        2);
    RecordingSocket s(state);
    s.SetEOL("\r\n");
    s.SetRemoteHost("127.0.0.1");
    s.SetRemotePort(peer.port());
    ASSERT_EQ(s.SetConnected(true), 0);
    // The client has read "abc" (nothing left in its socket) before the close.
    ASSERT_TRUE(waitUntil([&] {
        return written && s.GetConnected() && bytesWaiting(s.GetSocket()) == 0;
    }));
    pumpFor(50);
    s.onData = [](RecordingSocket& self) {
        self.onData = nullptr;
        EXPECT_EQ(self.SetConnected(false), 0);
        EXPECT_EQ(self.SetConnected(true), 0);
    };
    goClose = true;
    EXPECT_TRUE(waitUntil([&] {
        return std::count(s.events.begin(), s.events.end(), "Connected 0 OK") == 2;
    }, 10000));
    pumpFor(300);
    EXPECT_EQ(s.events, (std::vector<std::string>{"Connected 0 OK", "ReadyToSend", "DataIn abc F",
                                                  "Disconnected 0 OK", "Connected 0 OK", "ReadyToSend"}));
    EXPECT_TRUE(s.GetConnected());
    peer.join();
    EXPECT_FALSE(secondClosedByClient.load());
    s.SetConnected(false);
}

// A handler that throws (the exception reaches the application's handler)
// must not leave the connection stuck: later reads still arrive, and a
// close, asked for or by the peer, still happens and is reported.
TEST_F(NetSocketTest, AHandlerThatThrowsLeavesTheConnectionWorking)
{
    std::vector<std::string> reported;
    orvtest::ScopedExceptionHandler handler([&](const std::string& m) { reported.push_back(m); });
    std::atomic<bool> go{false};
    ScriptedPeer peer([&](PeerConnection& c) {
        c.write("first");
        while (!go)
            usleep(1000);
        c.write("second");
        c.waitForClose(10000);
    });
    RecordingSocket s(state);
    s.SetRemoteHost("127.0.0.1");
    s.SetRemotePort(peer.port());
    s.onData = [](RecordingSocket& self) {
        self.onData = nullptr;
        throw std::runtime_error("handler failed");
    };
    ASSERT_EQ(s.SetConnected(true), 0);
    ASSERT_TRUE(waitUntil([&] { return !reported.empty(); }));
    go = true;
    EXPECT_TRUE(waitUntil([&] { return s.data == "firstsecond"; }, 10000)) << s.data;
    EXPECT_EQ(s.SetConnected(false), 0);
    EXPECT_EQ(s.events.back(), "Disconnected 0 OK");
    EXPECT_EQ(s.GetSocket(), ws::INVALID_SOCKET);
    EXPECT_EQ(reported, std::vector<std::string>{"handler failed"});
}

TEST_F(NetSocketTest, AHandlerThatThrowsOnThePeersLastBytesStillSeesTheClose)
{
    std::vector<std::string> reported;
    orvtest::ScopedExceptionHandler handler([&](const std::string& m) { reported.push_back(m); });
    std::atomic<bool> written{false}, goClose{false};
    ScriptedPeer peer([&](PeerConnection& c) {
        c.write("abc"); // no end of line: stays in the buffer until the close
        written = true;
        while (!goClose)
            usleep(1000);
        c.closeGracefully();
    });
    RecordingSocket s(state);
    s.SetEOL("\r\n");
    s.SetRemoteHost("127.0.0.1");
    s.SetRemotePort(peer.port());
    ASSERT_EQ(s.SetConnected(true), 0);
    ASSERT_TRUE(waitUntil([&] {
        return written && s.GetConnected() && bytesWaiting(s.GetSocket()) == 0;
    }));
    pumpFor(50);
    s.onData = [](RecordingSocket& self) {
        self.onData = nullptr;
        throw std::runtime_error("handler failed");
    };
    goClose = true;
    EXPECT_TRUE(waitUntil([&] { return s.GetSocket() == ws::INVALID_SOCKET; }, 10000));
    EXPECT_EQ(s.events, (std::vector<std::string>{"Connected 0 OK", "ReadyToSend", "DataIn abc F", "Disconnected 0 OK"}));
    EXPECT_EQ(reported, std::vector<std::string>{"handler failed"});
}
