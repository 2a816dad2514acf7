// The reply-line layer against scripted peers: the exact command bytes, one
// reply line per wait whatever the reads, the stopped waits, sends through
// would-block, and the bounds a misbehaving peer runs into.
#include "net/net_msg.h"
#include "fakes/scripted_peer.h"
#include "support/test_files.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace orv;
using namespace orvtest;

namespace {

// A netMsg that records every Progress count and every OnError call so the tests can check them
// after an operation.
class TestMsg : public netMsg {
public:
    explicit TestMsg(netWinsockState& s) : netMsg(s) {}
    std::vector<int64_t> progress;
    std::vector<std::string> errors;

    // BeginAction comes first so the connect runs as a new action; the first nonzero code from the
    // host or the port is returned before any connect is tried.
    int Open(uint16_t port)
    {
        BeginAction();
        if (const int rc = SetRemoteHost("127.0.0.1"))
            return rc;
        if (const int rc = SetRemotePort(port))
            return rc;
        SetEOL("\r\n");
        // With the any-of rule, a lone CR or a lone LF also ends a reply line.
        SetEOLAnyOf(true);
        return Connect();
    }

protected:
    // Appends each count in call order; the large-send test checks the list is sorted and how far
    // it got.
    int Progress(int64_t count) override
    {
        progress.push_back(count);
        return 0;
    }
    // Records the code and text, then hands on to netMsg so its own error handling still runs.
    int OnError(int code, const std::string& text) override
    {
        errors.push_back(std::to_string(code) + " " + text);
        return netMsg::OnError(code, text);
    }
};

struct NetMsgTest : ::testing::Test {
    netWinsockState state;
};

// Reads one line (up to LF) as the peer sees it.
std::string readLine(PeerConnection& c)
{
    std::string line;
    // Reads one byte at a time up to LF; an empty read means the peer saw a close, so a partial
    // line is returned then.
    while (line.empty() || line.back() != '\n') {
        const std::string b = c.readExactly(1);
        if (b.empty())
            break;
        line += b;
    }
    return line;
}

} // namespace

TEST_F(NetMsgTest, SendsTheCommandLineExactlyAndReturnsTheReplyLine)
{
    // A 300-byte argument checks that a longer command line still reaches the peer whole.
    const std::string longArg(300, 'x');
    struct Case {
        std::string command, argument, wire;
    } cases[] = {
        {"NOOP", "", "NOOP\r\n"},
        {"MAIL", "FROM:<a>", "MAIL FROM:<a>\r\n"},
        {"RCPT", longArg, "RCPT " + longArg + "\r\n"},
    };
    std::vector<std::string> seen;
    // The peer reads one line per case and answers with its index, so each Reply can be matched to
    // its own command.
    ScriptedPeer peer([&](PeerConnection& c) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            seen.push_back(readLine(c));
            c.write("250 ok " + std::to_string(i) + "\r\n");
        }
        c.waitForClose();
    });
    TestMsg m(state);
    ASSERT_EQ(m.Open(peer.port()), 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The command and the argument are joined by one space; an empty argument adds no space,
        // as "NOOP\r\n" shows.
        EXPECT_EQ(m.SendCommand(cases[i].command, cases[i].argument, "\r\n"), 0);
        EXPECT_EQ(m.Reply(), "250 ok " + std::to_string(i));
    }
    m.Disconnect();
    peer.join();
    // The lines are compared only after join, once the peer thread has stopped writing to seen.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(seen[i], cases[i].wire) << i;
}

TEST_F(NetMsgTest, OneReplyLinePerWaitHoweverTheLinesArrive)
{
    struct Case {
        const char* name;
        // The 30 ms pause between writes makes each write likely to reach the client as a read of
        // its own.
        std::vector<std::string> writes; // with a pause between
        std::vector<std::string> replies;
    } cases[] = {
        {"two lines in one segment", {"250 a\r\n250 b\r\n"}, {"250 a", "250 b"}},
        {"a line in two reads", {"25", "0 ok\r\n"}, {"250 ok"}},
        {"CR | LF across reads", {"250 a\r", "\n250 b\r\n"}, {"250 a", "250 b"}},
        {"bare line feeds", {"220 x\n221 y\n"}, {"220 x", "221 y"}},
    };
    // Each case gets a fresh peer and a fresh TestMsg; only the Winsock state is shared.
    for (const Case& c : cases) {
        ScriptedPeer peer([&](PeerConnection& pc) {
            for (const std::string& w : c.writes) {
                pc.write(w);
                usleep(30 * 1000);
            }
            pc.waitForClose();
        });
        TestMsg m(state);
        ASSERT_EQ(m.Open(peer.port()), 0);
        std::vector<std::string> got;
        for (size_t i = 0; i < c.replies.size(); ++i) {
            // An empty command only waits: nothing is sent.
            EXPECT_EQ(m.SendCommand("", "", "\r\n"), 0) << c.name;
            got.push_back(m.Reply());
        }
        EXPECT_EQ(got, c.replies) << c.name;
        m.Disconnect();
    }
}

TEST_F(NetMsgTest, AnEmptyCommandSendsNothing)
{
    // Starting from "unset" tells a peer thread that never ran apart from one that received
    // nothing.
    std::string received = "unset";
    ScriptedPeer peer([&](PeerConnection& c) {
        c.write("220 hi\r\n");
        // Reads until the client's Disconnect closes the socket, so an empty result means nothing
        // at all was sent.
        received = c.readToEnd();
    });
    TestMsg m(state);
    ASSERT_EQ(m.Open(peer.port()), 0);
    EXPECT_EQ(m.SendCommand("", "", "\r\n"), 0);
    EXPECT_EQ(m.Reply(), "220 hi");
    m.Disconnect();
    peer.join();
    EXPECT_EQ(received, "");
}

TEST_F(NetMsgTest, ALineBreakInACommandIsRefusedBeforeAnythingIsSent)
{
    std::string received = "unset";
    ScriptedPeer peer([&](PeerConnection& c) { received = c.readToEnd(); });
    TestMsg m(state);
    ASSERT_EQ(m.Open(peer.port()), 0);
    // A CR LF in the argument, a bare LF in the command and a bare CR in the argument are each
    // refused with the same code and text.
    const std::pair<const char*, const char*> cases[] = {
        {"MAIL", "FROM:<a>\r\nRCPT TO:<b>"}, {"MAIL\n", ""}, {"X", "a\rb"}};
    for (auto [command, argument] : cases) {
        EXPECT_EQ(m.SendCommand(command, argument, "\r\n"), kErrBadCommandText) << command;
        EXPECT_STREQ(m.LastError(), "Invalid character in command text.");
    }
    m.Disconnect();
    peer.join();
    EXPECT_EQ(received, "");
}

TEST_F(NetMsgTest, APeerClosingWhileAReplyIsAwaitedStopsTheWait)
{
    // The peer closes after the command without replying; the wait ends with kErrInterrupted and
    // the connection is gone.
    ScriptedPeer peer([&](PeerConnection& c) {
        readLine(c);
        c.closeGracefully();
    });
    TestMsg m(state);
    ASSERT_EQ(m.Open(peer.port()), 0);
    EXPECT_EQ(m.SendCommand("NOOP", "", "\r\n"), kErrInterrupted);
    EXPECT_FALSE(m.GetConnected());
}

TEST_F(NetMsgTest, AnInterruptStopsTheWaitAndIsKeptUntilTheNextAction)
{
    ScriptedPeer peer([&](PeerConnection& c) { c.waitForClose(10000); });
    TestMsg m(state);
    ASSERT_EQ(m.Open(peer.port()), 0);
    // The timer fires only from a running Qt event loop, so WaitReply has to process events while
    // it waits.
    QTimer::singleShot(30, [&] { m.Interrupt(); });
    EXPECT_EQ(m.WaitReply(), kErrInterrupted);
    EXPECT_EQ(m.SetError(kErrInterrupted), kErrInterrupted);
    EXPECT_STREQ(m.LastError(), "Interrupted.");
    // Every later operation of the same action stops at once.
    EXPECT_EQ(m.SendData("x"), kErrInterrupted);
    EXPECT_EQ(m.WaitDisconnect(), kErrInterrupted);
    // A new action starts clean.
    m.BeginAction();
    EXPECT_FALSE(m.ActionInterrupted());
    EXPECT_EQ(m.SendData("x"), 0);
    m.Disconnect();
}

TEST_F(NetMsgTest, ConnectAndDisconnectResults)
{
    TestMsg m(state);
    // Nothing listens on closedPort(), so the connect is refused with 10061.
    EXPECT_EQ(m.Open(closedPort()), 10061);
    EXPECT_FALSE(m.GetConnected());

    ScriptedPeer peer([&](PeerConnection& c) {
        readLine(c);
        c.closeGracefully();
    });
    ASSERT_EQ(m.Open(peer.port()), 0);
    // Connecting while already connected returns 0 and keeps the connection.
    EXPECT_EQ(m.Connect(), 0); // already connected
    EXPECT_EQ(m.SendData("bye\r\n"), 0);
    EXPECT_EQ(m.WaitDisconnect(), 0);
    // A WaitDisconnect with no connection left returns 0 at once.
    EXPECT_EQ(m.WaitDisconnect(), 0); // not connected
    EXPECT_EQ(m.Disconnect(), 0);
}

// However the reset is seen first (by a read or by the close), it is the
// end of the connection.
TEST_F(NetMsgTest, AResetIsTheDisconnectResult)
{
    // The reset comes 0, 5, 10, 15 and 20 ms after the data, which varies whether a read or the
    // close sees it first; each run must still end with 10054.
    for (int i = 0; i < 5; ++i) {
        ScriptedPeer peer([&](PeerConnection& c) {
            readLine(c);
            c.write("some data");
            usleep(i * 5 * 1000);
            c.reset();
        });
        TestMsg m(state);
        m.SetHold(false);
        ASSERT_EQ(m.Open(peer.port()), 0);
        EXPECT_EQ(m.SendData("go\r\n"), 0);
        EXPECT_EQ(m.WaitDisconnect(), 10054) << i;
    }
}

TEST_F(NetMsgTest, ALargeSendGoesThroughWouldBlockWithTheFullCount)
{
    // A 4 MiB payload; the pattern i * 7 + i / 4096, cut to a byte, changes from one 4096-byte
    // block to the next, so a lost, repeated or swapped block changes the data.
    const size_t size = 4 * 1024 * 1024;
    std::string payload(size, '\0');
    for (size_t i = 0; i < size; ++i)
        payload[i] = static_cast<char>(i * 7 + i / 4096);
    std::string received;
    ScriptedPeer peer(
        [&](PeerConnection& c) {
            // The peer waits 50 ms before reading, so the client's sends fill the buffers and run
            // into would-block.
            usleep(50 * 1000); // let the client's buffers fill
            received = c.readExactly(size);
        },
        1, 4096);
    TestMsg m(state);
    ASSERT_EQ(m.Open(peer.port()), 0);
    EXPECT_EQ(m.SendData(payload), 0);
    peer.join();
    EXPECT_TRUE(received == payload);
    ASSERT_FALSE(m.progress.empty());
    EXPECT_TRUE(std::is_sorted(m.progress.begin(), m.progress.end()));
    // The last count above 65535 shows it is not cut to 16 bits; the test also requires it to stay
    // below the payload size.
    EXPECT_GT(m.progress.back(), 65535); // the full count, not 16 bits of it
    EXPECT_LT(m.progress.back(), static_cast<int64_t>(size));
    m.Disconnect();
}

TEST_F(NetMsgTest, AReplyWithoutLineEndIsCappedAndEndsTheWaitWith200)
{
    // Atomic, since the test thread sets it while the peer thread is still writing.
    std::atomic<bool> stop{false};
    ScriptedPeer peer([&](PeerConnection& c) {
        const std::string block(4096, 'z');
        // 200 blocks of 4096 bytes come to 819200 bytes; the loop ends early when a write fails.
        for (int i = 0; i < 200 && !stop; ++i) // up to 800 KB without an end of line
            if (!c.write(block))
                break;
        c.waitForClose();
    });
    TestMsg m(state);
    ASSERT_EQ(m.Open(peer.port()), 0);
    // The reply without an end of line ends the wait with kErrOutOfMemory; Reply stays within
    // kMaxReplyLength and OnError runs exactly once.
    EXPECT_EQ(m.WaitReply(), kErrOutOfMemory);
    stop = true;
    EXPECT_LE(m.Reply().size(), kMaxReplyLength);
    EXPECT_EQ(m.errors, std::vector<std::string>{"200 Out of memory in DataIn [IPPMsg]."});
    m.Disconnect();
}

TEST_F(NetMsgTest, AReplyLineOfExactlyTheCapIsTakenWholeAndOneByteMoreIsRefused)
{
    // The length excludes CR LF: a line of exactly kMaxReplyLength bytes is returned whole, one
    // byte more ends the wait as the unbounded reply does.
    for (const size_t length : {kMaxReplyLength, kMaxReplyLength + 1}) {
        ScriptedPeer peer([&](PeerConnection& c) {
            c.write(std::string(length, 'r') + "\r\n");
            c.waitForClose();
        });
        TestMsg m(state);
        ASSERT_EQ(m.Open(peer.port()), 0);
        if (length == kMaxReplyLength) {
            EXPECT_EQ(m.WaitReply(), 0);
            EXPECT_EQ(m.Reply(), std::string(length, 'r'));
            EXPECT_TRUE(m.errors.empty());
        } else {
            EXPECT_EQ(m.WaitReply(), kErrOutOfMemory);
            EXPECT_EQ(m.errors, std::vector<std::string>{"200 Out of memory in DataIn [IPPMsg]."});
        }
        m.Disconnect();
    }
}

TEST_F(NetMsgTest, TheLocalFileIsClosedAtTheDisconnect)
{
    ScratchFolder home;
    ScriptedPeer peer([&](PeerConnection& c) {
        readLine(c);
        c.closeGracefully();
    });
    TestMsg m(state);
    ASSERT_EQ(m.Open(peer.port()), 0);
    // LocalFile must be set before CreateLocalFile, which creates the file at that path.
    m.LocalFile = home.file("out.bin");
    ASSERT_TRUE(m.CreateLocalFile());
    EXPECT_TRUE(m.WriteLocalFile("abc"));
    EXPECT_EQ(m.SendData("x\r\n"), 0);
    // After the peer's graceful close, WaitDisconnect returns 0 and the local file is no longer
    // open.
    EXPECT_EQ(m.WaitDisconnect(), 0);
    EXPECT_FALSE(m.LocalFileOpen());
    // A folder path makes CreateLocalFile return false.
    m.LocalFile = home.path(); // a folder cannot be created as a file
    EXPECT_FALSE(m.CreateLocalFile());
}
