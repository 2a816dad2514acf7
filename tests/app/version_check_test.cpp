// The new-version check: the verdict on the version file's leading date,
// the fetch from Debian's own web server, and the start-up check's thread,
// whose find waits for the close and which the close ends.
#include "app/launcher/version_check.h"
#include "fakes/peer_process.h"
#include "fakes/scripted_peer.h"
#include "inet/http/tnet_http.h"
#include "main_window_fixture.h"
#include "remote/messages/messages.h"
#include "remote/messages/product_endpoints.h"
#include "support/test_files.h"

#include <atomic>
#include <memory>

using namespace orv;
using namespace orvtest;

TEST(VersionCheck, TheBuildTagIsTheDateAfterTheTagsFirstCharacter) { EXPECT_EQ(VersionTagDigits(), "20050620"); }

TEST(VersionCheck, AReplyIsJudgedByTheDateItBeginsWith)
{
    struct Case {
        std::string reply;
        bool newer;
        std::string text; // what the check gives back ("-" = left alone)
    };
    const Case cases[] = {
        {"20050621\r\n", true, "20050621\r\n"},
        {"20050621 Version 2.1 is out", true, "20050621 Version 2.1 is out"},
        {"99999999", true, "99999999"},
        {"20050620", false, "20050620"},
        {"20050620\r\n", false, "20050620\r\n"},
        {"20041231", false, "20041231"},
        {"00000000", false, "00000000"},
        {"2005", false, "-"},
        {"2005062", false, "-"},
        {"", false, "-"},
    };
    for (const Case& c : cases) {
        std::string text = "-";
        EXPECT_EQ(ReplyAnnouncesNewerVersion(c.reply, "20050620", text), c.newer) << c.reply;
        EXPECT_EQ(text, c.text) << c.reply;
    }
}

TEST(VersionCheck, AReplyThatDoesNotBeginWithADateIsAnError)
{
    for (const std::string reply : {"abc12345", "2005062x", " 2005062", "+2005062", "-2005062", "<html><body>"}) {
        std::string text;
        EXPECT_THROW(ReplyAnnouncesNewerVersion(reply, "20050620", text), std::runtime_error) << reply;
    }
}

TEST(VersionCheck, TheReplyIsKeptUpToItsCap)
{
    std::string reply;
    AppendVersionReply(reply, "20050621 ");
    AppendVersionReply(reply, std::string(kMaxVersionReply - 10, 'a'));
    AppendVersionReply(reply, "bc");
    AppendVersionReply(reply, "never kept");
    EXPECT_EQ(reply, "20050621 " + std::string(kMaxVersionReply - 10, 'a') + "b");
}

namespace {

// Debian's web server with a version file of the test's own.
struct VersionServer {
    ScratchFolder folder;
    std::unique_ptr<HttpServerPeer> server;
    explicit VersionServer(const std::string& content)
    {
        writeFile(folder.file("orvrcver.txt"), content);
        server = std::make_unique<HttpServerPeer>(folder.path());
    }
    std::string url(const std::string& file = "orvrcver.txt") const
    {
        return "http://127.0.0.1:" + std::to_string(server->port()) + "/" + file;
    }
};

// The check on a component of the test's own, as both callers run it.
bool Check(TnetHTTP& http, std::string& text)
{
    std::string reply;
    http.OnTransfer = [&reply](TnetHTTP*, int, int, const std::string& piece) { AppendVersionReply(reply, piece); };
    return CheckForNewVersionWith(http, reply, text);
}

} // namespace

TEST(VersionCheckRealPeer, TheVersionFileOfTheWebServerIsFetchedAndJudged)
{
    ORV_REQUIRE_PEER("http.server");
    for (const auto& [content, newer] :
         std::vector<std::pair<std::string, bool>>{{"20050621 Version 2.1\r\n", true}, {"20050620\r\n", false}}) {
        VersionServer web(content);
        ASSERT_NE(web.server->port(), 0);
        ScopedEnv url("ORVRC_VERSION_URL", web.url());
        TnetHTTP http;
        std::string text;
        EXPECT_EQ(Check(http, text), newer) << content;
        EXPECT_EQ(text, content);
        EXPECT_EQ(http.Timeout(), kOnlineTimeoutMs);
    }
}

// A version file is a few bytes: a reply past the cap, head and body, is not
// read further and gives no verdict, whatever shape its endlessness takes
// (tests/fakes/http_flood_peer.py); one of exactly the cap is judged.
TEST(VersionCheckFloodPeer, AReplyPastTheCapEndsTheCheckWithoutAVerdict)
{
    ORV_REQUIRE_PEER("socket");
    auto serve = [](const std::vector<std::string>& args) {
        auto peer = std::make_unique<ScriptPeer>("http_flood_peer.py", args);
        EXPECT_NE(peer->port(), 0);
        return peer;
    };
    auto urlOf = [](const ScriptPeer& peer) {
        return "http://127.0.0.1:" + std::to_string(peer.port()) + "/orvrcver.txt";
    };
    for (const std::string mode : {"body", "length", "chunk", "header"}) {
        SCOPED_TRACE(mode);
        const auto peer = serve({mode});
        ScopedEnv url("ORVRC_VERSION_URL", urlOf(*peer));
        TnetHTTP http;
        std::string text = "kept";
        try {
            Check(http, text);
            ADD_FAILURE() << "a verdict on an endless reply";
        } catch (const EnetHTTP& e) {
            EXPECT_STREQ(e.what(), "154: Response too long");
        }
        EXPECT_EQ(text, "kept");
        // Reading stopped at the cap: the server got out no more than the
        // sockets' buffers took before it saw the close.
        const std::string closed = peer->waitForLine("CLOSED ");
        ASSERT_FALSE(closed.empty());
        EXPECT_LT(std::stoull(closed.substr(7)), 64ull << 20) << closed;
    }

    const std::string head = "HTTP/1.0 200 OK\r\n\r\n"; // the peer's, before "20050621 " and filler
    for (const size_t size : {kMaxVersionReply, kMaxVersionReply + 1}) {
        SCOPED_TRACE(size);
        const auto peer = serve({"exact", std::to_string(size)});
        ScopedEnv url("ORVRC_VERSION_URL", urlOf(*peer));
        TnetHTTP http;
        std::string text;
        if (size == kMaxVersionReply) {
            EXPECT_TRUE(Check(http, text));
            EXPECT_EQ(text.size(), size - head.size());
            EXPECT_EQ(text.rfind("20050621 yyy", 0), 0u);
        } else {
            EXPECT_THROW(Check(http, text), EnetHTTP);
            EXPECT_EQ(text, "");
        }
    }
}

TEST(VersionCheckRealPeer, AMissingVersionFileOrAClosedPortIsAnError)
{
    ORV_REQUIRE_PEER("http.server");
    VersionServer web("20050621");
    ASSERT_NE(web.server->port(), 0);
    {
        ScopedEnv url("ORVRC_VERSION_URL", web.url("nothing.txt"));
        TnetHTTP http;
        std::string text = "kept";
        try {
            Check(http, text);
            ADD_FAILURE() << "no error for a missing file";
        } catch (const EnetHTTP& e) {
            EXPECT_STREQ(e.what(), "151: 404 File not found");
        }
        EXPECT_EQ(text, "kept");
    }
    // The tests' default address: a closed port of 127.0.0.1.
    TnetHTTP http;
    std::string text;
    try {
        Check(http, text);
        ADD_FAILURE() << "no error for a closed port";
    } catch (const EnetHTTP& e) {
        EXPECT_EQ(e.Code, 10061) << e.what();
    }
}

class StartupVersionCheck : public MainWindowTest {
protected:
    // The settings name a host, so that the start timer (which asks for one
    // when none is set) has nothing to say, however late the check ends.
    void checkAtStart()
    {
        editConfig([](ConfigRecord& c) {
            c.SetNoVersionCheck(false);
            c.SetHostAddress("127.0.0.1");
            c.SetAutoConnect(false);
        });
    }
    std::string notice(const std::string& text) const
    {
        return LoadResString(msg::NewerVersionAvailableColon) + text + "\n" +
               LoadResString(msg::VisitWebSiteForNewVersion);
    }
};

TEST_F(StartupVersionCheck, RealPeerANewerVersionFoundAtStartIsAnnouncedAtTheClose)
{
    ORV_REQUIRE_PEER("http.server");
    VersionServer web("20050621 Version 2.1\r\n");
    ASSERT_NE(web.server->port(), 0);
    ScopedEnv url("ORVRC_VERSION_URL", web.url());
    checkAtStart();
    Torvmain& w = start();
    ASSERT_TRUE(waitUntil([&] { return w.NewerVersionFound(); }, 30000));
    EXPECT_EQ(w.NewerVersionText(), "20050621 Version 2.1\r\n");
    EXPECT_TRUE(messages.empty()); // nothing is said before the close
    w.close();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], notice("20050621 Version 2.1\r\n"));
}

TEST_F(StartupVersionCheck, RealPeerTheSameVersionAtStartIsNotAnnounced)
{
    ORV_REQUIRE_PEER("http.server");
    VersionServer web("20050620\r\n");
    ASSERT_NE(web.server->port(), 0);
    ScopedEnv url("ORVRC_VERSION_URL", web.url());
    checkAtStart();
    Torvmain& w = start();
    ASSERT_TRUE(waitUntil([&] { return !w.VersionCheckRunning(); }, 30000));
    QCoreApplication::processEvents(); // a find would be queued by now
    EXPECT_FALSE(w.NewerVersionFound());
    w.close();
    EXPECT_TRUE(messages.empty()) << messages[0];
}

// The server takes the request and never answers: the close interrupts the
// check, joins its thread and has nothing to announce.
TEST_F(StartupVersionCheck, TheCloseEndsACheckThatWaitsForAStalledServer)
{
    std::atomic<bool> asked{false};
    ScriptedPeer stalled([&](PeerConnection& c) {
        if (!c.readSome(60000).empty())
            asked = true;
        c.waitForClose(60000);
    });
    ScopedEnv url("ORVRC_VERSION_URL", "http://127.0.0.1:" + std::to_string(stalled.port()) + "/orvrcver.txt");
    checkAtStart();
    Torvmain& w = start();
    ASSERT_TRUE(waitUntil([&] { return asked.load(); }, 30000));
    ASSERT_TRUE(w.VersionCheckRunning());
    w.close();
    EXPECT_FALSE(w.VersionCheckRunning());
    EXPECT_FALSE(w.NewerVersionFound());
    EXPECT_TRUE(messages.empty());
    stalled.join(); // the check's connection is closed
}

TEST_F(StartupVersionCheck, AFailedCheckAtStartIsSilent)
{
    // The tests' default address refuses at once.
    checkAtStart();
    Torvmain& w = start();
    ASSERT_TRUE(waitUntil([&] { return !w.VersionCheckRunning(); }, 30000));
    QCoreApplication::processEvents();
    w.close();
    EXPECT_FALSE(w.NewerVersionFound());
    EXPECT_TRUE(messages.empty());
}
