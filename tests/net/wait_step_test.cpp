// The wait step of the connection objects: what stops it, and what runs
// inside it.
#include "net/net_socket.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/message_target.h"
#include "platform/ttimer.h"

#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace orv;

namespace {
// Each test gets a fresh fixture, so every netSocket built in a test, including the one on the
// worker thread, shares this one netWinsockState, which outlives them all.
struct WaitStepTest : ::testing::Test {
    netWinsockState state;
};
} // namespace

TEST_F(WaitStepTest, AnInterruptStopsItWithInterrupted)
{
    netSocket sock(state);
    // With a zero wait and nothing pending, a step returns 1; this is the baseline before the
    // request.
    EXPECT_EQ(sock.WaitStep(sock.Window(), 0), 1);
    // The request only sets a flag; nothing stops until the next step reads it.
    sock.RequestInterrupt();
    EXPECT_EQ(sock.WaitStep(sock.Window(), 10), 0);
    EXPECT_STREQ(sock.LastError(), "Interrupted");
    EXPECT_TRUE(sock.Interrupted());
    EXPECT_FALSE(sock.InterruptRequested()); // consumed
    // The request was consumed by the step before, so this step runs normally again.
    EXPECT_EQ(sock.WaitStep(sock.Window(), 0), 1);
}

TEST_F(WaitStepTest, AnInterruptRequestedInsideTheStepStopsIt)
{
    netSocket sock(state);
    // The handler runs while WaitStep delivers posted messages, so the request is raised from
    // inside a step and must end the loop on a later step.
    MessageTarget target([&](uint32_t, WPARAM, LPARAM) {
        sock.RequestInterrupt();
        return 0;
    });
    target.post(WM_USER);
    int steps = 0;
    // The cap of 500 steps makes a step that ignores the request fail the test instead of hanging
    // it.
    while (sock.WaitStep(sock.Window(), 10) && ++steps < 500) {
    }
    EXPECT_LT(steps, 500);
    EXPECT_STREQ(sock.LastError(), "Interrupted");
}

TEST_F(WaitStepTest, ATimeOutStopsItWithTimeout)
{
    netSocket sock(state);
    // With 60 ms and 10 ms steps, the deadline passes after about six steps; the 10000-step cap
    // matters only if no deadline was armed.
    sock.Timeout = 60;
    const uint32_t t0 = GetTickCount();
    // StartTimeout is what turns Timeout into a deadline; setting the field alone arms nothing.
    sock.StartTimeout();
    int steps = 0;
    while (sock.WaitStep(sock.Window(), 10) && ++steps < 10000) {
    }
    EXPECT_GE(GetTickCount() - t0, 50u);
    EXPECT_STREQ(sock.LastError(), "Timeout.");
}

TEST_F(WaitStepTest, WithoutATimeOutItGoesOn)
{
    netSocket sock(state);
    // A 1 ms deadline stops the first loop, leaving an error and a deadline that has already
    // passed.
    sock.Timeout = 1;
    sock.StartTimeout();
    while (sock.WaitStep(sock.Window(), 5)) {
    }
    // Cleared so that the nullptr check at the end sees only what the later steps set.
    sock.ClearError();
    sock.Timeout = 0;
    sock.StartTimeout(); // no deadline, and the passed one is forgotten
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(sock.WaitStep(sock.Window(), 5), 1);
    EXPECT_EQ(sock.LastError(), nullptr);
}

TEST_F(WaitStepTest, TheApplicationTerminatingStopsIt)
{
    netSocket sock(state);
    // Termination is application-wide, so it is reset before the test ends; otherwise later tests
    // in the process would be stopped too.
    Application::instance().terminate();
    EXPECT_EQ(sock.WaitStep(sock.Window(), 10), 0);
    Application::instance().resetTerminated();
    EXPECT_EQ(sock.WaitStep(sock.Window(), 0), 1);
}

// A worker thread's wait (the version check runs one) ends when the thread
// is asked to stop, and counts no wait of the application's thread.
TEST_F(WaitStepTest, AWorkerThreadAskedToStopEndsItsWait)
{
    // Released once the worker holds its WaitScope, so the depth is read while that scope is open.
    QSemaphore waiting;
    std::atomic<int> result{-1};
    std::atomic<int> depthInside{-1};
    std::string text;
    QThread* worker = QThread::create([&] {
        netSocket sock(state);
        WaitScope scope;
        waiting.release();
        int r = 1;
        for (int i = 0; r && i < 100000; ++i)
            r = sock.WaitStep(sock.Window(), 10);
        result = r;
        // LastError may be null, and a std::string cannot be built from null.
        text = sock.LastError() ? sock.LastError() : "";
    });
    worker->start();
    waiting.acquire();
    depthInside = Application::instance().waitDepth();
    // The steps see Qt's interruption request and return 0 with "Interrupted".
    worker->requestInterruption();
    // The 10 s bound turns a wait that never ends into a failure instead of a hang.
    ASSERT_TRUE(worker->wait(10000));
    delete worker;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(text, "Interrupted");
    EXPECT_EQ(depthInside, 0);
}

TEST_F(WaitStepTest, AGoneTargetStopsIt)
{
    netSocket sock(state);
    // The handle outlives its target, which is destroyed at the end of the block, so the step is
    // given a handle that names nothing and returns 0 at once.
    TargetHandle gone;
    {
        MessageTarget t;
        gone = t.handle();
    }
    EXPECT_EQ(sock.WaitStep(gone, 0), 0);
}

TEST_F(WaitStepTest, ItsObjectDyingInsideTheStepStopsIt)
{
    // Allocated on the heap so that the handler can delete it in the middle of a step.
    auto* sock = new netSocket(state);
    MessageTarget killer([&](uint32_t, WPARAM, LPARAM) {
        delete sock;
        return 0;
    });
    killer.post(WM_USER);
    int steps = 0;
    int r = 1;
    // Once the handler has run, sock dangles; the loop makes no further call after the step that
    // returns 0.
    while (r && ++steps < 500)
        r = sock->WaitStep(killer.handle(), 10); // must not touch the freed object
    EXPECT_EQ(r, 0);
    EXPECT_LT(steps, 500);
}

TEST_F(WaitStepTest, TimersAndPostedMessagesRunInsideAWait)
{
    netSocket sock(state);
    int ticks = 0;
    bool posted = false;
    TTimer timer;
    // At 10 ms, three ticks need at least about 30 ms of steps; the 5 s bound ends the loop if
    // they never come.
    timer.SetInterval(10);
    timer.SetOnTimer([&] { ++ticks; });
    MessageTarget target([&](uint32_t, WPARAM, LPARAM) {
        posted = true;
        return 0;
    });
    target.post(WM_USER);
    const uint32_t t0 = GetTickCount();
    while ((ticks < 3 || !posted) && GetTickCount() - t0 < 5000)
        ASSERT_EQ(sock.WaitStep(sock.Window(), 10), 1);
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(posted);
}

TEST_F(WaitStepTest, DoEventsWaitsAtMostItsTime)
{
    netSocket sock(state);
    const uint32_t t0 = GetTickCount();
    sock.DoEvents(10);
    // 2000 ms is only a loose ceiling: it fails an unbounded wait, not a slow machine.
    EXPECT_LT(GetTickCount() - t0, 2000u);
}
