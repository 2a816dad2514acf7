// TnetTcpPort against scripted peers on 127.0.0.1: the events of a whole
// exchange, refused and cancelled connects, resets, held data, partial
// sends, refused property changes, and handlers that close or destroy.
#include "net/tcp_port.h"
#include "platform/application.h"
#include "platform/message_pump.h"
#include "port_recorder.h"
#include "fakes/scripted_peer.h"
#include "support/scoped_state.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <atomic>
#include <memory>
#include <unistd.h>

using namespace orv;
using namespace orvtest;

namespace {

// Builds a repeatable binary string. Because 131 is odd, any 256 consecutive bytes with the same
// i/977 cover every byte value, zero included. The i/977 term shifts the values every 977 bytes,
// so the content does not simply repeat every 256. The seed changes the content, so request and
// reply differ; for example, with seed 7, byte 0 is 7 and byte 1 is 138.
std::string pattern(size_t n, unsigned seed = 7)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + seed + i / 977) & 0xFF);
    return s;
}

void aimAt(TnetTcpPort& port, uint16_t peerPort)
{
    port.SetRemoteHost("127.0.0.1");
    port.SetRemotePort(peerPort);
}

// The code of the EnetTcpPort that fn throws, and its message.
std::pair<int, std::string> raised(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const EnetTcpPort& e) {
        return {e.Code, e.what()};
    }
    return {0, "(nothing raised)"};
}

} // namespace

TEST(TcpPort, DefaultsAndSimpleProperties)
{
    TnetTcpPort port;
    EXPECT_EQ(port.EOL(), "");
    EXPECT_EQ(port.InBufferSize(), 2048);
    EXPECT_EQ(port.OutBufferSize(), 2048);
    EXPECT_EQ(port.MaxLineLength(), 2048);
    EXPECT_FALSE(port.KeepAlive());
    EXPECT_TRUE(port.Linger());
    EXPECT_EQ(port.LocalPort(), 0);
    EXPECT_EQ(port.RemoteHost(), "");
    EXPECT_EQ(port.RemotePort(), 0);
    EXPECT_TRUE(port.WinsockLoaded());
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(port.BytesSent(), 0);
    EXPECT_NE(port.WinsockStatus(), "Down");

    port.SetRemotePort(70000);
    // 70000 is stored as a 16-bit value: 70000 - 65536 = 4464.
    EXPECT_EQ(port.RemotePort(), 4464);
    port.SetRemoteHost("127.0.0.1");
    EXPECT_EQ(port.RemoteHost(), "127.0.0.1");
    port.SetRemoteHost("localhost");
    // The name is resolved when it is set, so RemoteHost reads back the address, not "localhost".
    EXPECT_EQ(port.RemoteHost(), "127.0.0.1");

    // The buffer starts zeroed and only size - 1 bytes are passed, so the name always ends with a
    // NUL even if it is truncated.
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    EXPECT_EQ(port.LocalHost(), name);
    port.SetLocalHost("elsewhere"); // read-only: changes nothing, raises nothing
    EXPECT_EQ(port.LocalHost(), name);

    port.SetKeepAlive(true);
    port.SetLinger(false);
    port.SetInBufferSize(262144);
    EXPECT_TRUE(port.KeepAlive());
    EXPECT_FALSE(port.Linger());
    EXPECT_EQ(port.InBufferSize(), 262144);
}

TEST(TcpPort, FullExchangeDeliversEveryByteBeforeTheDisconnect)
{
    const std::string request = pattern(152, 1);
    // 240 + 307200 = 307440 bytes.
    const std::string reply = pattern(240 + 300 * 1024, 2);
    std::string seenRequest, seenAnswer;
    ScriptedPeer peer([&](PeerConnection& c) {
        seenRequest = c.readExactly(152);
        // The write sizes cycle through ten values, including 2047 and 2049 on either side of the
        // 2048 chunk limit, with a 1 ms pause every fourth write, so the port's reads land at many
        // different offsets.
        static const size_t sizes[] = {1, 239, 7, 4096, 1000, 65536, 3, 20000, 2047, 2049};
        size_t at = 0;
        for (int i = 0; at < reply.size(); ++i) {
            // The final write is cut to whatever is left of the reply.
            const size_t n = std::min(sizes[i % 10], reply.size() - at);
            c.write(reply.substr(at, n));
            at += n;
            if (i % 4 == 0)
                usleep(1000);
        }
        // The peer closes only after reading the two-byte "OK" answer.
        seenAnswer = c.readExactly(2);
        c.closeGracefully();
    });

    TnetTcpPort port;
    PortRecorder rec;
    rec.attach(port);
    port.OnReadyToSend = [&](TnetTcpPort* p) {
        rec.events.push_back("ReadyToSend");
        // The request is sent from ReadyToSend, the first point at which the port accepts data.
        p->SetDataToSend(request);
    };
    // Keeps the recorder's handler and calls it first, so rec.data already includes this chunk
    // when its size is checked. "OK" is sent once, when the size first equals the reply's.
    auto onData = port.OnDataIn;
    port.OnDataIn = [&](TnetTcpPort* p, const std::string& text, bool eol) {
        onData(p, text, eol);
        if (rec.data.size() == reply.size())
            p->SetDataToSend("OK");
    };
    aimAt(port, peer.port());
    port.SetConnected(true);
    ASSERT_TRUE(waitUntil([&] { return rec.disconnected > 0; }, 20000));
    peer.join();
    pumpFor(50);

    EXPECT_EQ(rec.events, (std::vector<std::string>{"Connected 0 OK", "ReadyToSend", "DataIn", "Disconnected 0 OK"}));
    EXPECT_EQ(rec.data.size(), reply.size());
    EXPECT_TRUE(rec.data == reply);
    EXPECT_TRUE(rec.allEol);
    // No delivery may exceed 2048 bytes, the default MaxLineLength.
    for (size_t n : rec.chunkSizes)
        ASSERT_LE(n, 2048u);
    EXPECT_TRUE(seenRequest == request);
    EXPECT_EQ(seenAnswer, "OK");
    EXPECT_FALSE(port.Connected());
}

TEST(TcpPort, RefusedConnectReportsTheErrorAndNoDisconnect)
{
    TnetTcpPort port;
    PortRecorder rec;
    rec.attach(port);
    aimAt(port, closedPort());
    port.SetConnected(true);
    ASSERT_TRUE(waitUntil([&] { return rec.connected > 0; }));
    pumpFor(200);
    // A refused connect produces only Connected with code 10061, never a Disconnected.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"Connected 10061 [10061] Connection refused"}));
    EXPECT_FALSE(port.Connected());
}

TEST(TcpPort, HandlerClosingOnARefusedConnectGetsDisconnectedZero)
{
    TnetTcpPort port;
    PortRecorder rec;
    rec.attach(port);
    auto onConnected = port.OnConnected;
    port.OnConnected = [&](TnetTcpPort* p, int code, const std::string& text) {
        onConnected(p, code, text);
        EXPECT_TRUE(p->Connected()); // still counted as up while the event runs
        // Closing from inside the failed Connected event still produces Disconnected with code 0.
        p->SetConnected(false);
    };
    aimAt(port, closedPort());
    port.SetConnected(true);
    ASSERT_TRUE(waitUntil([&] { return rec.disconnected > 0; }));
    pumpFor(100);
    EXPECT_EQ(rec.events,
              (std::vector<std::string>{"Connected 10061 [10061] Connection refused", "Disconnected 0 OK"}));
}

TEST(TcpPort, CloseBeforeTheConnectCompletesReportsDisconnectedAtOnce)
{
    ScriptedPeer peer([](PeerConnection& c) { c.waitForClose(); });
    TnetTcpPort port;
    PortRecorder rec;
    rec.attach(port);
    aimAt(port, peer.port());
    port.SetConnected(true);
    // Closing before the connect completes reports Disconnected synchronously, and the 200 ms of
    // pumping that follows must bring no late Connected.
    port.SetConnected(false);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"Disconnected 0 OK"}));
    pumpFor(200);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"Disconnected 0 OK"}));
    // With no socket at all, closing changes nothing and reports nothing.
    port.SetConnected(false);
    EXPECT_EQ(rec.disconnected, 1);
}

TEST(TcpPort, PeerResetGivesDisconnected10054)
{
    // Holds the reset back until OnConnected has run, so the order of events is fixed.
    std::atomic<bool> go{false};
    ScriptedPeer peer([&](PeerConnection& c) {
        while (!go) // the reset comes after the connect is reported
            usleep(1000);
        c.reset();
    });
    TnetTcpPort port;
    PortRecorder rec;
    rec.attach(port);
    auto onConnected = port.OnConnected;
    port.OnConnected = [&](TnetTcpPort* p, int code, const std::string& text) {
        onConnected(p, code, text);
        go = true;
    };
    aimAt(port, peer.port());
    port.SetConnected(true);
    ASSERT_TRUE(waitUntil([&] { return rec.disconnected > 0; }));
    pumpFor(100);
    // The reset produces an Error event with 10054 from recv() before the Disconnected that
    // carries the same code.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"Connected 0 OK", "ReadyToSend",
                                                    "Error 10054 Winsock error in recv()",
                                                    "Disconnected 10054 [10054] Connection reset by peer"}));
}

TEST(TcpPort, PartialSendRaises10035AndReadyToSendComesOnceThePeerDrains)
{
    // 2 MiB is far more than the 4096-byte send buffer can hold while the peer is not reading, so
    // a send is only partly accepted and raises 10035.
    const std::string big = pattern(2 * 1024 * 1024, 3);
    std::atomic<bool> go{false};
    std::string got;
    ScriptedPeer peer(
        [&](PeerConnection& c) {
            while (!go)
                usleep(1000);
            got = c.readExactly(big.size());
            c.closeGracefully();
        },
        1, 4096);

    TnetTcpPort port;
    PortRecorder rec;
    rec.attach(port);
    port.SetOutBufferSize(4096);
    size_t sent = 0;
    int wouldBlock = 0;
    std::string firstMessage;
    port.OnReadyToSend = [&](TnetTcpPort* p) {
        ++rec.readyToSend;
        // Sends in pieces of at most 256 KiB. On 10035, BytesSent is the part of the failing piece
        // that did go, always less than the piece, so it is added to sent and the handler returns
        // to wait for the next ReadyToSend.
        while (sent < big.size()) {
            try {
                const size_t piece = std::min<size_t>(big.size() - sent, 256 * 1024);
                p->SetDataToSend(big.substr(sent, piece));
                sent += piece;
            } catch (const EnetTcpPort& e) {
                ASSERT_EQ(e.Code, 10035);
                if (firstMessage.empty())
                    firstMessage = e.what();
                ++wouldBlock;
                ASSERT_GE(p->BytesSent(), 0);
                ASSERT_LT(static_cast<size_t>(p->BytesSent()), std::min<size_t>(big.size() - sent, 256 * 1024));
                sent += static_cast<size_t>(p->BytesSent());
                // Only now does the peer start reading, which drains the buffer and leads to the
                // next ReadyToSend.
                go = true;
                return; // the rest goes at the next ReadyToSend
            }
        }
    };
    aimAt(port, peer.port());
    port.SetConnected(true);
    ASSERT_TRUE(waitUntil([&] { return rec.disconnected > 0; }, 30000));
    peer.join();
    EXPECT_EQ(firstMessage, "10035: [10035] Operation would block");
    EXPECT_GE(wouldBlock, 1);
    // One ReadyToSend comes after the connect, plus one after each would-block.
    EXPECT_EQ(rec.readyToSend, wouldBlock + 1);
    EXPECT_EQ(sent, big.size());
    EXPECT_TRUE(got == big);
}

TEST(TcpPort, SetterRefusalsRaiseTheCodeAndText)
{
    TnetTcpPort port;
    using R = std::pair<int, std::string>;
    port.SetRemotePort(80);
    EXPECT_EQ(raised([&] { port.SetConnected(true); }),
              R(102, "102: The RemoteHost address is invalid (0.0.0.0)."));
    port.SetRemoteHost("127.0.0.1");
    port.SetRemotePort(0);
    EXPECT_EQ(raised([&] { port.SetConnected(true); }),
              R(116, "116: RemotePort can't be zero. Please specify a valid service port number."));
    EXPECT_EQ(raised([&] { port.SetDataToSend("x"); }), R(10057, "10057: [10057] Socket is not connected"));
    // 0 and 65536 are both refused with 10022, and the value stays at 2048.
    EXPECT_EQ(raised([&] { port.SetMaxLineLength(0); }), R(10022, "10022: [10022] Invalid argument"));
    EXPECT_EQ(raised([&] { port.SetMaxLineLength(65536); }), R(10022, "10022: [10022] Invalid argument"));
    EXPECT_EQ(port.MaxLineLength(), 2048);

    ScriptedPeer peer([](PeerConnection& c) { c.waitForClose(); });
    PortRecorder rec;
    rec.attach(port);
    aimAt(port, peer.port());
    port.SetConnected(true);
    ASSERT_TRUE(waitUntil([&] { return rec.connected > 0; }));
    // While connected, a second connect raises 104, and the remote, local and line-length setters
    // raise 100, 101, 106 and 112, leaving every value unchanged.
    EXPECT_EQ(raised([&] { port.SetConnected(true); }),
              R(104, "104: Already connected. If you want to reconnect, close the current connection first."));
    EXPECT_EQ(raised([&] { port.SetRemotePort(1); }),
              R(100, "100: You cannot change the RemotePort at this time. A connection is in progress."));
    EXPECT_EQ(raised([&] { port.SetRemoteHost("127.0.0.2"); }),
              R(101, "101: You cannot change the RemoteHost at this time. A connection is in progress."));
    EXPECT_EQ(raised([&] { port.SetLocalPort(1); }),
              R(106, "106: You cannot change the LocalPort at this time. A connection is in progress."));
    EXPECT_EQ(raised([&] { port.SetMaxLineLength(100); }),
              R(112, "112: You cannot change MaxLineSize at this time. A connection is in progress."));
    EXPECT_EQ(port.RemotePort(), peer.port());
    EXPECT_EQ(port.RemoteHost(), "127.0.0.1"); // the resolved address is kept
    EXPECT_EQ(port.MaxLineLength(), 2048);
    // Once connected, LocalHost reads the address the socket is bound to instead of the machine
    // name read earlier.
    EXPECT_EQ(port.LocalHost(), "127.0.0.1");
    EXPECT_NE(port.LocalPort(), 0);
    EXPECT_EQ(raised([&] { port.SetDataToSend(""); }).first, 0); // nothing to send, nothing raised
    port.SetConnected(false);
    // A close made by the test itself is counted as exactly one Disconnected.
    EXPECT_EQ(rec.disconnected, 1);
}

TEST(TcpPort, UnresolvableHostRaisesAResolverCode)
{
    TnetTcpPort port;
    int code = 0;
    try {
        // Names under .invalid never resolve.
        port.SetRemoteHost("no-such-host.invalid");
    } catch (const EnetTcpPort& e) {
        code = e.Code;
        const std::string message = e.what();
        // The message must start with "code: [code] ".
        EXPECT_EQ(message.rfind(std::to_string(code) + ": [" + std::to_string(code) + "] ", 0), 0u) << message;
    }
    EXPECT_GE(code, 11001);
    EXPECT_LE(code, 11004);
    // A failed resolve leaves RemoteHost empty.
    EXPECT_EQ(port.RemoteHost(), "");
}

TEST(TcpPort, ExactEolSplitsLinesAndTheRestComesAsAChunkAtTheClose)
{
    ScriptedPeer peer([](PeerConnection& c) {
        // "a" arrives as a full line; "b" has no line end, so it is delivered as a chunk with flag
        // F when the peer closes.
        c.write("a\r\nb");
        usleep(50 * 1000);
        c.closeGracefully();
    });
    TnetTcpPort port;
    std::vector<std::string> got;
    int disconnected = 0;
    port.OnDataIn = [&](TnetTcpPort*, const std::string& text, bool eol) {
        got.push_back(text + (eol ? "|T" : "|F"));
    };
    port.OnDisconnected = [&](TnetTcpPort*, int, const std::string&) { ++disconnected; };
    port.SetEOL("\r\n");
    aimAt(port, peer.port());
    port.SetConnected(true);
    ASSERT_TRUE(waitUntil([&] { return disconnected > 0; }));
    EXPECT_EQ(got, (std::vector<std::string>{"a|T", "b|F"}));
}

TEST(TcpPort, QuickConnectCloseCyclesLeaveNoStrayEventsOrDescriptors)
{
    const int fdsBefore = openDescriptorCount();
    const int cycles = 500;
    {
        ScriptedPeer peer([](PeerConnection& c) { c.waitForClose(2000); }, cycles);
        TnetTcpPort port;
        PortRecorder rec;
        rec.attach(port);
        aimAt(port, peer.port());
        for (int i = 0; i < cycles; ++i) {
            rec.events.clear();
            port.SetConnected(true);
            // Cycles rotate through three cases: close at once (i % 3 == 0), close after the first
            // event (i % 3 == 1), or close after one pump step (i % 3 == 2). Each cycle must end
            // with Disconnected 0, with only Connected 0 or ReadyToSend before it.
            if (i % 3 == 1) {
                ASSERT_TRUE(waitUntil([&] { return !rec.events.empty(); }));
            } else if (i % 3 == 2) {
                PumpStep(0);
            }
            port.SetConnected(false);
            ASSERT_FALSE(rec.events.empty());
            ASSERT_EQ(rec.events.back(), "Disconnected 0 OK") << "cycle " << i;
            for (size_t k = 0; k + 1 < rec.events.size(); ++k) {
                ASSERT_TRUE(rec.events[k] == "Connected 0 OK" || rec.events[k] == "ReadyToSend")
                    << "cycle " << i << ": " << rec.events[k];
            }
            if (i % 3 == 1) {
                ASSERT_EQ(rec.events.front(), "Connected 0 OK");
            }
        }
        // After the loop, pumping must bring no stray events, one Disconnected must have come per
        // cycle, and no errors may have been recorded.
        rec.events.clear();
        pumpFor(300);
        EXPECT_TRUE(rec.events.empty()) << (rec.events.empty() ? "" : rec.events.front());
        EXPECT_EQ(rec.disconnected, cycles);
        EXPECT_EQ(rec.errors, 0);
    }
    EXPECT_EQ(openDescriptorCount(), fdsBefore);
}

// A handler that throws on a failed connect (the exception reaches the
// application's handler) still leaves no socket: the port can try again.
TEST(TcpPort, AThrowingHandlerOnARefusedConnectLeavesNoSocket)
{
    std::vector<std::string> reported;
    // Collects the messages of exceptions that reach the application's handler.
    orvtest::ScopedExceptionHandler handler([&](const std::string& m) { reported.push_back(m); });
    TnetTcpPort port;
    int attempts = 0;
    port.OnConnected = [&](TnetTcpPort*, int code, const std::string&) {
        ++attempts;
        if (code != 0)
            throw std::runtime_error("handler failed");
    };
    aimAt(port, closedPort());
    port.SetConnected(true);
    ASSERT_TRUE(waitUntil([&] { return !reported.empty(); }));
    EXPECT_FALSE(port.Connected());
    // The failed connect left no socket behind, so a second attempt is accepted instead of raising
    // 104, and it fails and throws the same way.
    EXPECT_NO_THROW(port.SetConnected(true)); // not "Already connected"
    EXPECT_TRUE(waitUntil([&] { return attempts == 2; }));
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(reported.size(), 2u);
}
