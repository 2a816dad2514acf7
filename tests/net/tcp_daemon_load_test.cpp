// The TCP server engine under load and hostile clients in one run, serving
// the echo of orvtcp-echo: waves of echoing clients, clients that reset in
// the middle of a transfer, clients that close with echoed data unread, and
// slow readers of large transfers, all at once. Every echo must come back
// byte for byte, every connection must see exactly one Connected and one
// Disconnected, the event loop must keep running (a timer paces the slow
// readers), and no descriptor may be left behind.
#include "fakes/scripted_peer.h"
#include "support/test_support.h"
#include "tcpecho/tcp_echo_server.h"

#include "platform/ttimer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <semaphore>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace orv;
using namespace orvtest;
using E = netTcpDaemonEngine;

namespace {

std::string pattern(size_t n, unsigned seed)
{
    std::string s(n, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (auto& c : s) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return s;
}

enum class Kind { Echo, Reset, Unread, SlowReader };

struct Job {
    Kind kind;
    unsigned seed;
};

// What the test threads share.
struct LoadRun {
    uint16_t port = 0;
    // At most four connects whose acceptance is not yet known, so that no
    // connect waits on the listener's full queue (backlog 5).
    std::counting_semaphore<4> connects{4};
    std::atomic<int> ticks{0};
    std::atomic<int> done{0};
    std::mutex lock;
    std::vector<std::string> failures;

    void fail(const std::string& what)
    {
        std::lock_guard g(lock);
        failures.push_back(what);
    }
};

// Gives the connect back once the server has shown that it accepted.
class ConnectGate {
public:
    explicit ConnectGate(LoadRun& run) : run_(run) { run_.connects.acquire(); }
    ~ConnectGate() { open(); }
    void open()
    {
        if (!opened_)
            run_.connects.release();
        opened_ = true;
    }

private:
    LoadRun& run_;
    bool opened_ = false;
};

// Waits until at least one byte can be read (without reading it).
bool echoStarted(int fd)
{
    char c;
    return ::recv(fd, &c, 1, MSG_PEEK) == 1;
}

void echoJob(LoadRun& run, unsigned seed)
{
    const std::string sent = pattern(4096, seed);
    ConnectGate gate(run);
    PeerConnection c(connectLoopback(run.port));
    if (c.fd() < 0 || !c.write(sent) || !echoStarted(c.fd()))
        return run.fail("echo " + std::to_string(seed) + ": no connection or no echo");
    gate.open();
    if (c.readExactly(sent.size()) != sent)
        run.fail("echo " + std::to_string(seed) + ": the echo differs");
}

void resetJob(LoadRun& run, unsigned seed)
{
    ConnectGate gate(run);
    PeerConnection c(connectLoopback(run.port));
    if (c.fd() < 0 || !c.write(pattern(64 * 1024, seed)) || !echoStarted(c.fd()))
        return run.fail("reset " + std::to_string(seed) + ": no connection or no echo");
    gate.open();
    c.reset(); // while the rest of the echo is still coming
}

void unreadJob(LoadRun& run, unsigned seed)
{
    ConnectGate gate(run);
    PeerConnection c(connectLoopback(run.port));
    if (c.fd() < 0 || !c.write(pattern(4096, seed)) || !echoStarted(c.fd()))
        return run.fail("unread " + std::to_string(seed) + ": no connection or no echo");
    gate.open();
    c.closeGracefully(); // with the echo unread
}

void slowReaderJob(LoadRun& run, unsigned seed)
{
    const size_t total = 8u * 1024 * 1024;
    const std::string sent = pattern(total, seed);
    ConnectGate gate(run);
    // A small receive window: the server's sends soon take only part.
    PeerConnection c(connectLoopback(run.port, 60000, 16 * 1024));
    if (c.fd() < 0)
        return run.fail("slow reader: no connection");
    std::atomic<bool> written{false};
    std::thread writer([&] { written = c.write(sent); });
    std::string got;
    got.reserve(total);
    char buf[65536];
    int tick = run.ticks.load();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(4);
    while (got.size() < total && std::chrono::steady_clock::now() < deadline) {
        // One read per tick of the server's timer: the readers are slow, and
        // they go on only while the server's event loop keeps running.
        while (run.ticks.load() == tick && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        tick = run.ticks.load();
        const ssize_t n = ::recv(c.fd(), buf, sizeof buf, 0);
        if (n <= 0)
            break;
        got.append(buf, static_cast<size_t>(n));
        gate.open();
    }
    writer.join();
    if (!written || got != sent)
        run.fail("slow reader " + std::to_string(seed) + ": " + std::to_string(got.size()) + " bytes, differing");
}

} // namespace

TEST(TcpDaemonLoad, EchoClientsResetsUnreadClosesAndSlowReadersAtOnce)
{
    const int fdStart = openDescriptorCount();
    auto server = std::make_unique<orvtools::TcpEchoServer>();
    E& engine = server->Engine();
    engine.SetProp(E::kInBufferSize, 0, int64_t{65536});
    engine.SetProp(E::kOutBufferSize, 0, int64_t{65536});
    engine.SetProp(E::kMaxLineLength, 0, int64_t{16384});
    ASSERT_EQ(server->Listen("127.0.0.1", 0), 0) << server->LastError();

    // Every connection: Connected, then its traffic, then one Disconnected.
    std::array<bool, 996> open{};
    int connected = 0, disconnected = 0;
    std::vector<std::string> misordered;
    server->SetObserver([&](int event, const std::vector<EventArg>& args) {
        const auto id = static_cast<size_t>(args.empty() ? 0 : args[0].value);
        switch (event) {
        case E::kOnConnected:
            ++connected;
            if (open.at(id))
                misordered.push_back("Connected twice " + std::to_string(id));
            open.at(id) = true;
            break;
        case E::kOnDisconnected:
            ++disconnected;
            if (!open.at(id))
                misordered.push_back("Disconnected without Connected " + std::to_string(id));
            open.at(id) = false;
            break;
        case E::kOnDataIn:
        case E::kOnReadyToSend:
            if (!open.at(id))
                misordered.push_back("event " + std::to_string(event) + " on closed " + std::to_string(id));
            break;
        default:
            break;
        }
    });

    LoadRun run;
    run.port = server->Port();
    const int fdListening = openDescriptorCount();
    TTimer timer;
    timer.SetInterval(5);
    timer.SetOnTimer([&] { ++run.ticks; });

    // The slow readers first, so that they overlap everything else.
    std::vector<Job> jobs;
    for (unsigned i = 0; i < 10; ++i)
        jobs.push_back({Kind::SlowReader, 1000 + i});
    for (unsigned i = 0; i < 500; ++i) {
        jobs.push_back({Kind::Echo, i});
        if (i % 5 == 0)
            jobs.push_back({Kind::Reset, 2000 + i});
        if (i % 10 == 0)
            jobs.push_back({Kind::Unread, 3000 + i});
    }
    ASSERT_EQ(jobs.size(), 660u);

    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 24; ++w) {
        workers.emplace_back([&] {
            for (size_t j; (j = next++) < jobs.size(); ++run.done) {
                switch (jobs[j].kind) {
                case Kind::Echo: echoJob(run, jobs[j].seed); break;
                case Kind::Reset: resetJob(run, jobs[j].seed); break;
                case Kind::Unread: unreadJob(run, jobs[j].seed); break;
                case Kind::SlowReader: slowReaderJob(run, jobs[j].seed); break;
                }
            }
        });
    }
    const bool finished = waitUntil([&] { return run.done == static_cast<int>(jobs.size()); }, 300000);
    for (auto& w : workers)
        w.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(run.failures, std::vector<std::string>{});

    ASSERT_TRUE(waitUntil([&] { return disconnected == 660; }, 60000)) << disconnected;
    EXPECT_EQ(connected, 660);
    EXPECT_EQ(misordered, std::vector<std::string>{});
    EXPECT_GT(server->stats().wouldBlock, 0);
    EXPECT_GT(server->stats().resumed, 0);
    EXPECT_TRUE(waitUntil([&] { return openDescriptorCount() == fdListening; }, 30000))
        << openDescriptorCount() << " descriptors, " << fdListening << " before the clients";

    // Stopping to listen leaves open connections working; destroying the
    // server with connections open leaves no descriptor of its own.
    PeerConnection a(connectLoopback(run.port)), b(connectLoopback(run.port));
    ASSERT_TRUE(waitUntil([&] { return connected == 662; }));
    ASSERT_EQ(engine.SetProp(E::kListening, 0, int64_t{0}), 0);
    std::string echoed;
    std::thread client([&] {
        if (a.write("after listening") && b.write("!"))
            echoed = a.readExactly(15) + b.readExactly(1);
    });
    const bool echoedBoth = waitUntil([&] { return server->stats().bytesOut >= 16 && !echoed.empty(); }, 30000);
    client.join();
    EXPECT_TRUE(echoedBoth);
    EXPECT_EQ(echoed, "after listening!");
    server.reset();
    EXPECT_EQ(openDescriptorCount(), fdStart + 2); // a and b
}
