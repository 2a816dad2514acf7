// The FTP check tool (build/bin/orvftp) against pyftpdlib: listing lines on
// standard output, the trail on standard error, and its exit status.
#include "fakes/ftp_peers.h"
#include "fakes/peer_process.h"
#include "support/run_tool.h"
#include "support/test_files.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

using namespace orvtest;

namespace {

// Runs the orvftp binary that sits in the test executable's own folder, passing the words
// unchanged and no standard input.
ProcessResult runFtpTool(const QStringList& args)
{
    std::vector<std::string> words;
    for (const QString& a : args)
        words.push_back(a.toStdString());
    return RunProgram(QCoreApplication::applicationDirPath().toStdString() + "/orvftp", words, {}, {}, 120000);
}

} // namespace

TEST(FtpToolRealPeer, ListsDownloadsAndReportsFailuresWithItsStatus)
{
    ORV_REQUIRE_PEER("pyftpdlib");
    // The server serves only `served`, so the downloads written to `scratch` cannot overwrite what
    // it lists.
    ScratchFolder served, scratch;
    ASSERT_TRUE(writeFile(served.file("a b.txt"), "hello"));
    PyftpdlibPeer server(served.path(), "u", "p");
    ASSERT_NE(server.port(), 0);
    const QString port = QString::number(server.port());
    const QStringList login = {"--user", "u", "--password", "p", "127.0.0.1", port};

    ProcessResult list = runFtpTool(QStringList{"--passive"} + login + QStringList{"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    // The listing must be exactly one line: the one file, with fields split by tabs and "0\t5\t"
    // at the start, where 5 is the length of "hello".
    ASSERT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 1) << list.out;
    EXPECT_EQ(list.out.rfind("0\t5\t", 0), 0u) << list.out;
    // The name is matched between a tab and the line end, so its space must come through
    // unchanged.
    EXPECT_NE(list.out.find("\ta b.txt\n"), std::string::npos) << list.out;
    EXPECT_NE(list.err.find("> LIST"), std::string::npos);
    EXPECT_NE(list.err.find("< 226 "), std::string::npos);

    const std::string copy = scratch.file("copy.txt");
    ASSERT_TRUE(writeFile(copy, "H")); // a restart continues an existing file
    // Restarting at offset 1 makes the server send "ello", which is appended to the "H" already in
    // the file.
    ProcessResult get = runFtpTool(login + QStringList{"get", "a b.txt", QString::fromStdString(copy), "--rest", "1"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_NE(get.err.find("> REST 1"), std::string::npos);
    EXPECT_EQ(readFile(copy), "Hello");

    ProcessResult missing = runFtpTool(login + QStringList{"get", "missing", QString::fromStdString(copy)});
    EXPECT_EQ(missing.exitCode, 1);
    // A refused transfer exits with status 1, and the trail shows code 141 followed by the
    // server's 550 reply.
    EXPECT_NE(missing.err.find("141: 550 "), std::string::npos) << missing.err;

    // An unknown action is a usage error: status 2, like every malformed number below.
    EXPECT_EQ(runFtpTool(login + QStringList{"frobnicate"}).exitCode, 2);
    // Numbers that do not fit are refused, not wrapped or read as 0.
    EXPECT_EQ(runFtpTool({"127.0.0.1", "65536", "list"}).exitCode, 2);
    EXPECT_EQ(runFtpTool({"127.0.0.1", "21x", "list"}).exitCode, 2);
    // 4294967296 is 2^32, one past the largest 32-bit value.
    EXPECT_EQ(runFtpTool(login + QStringList{"get", "a", "b", "--rest", "4294967296"}).exitCode, 2);
    EXPECT_EQ(runFtpTool(login + QStringList{"get", "a", "b", "--rest", "-1"}).exitCode, 2);
}

TEST(FtpToolRealPeer, StoreUniqueSendsTheRemoteNameWhenOneIsGiven)
{
    ORV_REQUIRE_PEER("pyftpdlib");
    ScratchFolder served, scratch;
    const std::string local = scratch.file("up.txt");
    ASSERT_TRUE(writeFile(local, "unique"));
    PyftpdlibPeer server(served.path(), "u", "p");
    ASSERT_NE(server.port(), 0);
    const QStringList login = {"--user", "u", "--password", "p", "127.0.0.1", QString::number(server.port())};

    const ProcessResult named = runFtpTool(login + QStringList{"stou", QString::fromStdString(local), "wanted"});
    EXPECT_EQ(named.exitCode, 0) << named.err;
    // The trail line must end right after the name.
    EXPECT_NE(named.err.find("> STOU wanted\n"), std::string::npos) << named.err;
    const ProcessResult unnamed = runFtpTool(login + QStringList{"stou", QString::fromStdString(local)});
    EXPECT_EQ(unnamed.exitCode, 0) << unnamed.err;
    // With no name, the trail line must end right after the verb, with no trailing space.
    EXPECT_NE(unnamed.err.find("> STOU\n"), std::string::npos) << unnamed.err;
    EXPECT_EQ(runFtpTool(login + QStringList{"stou", QString::fromStdString(local), "a", "b"}).exitCode, 2);
}

// Servers of tests/fakes/ftp_flood_peer.py that misbehave on purpose.
namespace {

// Keeps the peer alive along with the result, so a test can still read the peer's report lines
// after the tool has exited.
struct FloodRun {
    ProcessResult result;
    std::unique_ptr<ScriptPeer> peer;
};

FloodRun runAgainst(const std::vector<std::string>& peerArgs, const QStringList& options, const QStringList& action)
{
    FloodRun run;
    run.peer = std::make_unique<ScriptPeer>("ftp_flood_peer.py", peerArgs);
    // When the peer did not start, the result stays default, and callers then stop on their port
    // assertion.
    if (run.peer->port() == 0)
        return run;
    // Options come before the host and port, and the action comes after them.
    run.result = runFtpTool(options + QStringList{"127.0.0.1", QString::number(run.peer->port())} + action);
    return run;
}

} // namespace

TEST(FtpToolFloodPeer, AReplyThatNeverEndsEndsTheSession)
{
    ORV_REQUIRE_PEER("socket");
    const FloodRun run = runAgainst({"multiline"}, {}, {"command", "NOOP"});
    ASSERT_NE(run.peer->port(), 0);
    EXPECT_EQ(run.result.exitCode, 1) << run.result.err.substr(0, 2000);
    // The flooding reply ends the run with status 1 and code 141, and the tool still logs its
    // disconnect.
    EXPECT_NE(run.result.err.find("141: Reply too long\n"), std::string::npos);
    EXPECT_NE(run.result.err.find("* Disconnected.\n"), std::string::npos);
    // The tool stopped reading at the cap: what the server got out before it
    // noticed is what the sockets' buffers hold, not what it would send.
    const std::string closed = run.peer->waitForLine("CLOSED ");
    ASSERT_FALSE(closed.empty());
    // substr(7) skips "CLOSED " to get the byte count the peer reports it sent; this must stay
    // below 64 MiB (64 << 20 = 67108864).
    EXPECT_LT(std::stoull(closed.substr(7)), 64ull << 20) << closed;
}

TEST(FtpToolFloodPeer, RepliesUpToTheirLimitsAreReadAndOneBytePastEndsTheSession)
{
    ORV_REQUIRE_PEER("socket");
    const struct {
        const char* mode;
        // The reply limit is 1 MiB (1048576 bytes) for a whole multi-line reply and 65536 bytes
        // for a single line; each is tested at the limit and one byte past it.
        size_t size; // the whole multi-line reply, or the one line without its CR LF
        int exitCode;
    } cases[] = {
        {"reply", 1024 * 1024, 0},
        {"reply", 1024 * 1024 + 1, 1},
        {"line", 65536, 0},
        {"line", 65537, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.size));
        const FloodRun run = runAgainst({c.mode, std::to_string(c.size)}, {}, {"command", "NOOP"});
        ASSERT_NE(run.peer->port(), 0);
        EXPECT_EQ(run.result.exitCode, c.exitCode);
        const std::string& err = run.result.err;
        if (c.exitCode == 0) {
            // Only the last 500 bytes of the trail are printed on failure, since a flooded trail
            // can be very large.
            EXPECT_NE(err.find("> NOOP\n< 200 OK\n"), std::string::npos) << err.substr(err.size() - std::min<size_t>(err.size(), 500));
        } else {
            EXPECT_NE(err.find("141: Reply too long\n"), std::string::npos) << err.substr(err.size() - std::min<size_t>(err.size(), 500));
            // The oversized reply ends the session before the tool sends NOOP.
            EXPECT_EQ(err.find("> NOOP"), std::string::npos);
        }
    }
}

TEST(FtpToolFloodPeer, APassiveDataConnectionGoesToTheControlConnectionsPeer)
{
    ORV_REQUIRE_PEER("socket");
    // The server names 192.0.2.1 (an address of no host); the data still
    // comes from the server the tool is logged on to.
    const FloodRun run = runAgainst({"plain"}, {"--passive"}, {"list"});
    ASSERT_NE(run.peer->port(), 0);
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.result.out, "0\t5\tJan 5 12:30\tfar.txt\n");
    EXPECT_NE(run.result.err.find("< 227 Entering Passive Mode (192,0,2,1,"), std::string::npos) << run.result.err;
}

TEST(FtpToolFloodPeer, ASilentServerEndsTheCommandAtTheTimeOut)
{
    ORV_REQUIRE_PEER("socket");
    const FloodRun run = runAgainst({"silent"}, {"--timeout", "1"}, {"command", "NOOP"});
    ASSERT_NE(run.peer->port(), 0);
    EXPECT_EQ(run.result.exitCode, 1) << run.result.err;
    EXPECT_NE(run.result.err.find("< 220 Hello\n"), std::string::npos) << run.result.err;
    EXPECT_NE(run.result.err.find("301: Timeout.\n"), std::string::npos) << run.result.err;
    // No QUIT is sent to a server that has stopped answering.
    EXPECT_EQ(run.result.err.find("> QUIT"), std::string::npos) << run.result.err; // it would not answer either

    // The time-out takes 1 to 86,400 seconds.
    for (const char* bad : {"0", "86401", "-1", "x", ""})
        EXPECT_EQ(runFtpTool({"--timeout", bad, "127.0.0.1", "21", "list"}).exitCode, 2) << bad;
    // The upper bound itself is accepted.
    const FloodRun longest = runAgainst({"plain"}, {"--timeout", "86400"}, {"command", "NOOP"});
    EXPECT_EQ(longest.result.exitCode, 0) << longest.result.err;
}

// The time-out bounds each wait, not a whole transfer: data that keeps
// coming (5 s of it, a piece every quarter second) is waited for with a
// time-out of 4 s.
TEST(FtpToolFloodPeer, ATransferLongerThanTheTimeOutGoesOnWhileDataComes)
{
    ORV_REQUIRE_PEER("socket");
    ScratchFolder scratch;
    const std::string local = scratch.file("slow.bin");
    const FloodRun run =
        runAgainst({"plain"}, {"--passive", "--timeout", "4"}, {"get", "slow", QString::fromStdString(local)});
    ASSERT_NE(run.peer->port(), 0);
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    // The file must hold all 2000 bytes the peer sent in pieces.
    EXPECT_EQ(readFile(local), std::string(2000, 's'));
}

TEST(FtpToolFloodPeer, ThePasswordShowsAsStarsInTheTrailButGoesOnTheWire)
{
    ORV_REQUIRE_PEER("socket");
    const FloodRun run = runAgainst({"plain"}, {"--user", "u", "--password", "secret"}, {"command", "NOOP"});
    ASSERT_NE(run.peer->port(), 0);
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_NE(run.result.err.find("> USER u\n"), std::string::npos) << run.result.err;
    // The password is logged as exactly four stars, whatever its length.
    EXPECT_NE(run.result.err.find("> PASS ****\n"), std::string::npos) << run.result.err;
    EXPECT_EQ(run.result.err.find("secret"), std::string::npos) << run.result.err;
    // The peer reports the password it actually received, proving the real value went over the
    // wire.
    EXPECT_EQ(run.peer->waitForLine("GOT PASS"), "GOT PASS secret");
}
