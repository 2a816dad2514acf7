// The HTTP client against Debian's own web server (python3 -m http.server).
#include "fakes/peer_process.h"
#include "http_recorder.h"
#include "inet/http/tnet_http.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orvtest;

namespace {

// Turns one action into a single string for the checks: empty when SetAction returns, otherwise
// the text of the EnetHTTP it threw, such as "151: 404 File not found".
std::string run(TnetHTTP& h, TnethttpActions a)
{
    try {
        h.SetAction(a);
        return "";
    } catch (const EnetHTTP& e) {
        return e.what();
    }
}

struct HttpRealPeer : ::testing::Test {
    ScratchFolder home;
    std::unique_ptr<HttpServerPeer> server;
    void SetUp() override
    {
        ORV_REQUIRE_PEER("http.server");
        // The CR LF at the end must come back byte for byte in the recorded body.
        ASSERT_TRUE(writeFile(home.file("orvrcver.txt"), "20050621 A newer version\r\n"));
        server = std::make_unique<HttpServerPeer>(home.path());
        ASSERT_NE(server->port(), 0) << "the web server did not start";
    }
    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(server->port()) + path;
    }
};

} // namespace

TEST_F(HttpRealPeer, GetsAFileWithItsHeaders)
{
    TnetHTTP h;
    HttpRecorder rec(h);
    h.SetURL(url("/orvrcver.txt"));
    EXPECT_EQ(run(h, httpGet), "");
    EXPECT_EQ(rec.body, "20050621 A newer version\r\n");
    EXPECT_NE(std::find(rec.events.begin(), rec.events.end(), "Header Content-type=text/plain"), rec.events.end());
    EXPECT_EQ(rec.events.front(), "Connected 0 OK");
    EXPECT_EQ(rec.events.back(), "Disconnected 0 OK");
}

TEST_F(HttpRealPeer, AMissingFileFailsAfterItsBody)
{
    TnetHTTP h;
    HttpRecorder rec(h);
    h.SetURL(url("/nothing.txt"));
    // The action throws, yet the recorder still holds the page the server sent with its 404.
    EXPECT_EQ(run(h, httpGet), "151: 404 File not found");
    EXPECT_NE(rec.body.find("404"), std::string::npos);
}

TEST_F(HttpRealPeer, HeadHasNoBodyAndPostIsRefusedByThisServer)
{
    TnetHTTP h;
    HttpRecorder rec(h);
    h.SetURL(url("/orvrcver.txt"));
    EXPECT_EQ(run(h, httpHead), "");
    // rfind from position 0 tests for a "Transfer " prefix, so a HEAD answer must produce no
    // transfer event at all.
    for (const std::string& e : rec.events)
        EXPECT_NE(e.rfind("Transfer ", 0), 0u) << e;
    // The same client is reused after HEAD; the server's 501 status comes back as code 151
    // followed by the status text.
    EXPECT_EQ(run(h, httpPost), "151: 501 Unsupported method ('POST')");
}

TEST_F(HttpRealPeer, ALargeFileArrivesWholeInLocalFile)
{
    std::string big(2 * 1024 * 1024, '\0');
    // A 32-bit linear congruential step, wrapping modulo 2^32, fills the 2 MiB with the top byte
    // of each state, so the file is binary and not a short repeating pattern.
    uint32_t x = 12345;
    for (char& c : big) {
        x = x * 1103515245 + 12345;
        c = static_cast<char>(x >> 24);
    }
    ASSERT_TRUE(writeFile(home.file("big.bin"), big));
    TnetHTTP h;
    size_t pieces = 0, largest = 0, total = 0;
    // Set directly, without a recorder; the third argument is taken as the running count, so after
    // the last call it must equal the file's 2097152 bytes.
    h.OnTransfer = [&](TnetHTTP*, int, int n, const std::string& t) {
        ++pieces;
        largest = std::max(largest, t.size());
        total = static_cast<size_t>(n);
    };
    h.SetURL(url("/big.bin"));
    h.SetLocalFile(home.file("copy.bin"));
    EXPECT_EQ(run(h, httpGet), "");
    EXPECT_EQ(total, big.size());
    // Pieces of at most 2048 bytes mean at least 2097152 / 2048 = 1024 calls.
    EXPECT_LE(largest, 2048u);
    EXPECT_GE(pieces, big.size() / 2048);
    EXPECT_TRUE(readFile(home.file("copy.bin")) == big);
}
