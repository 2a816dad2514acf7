// The HTTP client against scripted servers: the exact request bytes, the
// events of a response in their order, error statuses, misbehaving
// servers, uploads, LocalFile and what a handler may do during a request.
#include "fakes/peer_process.h"
#include "fakes/scripted_peer.h"
#include "http_recorder.h"
#include "inet/http/tnet_http.h"
#include "support/test_files.h"
#include "support/test_support.h"

#include <QFile>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace orv;
using namespace orvtest;

namespace {

// Reads a request head (up to the empty line) and then bodyBytes more.
std::string readRequest(PeerConnection& c, size_t bodyBytes = 0)
{
    std::string req;
    size_t end;
    // Keeps reading until the blank line that ends the head is found and bodyBytes more bytes
    // follow it. end+4 is the position of the first body byte.
    while ((end = req.find("\r\n\r\n")) == std::string::npos || req.size() < end + 4 + bodyBytes) {
        const std::string more = c.readSome();
        // An empty read means the other side closed, so a short request is returned as it is
        // instead of waiting forever.
        if (more.empty())
            break;
        req += more;
    }
    return req;
}

// A server that answers each of n connections with the same bytes and
// closes, keeping every request it read.
struct OneShotServer {
    // requests is filled on the peer's side, so it is read only after peer.join().
    std::vector<std::string> requests;
    ScriptedPeer peer;
    // The handler runs once for each accepted connection, up to connections times. It reads the
    // head plus bodyBytes of body, then writes the same fixed response.
    OneShotServer(std::string response, int connections = 1, size_t bodyBytes = 0)
        : peer(
              [this, response, bodyBytes](PeerConnection& c) {
                  requests.push_back(readRequest(c, bodyBytes));
                  c.write(response);
              },
              connections)
    {
    }
    std::string url(const std::string& path = "/") const
    {
        return "http://127.0.0.1:" + std::to_string(peer.port()) + path;
    }
};

// Runs an action; the EnetHTTP message, or "" on success.
std::string run(TnetHTTP& h, TnethttpActions a)
{
    // Only EnetHTTP is caught; any other exception fails the test.
    try {
        h.SetAction(a);
        return "";
    } catch (const EnetHTTP& e) {
        return e.what();
    }
}

// The engine behind a component, for the properties the component does not publish.
struct EngineRig {
    std::vector<std::string> events;
    // The engine gets this rig as its owner pointer, and callback casts that pointer back. e is
    // declared after events, so it is destroyed first.
    std::unique_ptr<netHttpEngine> e = netHttpEngine::Create(this, &EngineRig::callback);
    static int callback(void* owner, int id, const std::vector<EventArg>& args)
    {
        auto* self = static_cast<EngineRig*>(owner);
        std::string line = std::to_string(id);
        for (size_t i = 0; i < args.size(); ++i) {
            // An argument is printed as text when it carries bytes. OnTransfer's third argument is
            // always printed as text, so an empty one still leaves a trailing space, as in "7 0
            // 2048 ".
            const bool isText = args[i].bytes.data() || (id == netHttpEngine::kOnTransfer && i == 2);
            line += " " + (isText ? std::string(args[i].bytes) : std::to_string(args[i].value));
        }
        self->events.push_back(line);
        return 0;
    }
    // set fails the test on any nonzero result. run returns the engine's own code, 0 on success,
    // so failures such as 302 can be checked.
    void set(int id, PropValue v) { ASSERT_EQ(e->SetProp(id, 0, v), 0); }
    int run(int action) { return e->SetProp(netHttpEngine::kAction, 0, int64_t{action}); }
    std::string text(int id) { return PropText(e->GetProp(id, 0)); }
};

} // namespace

TEST(HttpClient, SendsExactlyTheRequestBytes)
{
    struct Case {
        const char* url;
        const char* agent;
        const char* expected;
    } cases[] = {
        {"http://h/", "UA", "GET http://h/ HTTP/1.0\r\nHost: h\r\nUser-Agent: UA\r\n\r\n"},
        {"http://h:81/x", "UA", "GET http://h:81/x HTTP/1.0\r\nHost: h\r\nUser-Agent: UA\r\n\r\n"},
        {"http://h/", "", "GET http://h/ HTTP/1.0\r\nHost: h\r\n\r\n"},
        {"http://h?x=1", "", "GET http://h/?x=1 HTTP/1.0\r\nHost: h\r\n\r\n"},
        {"http://u:p@h/", "", "GET http://h/ HTTP/1.0\r\nHost: h\r\nAuthorization: Basic dTpw\r\n\r\n"},
    };
    // One connection per case, each answered with an empty 200.
    OneShotServer server("HTTP/1.0 200 OK\r\n\r\n", static_cast<int>(std::size(cases)));
    TnetHTTP h;
    EXPECT_EQ(h.UserAgent(), "Orvalen net HTTP");
    // Through a proxy the target is absolute and "h" needs no name lookup.
    h.SetProxyServer("127.0.0.1");
    h.SetProxyPort(server.peer.port());
    for (const Case& c : cases) {
        h.SetURL(c.url);
        h.SetUserAgent(c.agent);
        EXPECT_EQ(run(h, httpGet), "") << c.url;
    }
    // join waits for every connection, so requests is complete before it is read.
    server.peer.join();
    ASSERT_EQ(server.requests.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(server.requests[i], cases[i].expected) << cases[i].url;
}

TEST(HttpClient, DirectRequestLineAndTheCallersHostLine)
{
    OneShotServer server("HTTP/1.0 200 OK\r\n\r\n");
    EngineRig rig;
    rig.set(netHttpEngine::kURL, server.url("/v.txt"));
    // An empty agent keeps User-Agent out of the request, so the expected bytes stay short.
    rig.set(netHttpEngine::kUserAgent, std::string());
    rig.set(netHttpEngine::kExtraHeaders, std::string("Host: other\r\n\r\n"));
    EXPECT_EQ(rig.run(httpGet), 0);
    server.peer.join();
    // Without a proxy the request line has the path only. A Host line in the extra headers
    // replaces the engine's own Host line.
    EXPECT_EQ(server.requests.at(0), "GET /v.txt HTTP/1.0\r\nHost: other\r\n\r\n");
    // The stored extra headers end with a single CRLF; the extra blank line that was given is
    // dropped.
    EXPECT_EQ(rig.text(netHttpEngine::kExtraHeaders), "Host: other\r\n");
}

TEST(HttpClient, AResponseArrivesAsEventsInOrder)
{
    OneShotServer server("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nabc");
    TnetHTTP h;
    HttpRecorder rec(h);
    h.SetURL(server.url());
    EXPECT_EQ(run(h, httpGet), "");
    // All of these events are delivered within the one SetAction call, in this order.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"Connected 0 OK", "Header Content-Type=text/plain", "Start 1",
                                                    "Transfer 1 3 abc", "End 1", "Disconnected 0 OK"}));
    // After the action ends, the component is idle again.
    EXPECT_EQ(h.Action(), httpIdle);
}

TEST(HttpClient, AnErrorStatusFailsAfterEveryEvent)
{
    OneShotServer server("HTTP/1.1 404 Not Found\r\nServer: x\r\n\r\nnot here");
    TnetHTTP h;
    HttpRecorder rec(h);
    h.SetURL(server.url("/missing"));
    // The 404 becomes code 151 with the status text. The exception comes only after the body and
    // the disconnect were reported.
    EXPECT_EQ(run(h, httpGet), "151: 404 Not Found");
    EXPECT_EQ(rec.body, "not here");
    ASSERT_FALSE(rec.events.empty());
    EXPECT_EQ(rec.events.back(), "Disconnected 0 OK");
}

TEST(HttpClient, ServersThatBendTheRules)
{
    struct Case {
        const char* name;
        std::vector<std::string> writes; // with a pause between
        std::vector<std::string> headers;
        std::string body;
        std::string result;
        bool started; // OnStartTransfer(1) seen
    } cases[] = {
        {"no status line: all of it is body", {"abc\ndef"}, {}, "abc\ndef", "", false},
        {"bare line feeds, the empty line in a read of its own",
         {"HTTP/1.0 200 OK\nA: b\n", "\n", "body"}, {"Header A=b"}, "body", "", true},
        {"a folded header line", {"HTTP/1.0 200 OK\r\nA: b\r\n\tc\r\n\r\nx"}, {"Header A=b", "Header =c"}, "x", "",
         true},
        {"a chunked body is delivered raw",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n"},
         {"Header Transfer-Encoding=chunked"}, "3\r\nabc\r\n0\r\n\r\n", "", true},
        {"a redirect is not followed",
         {"HTTP/1.0 301 Moved Permanently\r\nLocation: http://127.0.0.1:1/\r\n\r\n"},
         {"Header Location=http://127.0.0.1:1/"}, "", "151: 301 Moved Permanently", true},
        {"a status line without a status", {"HTTP/1.0\r\n\r\nz"}, {}, "z", "151: ", true},
    };
    // Each case gets a fresh peer and a fresh component.
    for (const Case& c : cases) {
        ScriptedPeer peer([&](PeerConnection& pc) {
            readRequest(pc);
            for (const std::string& w : c.writes) {
                pc.write(w);
                // The 30 ms pause makes each write likely to arrive in a read of its own, so a
                // head split across reads is exercised.
                usleep(30 * 1000);
            }
        });
        TnetHTTP h;
        HttpRecorder rec(h);
        h.SetURL("http://127.0.0.1:" + std::to_string(peer.port()) + "/");
        EXPECT_EQ(run(h, httpGet), c.result) << c.name;
        std::vector<std::string> headers;
        bool started = false;
        for (const std::string& e : rec.events) {
            // Only header events are compared, since the other events vary from case to case.
            if (e.rfind("Header ", 0) == 0)
                headers.push_back(e);
            started = started || e == "Start 1";
        }
        EXPECT_EQ(headers, c.headers) << c.name;
        EXPECT_EQ(rec.body, c.body) << c.name;
        EXPECT_EQ(started, c.started) << c.name;
        peer.join();
        // Every case uses a single connection; the client never retries.
        EXPECT_EQ(peer.accepted(), 1) << c.name;
    }
}

TEST(HttpClient, RefusalsBeforeAnyConnection)
{
    TnetHTTP h;
    // A fresh component has no URL and therefore no server.
    EXPECT_EQ(run(h, httpGet), "152: No server specified in URL");
    h.SetURL("https://h/");
    EXPECT_EQ(run(h, httpGet), "153: Specified URLScheme is invalid.");
    h.SetURL("http://127.0.0.1:" + std::to_string(closedPort()) + "/");
    EXPECT_EQ(run(h, httpGet), "10061: [10061] Connection refused");
    // 99999 does not fit in a port, so it ends as port 0, and the request is refused with 116
    // before any connection.
    h.SetURL("http://127.0.0.1:99999/"); // no such port: port 0
    EXPECT_EQ(run(h, httpGet), "116: RemotePort can't be zero. Please specify a valid service port number.");
}

TEST(HttpClient, AResetInTheMiddleOfTheBodyIsTheResult)
{
    // The reset comes once the client holds the piece: a reset that came
    // before the client read it would take the piece away with it.
    std::atomic<bool> pieceSeen{false};
    // The peer waits until the client has reported "part" before resetting, bounded by about 10
    // seconds.
    ScriptedPeer peer([&](PeerConnection& c) {
        readRequest(c);
        c.write("HTTP/1.0 200 OK\r\n\r\npart");
        for (int ms = 0; !pieceSeen && ms < 10000; ++ms) // bounded: a failed test must not hang
            usleep(1000);
        c.reset();
    });
    TnetHTTP h;
    HttpRecorder rec(h);
    // The recorder's handler is kept and called first, so rec.body is up to date when it is
    // checked.
    auto recordTransfer = h.OnTransfer;
    h.OnTransfer = [&](TnetHTTP* sender, int direction, int count, const std::string& text) {
        recordTransfer(sender, direction, count, text);
        if (rec.body == "part")
            pieceSeen = true;
    };
    h.SetURL("http://127.0.0.1:" + std::to_string(peer.port()) + "/");
    // The reset that came after part of the body is the result, and the body received before it
    // stays reported.
    EXPECT_EQ(run(h, httpGet), "10054: [10054] Connection reset by peer");
    EXPECT_EQ(rec.body, "part");
}

TEST(HttpClient, PostSendsTheBodyAfterItsHeaders)
{
    // The server reads three body bytes, the length of "a=1".
    OneShotServer server("HTTP/1.0 200 OK\r\n\r\n", 1, 3);
    EngineRig rig;
    rig.set(netHttpEngine::kURL, server.url("/f"));
    rig.set(netHttpEngine::kUserAgent, std::string());
    rig.set(netHttpEngine::kPostData, std::string("a=1"));
    rig.set(netHttpEngine::kContentType, std::string("application/x-www-form-urlencoded"));
    EXPECT_EQ(rig.run(httpPost), 0);
    server.peer.join();
    EXPECT_EQ(server.requests.at(0), "POST /f HTTP/1.0\r\nHost: 127.0.0.1\r\n"
                                     "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 3\r\n\r\na=1");
    // Start 0 and End 0 frame the body, before the response.
    EXPECT_EQ(rig.events.at(1), "6 0");
    EXPECT_EQ(rig.events.at(2), "3 0");
}

TEST(HttpClient, PutUploadsAnAttachedFileInPiecesAfterPostData)
{
    ScratchFolder home;
    std::string file(5000, '\0');
    // i % 251 gives a repeating pattern whose period is not a power of two, so a piece placed at
    // the wrong offset shows up.
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<char>(i % 251);
    ASSERT_TRUE(writeFile(home.file("up.bin"), file));
    // The 5002 body bytes are the two bytes of post data followed by the 5000-byte file.
    OneShotServer server("HTTP/1.0 201 Created\r\n\r\n", 2, 5002);
    EngineRig rig;
    rig.set(netHttpEngine::kURL, server.url("/up"));
    rig.set(netHttpEngine::kUserAgent, std::string());
    rig.set(netHttpEngine::kPostData, std::string("hi"));
    rig.set(netHttpEngine::kAttachedFile, home.file("up.bin"));
    EXPECT_EQ(rig.run(httpPut), 0);
    EXPECT_EQ(server.requests.at(0), "PUT /up HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Length: 5002\r\n\r\nhi" + file);
    std::vector<std::string> progress;
    for (const std::string& e : rig.events)
        if (e.rfind("7 0 ", 0) == 0)
            progress.push_back(e);
    // Progress counts only the file's bytes, adding up in pieces of 2048: 2048, then 4096, then
    // the remaining 904 give 5000.
    EXPECT_EQ(progress, (std::vector<std::string>{"7 0 2048 ", "7 0 4096 ", "7 0 5000 "}));

    rig.set(netHttpEngine::kAttachedFile, home.file("missing.bin"));
    // A missing attached file gives code 302, and its message is read through GetLastError.
    EXPECT_EQ(rig.run(httpPut), 302);
    EXPECT_STREQ(rig.e->GetLastError(), "Can't open attached file for reading.");
    server.peer.join();
}

TEST(HttpClient, LocalFileReceivesTheBodyAndAFailureStillReportsEveryPiece)
{
    ScratchFolder home;
    const std::string body(5000, 'b');
    struct Case {
        const char* name;
        std::string localFile;
        std::string response;
        TnethttpActions action;
        std::string result;
        std::string fileAfter; // "-" when the file must not exist
    } cases[] = {
        {"the body is stored", home.file("a.txt"), "HTTP/1.0 200 OK\r\n\r\n" + body, httpGet, "", body},
        {"an empty body empties an old file", home.file("old.txt"), "HTTP/1.0 200 OK\r\n\r\n", httpGet, "", ""},
        {"no status line: stored from the first byte", home.file("raw.txt"), "raw\nbytes", httpGet, "", "raw\nbytes"},
        {"HEAD stores nothing", home.file("head.txt"), "HTTP/1.0 200 OK\r\nA: b\r\n\r\n", httpHead, "", "-"},
        {"a folder cannot be created", home.path(), "HTTP/1.0 200 OK\r\n\r\n" + body, httpGet,
         "7: Can't open local file for writing.", "-"},
        {"a full disk", "/dev/full", "HTTP/1.0 200 OK\r\n\r\n" + body, httpGet, "7: Error writing to LocalFile", "-"},
        {"a bad status wins over the file", home.path(), "HTTP/1.0 500 Oops\r\n\r\n" + body, httpGet, "151: 500 Oops",
         "-"},
    };
    // old.txt exists beforehand, so the empty-body case shows that an old file is emptied.
    ASSERT_TRUE(writeFile(home.file("old.txt"), "old content"));
    for (const Case& c : cases) {
        OneShotServer server(c.response);
        TnetHTTP h;
        HttpRecorder rec(h);
        h.SetURL(server.url());
        h.SetLocalFile(c.localFile);
        EXPECT_EQ(run(h, c.action), c.result) << c.name;
        if (c.action == httpGet) {
            const size_t blank = c.response.find("\r\n\r\n");
            // The expected body is everything after the first blank line, or the whole response
            // when there is none, as in the raw case.
            EXPECT_EQ(rec.body, c.response.substr(blank == std::string::npos ? 0 : blank + 4)) << c.name;
        }
        int errors = 0;
        for (const std::string& e : rec.events)
            errors += e.rfind("Error 7 ", 0) == 0;
        // One "Error 7" event comes with each local-file failure. It also comes in the 500 case,
        // where the folder cannot be opened but the exception carries the status.
        EXPECT_EQ(errors, c.result.find("7: ") == 0 || c.result.find("151") == 0 ? 1 : 0) << c.name;
        // Only paths inside the scratch folder are checked on disk; the folder itself and
        // /dev/full are skipped.
        if (c.localFile.rfind(home.path(), 0) == 0 && c.localFile != home.path()) {
            if (c.fileAfter == "-")
                EXPECT_FALSE(QFile::exists(QString::fromStdString(c.localFile))) << c.name;
            else
                EXPECT_EQ(readFile(c.localFile), c.fileAfter) << c.name;
        }
    }
}

TEST(HttpClient, IdleFromAHandlerStopsTheRequestWith301)
{
    ScriptedPeer peer([&](PeerConnection& c) {
        readRequest(c);
        c.write("HTTP/1.0 200 OK\r\n\r\nfirst piece");
        // The peer holds the connection open, so only the idle can end the request.
        c.waitForClose(10000);
    });
    TnetHTTP h;
    HttpRecorder rec(h);
    std::string nested;
    // Inside the handler, a nested request is refused with 143 both before and after the idle
    // call, and the outer request then stops with 301.
    h.OnTransfer = [&](TnetHTTP* s, int, int, const std::string&) {
        // Another request on the same connection is refused, also after idle.
        nested = run(*s, httpGet);
        s->SetAction(httpIdle);
        nested += " / " + run(*s, httpHead);
    };
    h.SetURL("http://127.0.0.1:" + std::to_string(peer.port()) + "/");
    EXPECT_EQ(run(h, httpGet), "301: Interrupted.");
    EXPECT_EQ(nested, "143: Busy performing current action. / 143: Busy performing current action.");
    EXPECT_EQ(h.Action(), httpIdle);
    // The next request starts afresh; idle while nothing runs left nothing pending.
    h.SetAction(httpIdle);
    h.OnTransfer = nullptr;
    OneShotServer again("HTTP/1.0 200 OK\r\n\r\nok");
    h.SetURL(again.url());
    EXPECT_EQ(run(h, httpGet), "");
}

TEST(HttpClient, AServerThatKeepsTheConnectionOpenEndsByTimeOutOrIdle)
{
    // Content-Length is 2, but the server never closes. The client ends either by the 300 ms
    // time-out or by an idle.
    for (bool byTimeout : {true, false}) {
        ScriptedPeer peer([&](PeerConnection& c) {
            readRequest(c);
            c.write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
            c.waitForClose(10000);
        });
        TnetHTTP h;
        HttpRecorder rec(h);
        h.SetURL("http://127.0.0.1:" + std::to_string(peer.port()) + "/");
        if (byTimeout)
            h.SetTimeout(300);
        else
            h.OnTransfer = [](TnetHTTP* s, int, int, const std::string&) {
                QTimer::singleShot(50, [s] { s->SetAction(httpIdle); });
            };
        EXPECT_EQ(run(h, httpGet), "301: Interrupted.") << byTimeout;
        EXPECT_EQ(rec.body, byTimeout ? "ok" : "") << byTimeout;
        // The connection does not outlive the request.
        EXPECT_TRUE(peer.accepted() == 1);
        peer.join();
    }
}

TEST(HttpClient, AHandlerMayDestroyTheComponentDuringARequest)
{
    ScriptedPeer peer([&](PeerConnection& c) {
        readRequest(c);
        c.write("HTTP/1.0 200 OK\r\n\r\nabc");
        c.waitForClose(10000);
    });
    auto* h = new TnetHTTP;
    bool destroyed = false;
    // The handler deletes the component from inside its own event.
    h->OnTransfer = [&](TnetHTTP* s, int, int, const std::string&) {
        delete s;
        destroyed = true;
    };
    h->SetURL("http://127.0.0.1:" + std::to_string(peer.port()) + "/");
    h->SetAction(httpGet); // returns once the request has stopped; nothing is touched after
    EXPECT_TRUE(destroyed);
    peer.join();
}

TEST(HttpClient, ResetClearsTheRequestButKeepsTheAgentAndProxy)
{
    EngineRig rig;
    rig.set(netHttpEngine::kURL, std::string("https://u:p@h:81/x"));
    rig.set(netHttpEngine::kUserAgent, std::string("UA"));
    rig.set(netHttpEngine::kProxyServer, std::string("p"));
    rig.set(netHttpEngine::kProxyPort, int64_t{3128});
    rig.set(netHttpEngine::kPostData, std::string("d"));
    rig.set(netHttpEngine::kLocalFile, std::string("f"));
    EXPECT_EQ(rig.run(httpResetHeaders), 0);
    for (int id : {netHttpEngine::kURL, netHttpEngine::kURLServer, netHttpEngine::kUser, netHttpEngine::kPassword,
                   netHttpEngine::kAuthorization, netHttpEngine::kPostData, netHttpEngine::kLocalFile,
                   netHttpEngine::kURLPath})
        EXPECT_EQ(rig.text(id), "") << id;
    EXPECT_EQ(rig.text(netHttpEngine::kURLScheme), "http");
    EXPECT_EQ(PropInt(rig.e->GetProp(netHttpEngine::kURLPort, 0)), 80);
    EXPECT_EQ(rig.text(netHttpEngine::kUserAgent), "UA");
    EXPECT_EQ(rig.text(netHttpEngine::kProxyServer), "p");
    EXPECT_EQ(PropInt(rig.e->GetProp(netHttpEngine::kProxyPort, 0)), 3128);
    // Read-only and unknown ids.
    EXPECT_EQ(rig.e->SetProp(netHttpEngine::kStatusLine, 0, std::string("x")), -1);
    EXPECT_EQ(rig.e->SetProp(99, 0, int64_t{1}), -1);
    EXPECT_EQ(PropInt(rig.e->GetProp(99, 0)), 0);
    EXPECT_EQ(PropInt(rig.e->GetProp(netHttpEngine::kSocketHandle, 0)), -1);
}

// The start-up version check runs a request on a worker thread with its own
// component and wait loop; asking the thread to stop ends a stalled request.
TEST(HttpClient, ARequestRunsOnAWorkerThreadAndStopsWhenTheThreadIsAskedTo)
{
    // Without stall, the whole body arrives and the thread ends on its own. With stall, the server
    // sends "2005" and then waits to be released.
    for (bool stall : {false, true}) {
        std::atomic<bool> release{false};
        ScriptedPeer peer([&](PeerConnection& c) {
            readRequest(c);
            if (stall) {
                c.write("HTTP/1.0 200 OK\r\n\r\n2005");
                while (!release)
                    usleep(1000);
                return;
            }
            c.write("HTTP/1.0 200 OK\r\n\r\n20050621");
        });
        std::string body, result = "unset";
        QSemaphore transferred;
        // The component is created, used and destroyed on the worker thread only.
        QThread* worker = QThread::create([&] {
            TnetHTTP h;
            h.OnTransfer = [&](TnetHTTP*, int, int, const std::string& t) {
                body += t;
                transferred.release();
            };
            h.SetURL("http://127.0.0.1:" + std::to_string(peer.port()) + "/orvrcver.txt");
            result = run(h, httpGet);
        });
        worker->start();
        if (stall) {
            // Waits until the first piece has arrived, so the interruption hits a request that is
            // in progress.
            transferred.acquire(); // the request waits for the rest
            worker->requestInterruption();
        }
        // The 10-second bound makes a request that ignores the interruption fail instead of hang.
        EXPECT_TRUE(worker->wait(10000)) << stall;
        delete worker;
        // release lets the stalled peer handler return so that join can finish. It is set only
        // after the worker has ended.
        release = true;
        peer.join();
        EXPECT_EQ(result, stall ? "301: Interrupted." : "") << stall;
        EXPECT_EQ(body, stall ? "2005" : "20050621") << stall;
    }
}

// tests/fakes/http_flood_peer.py: replies that never end, in each shape a
// server can give them, stop at the response limit; a reply of exactly the
// limit is read whole and one byte more is not.
TEST(HttpClientFloodPeer, AResponsePastTheLimitStopsTheRequestAndCloses)
{
    ORV_REQUIRE_PEER("socket");
    // The limit is 64 KiB.
    constexpr uint64_t kLimit = 64 * 1024;
    auto urlOf = [](const ScriptPeer& peer) { return "http://127.0.0.1:" + std::to_string(peer.port()) + "/"; };
    // Each mode makes the script send a different shape of endless reply.
    for (const std::string mode : {"body", "length", "chunk", "header"}) {
        SCOPED_TRACE(mode);
        ScriptPeer peer("http_flood_peer.py", {mode});
        ASSERT_NE(peer.port(), 0);
        TnetHTTP h;
        HttpRecorder rec(h);
        h.SetMaxResponse(kLimit);
        EXPECT_EQ(h.MaxResponse(), kLimit);
        h.SetURL(urlOf(peer));
        EXPECT_EQ(run(h, httpGet), "154: Response too long");
        EXPECT_LE(rec.body.size(), kLimit);
        ASSERT_FALSE(rec.events.empty());
        EXPECT_EQ(rec.events.back(), "Disconnected 0 OK");
        // The server got out no more than the sockets' buffers took before
        // it saw the close.
        const std::string closed = peer.waitForLine("CLOSED ");
        ASSERT_FALSE(closed.empty());
        // The script prints "CLOSED " followed by its byte count. Skipping 7 characters reads the
        // number, which must stay under 64 MiB.
        EXPECT_LT(std::stoull(closed.substr(7)), 64ull << 20) << closed;
    }
    // The head is 19 bytes, and the limit counts the whole response. An exact 65536-byte response
    // therefore gives 65517 body bytes, while 65537 is refused.
    const size_t head = std::string("HTTP/1.0 200 OK\r\n\r\n").size();
    for (const uint64_t size : {kLimit, kLimit + 1}) {
        SCOPED_TRACE(size);
        ScriptPeer peer("http_flood_peer.py", {"exact", std::to_string(size)});
        ASSERT_NE(peer.port(), 0);
        TnetHTTP h;
        HttpRecorder rec(h);
        h.SetMaxResponse(kLimit);
        h.SetURL(urlOf(peer));
        EXPECT_EQ(run(h, httpGet), size == kLimit ? "" : "154: Response too long");
        if (size == kLimit)
            EXPECT_EQ(rec.body.size(), size - head);
        else
            EXPECT_LT(rec.body.size(), size - head); // the piece that passes the limit is dropped
    }
    // Without a limit (the default) the whole of it is read.
    ScriptPeer peer("http_flood_peer.py", {"exact", std::to_string(4 * kLimit)});
    ASSERT_NE(peer.port(), 0);
    TnetHTTP h;
    HttpRecorder rec(h);
    // A limit of 0 means the response length is unlimited.
    EXPECT_EQ(h.MaxResponse(), 0u);
    h.SetURL(urlOf(peer));
    EXPECT_EQ(run(h, httpGet), "");
    EXPECT_EQ(rec.body.size(), 4 * kLimit - head);
}
