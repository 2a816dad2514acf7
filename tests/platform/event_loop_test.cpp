// The message target, the pump step and TTimer: the rules every nested wait
// of the client relies on.
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/message_pump.h"
#include "platform/message_target.h"
#include "platform/ttimer.h"
#include "support/scoped_state.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace orv;

TEST(MessageTarget, PostedMessagesArriveInOrderFromAnyThread)
{
    std::vector<uint32_t> got;
    MessageTarget target([&](uint32_t msg, WPARAM w, LPARAM l) {
        got.push_back(msg + static_cast<uint32_t>(w) + static_cast<uint32_t>(l));
        return 0;
    });
    target.post(WM_USER + 1);
    std::thread([h = target.handle()] { MessageTarget::post(h, WM_USER + 2, 10, 100); }).join();
    ASSERT_TRUE(orvtest::waitUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got, (std::vector<uint32_t>{WM_USER + 1, WM_USER + 112}));
}

TEST(MessageTarget, HandlesAreNotReusedAndDeadTargetsDropPosts)
{
    TargetHandle old;
    {
        MessageTarget t;
        old = t.handle();
        EXPECT_TRUE(MessageTarget::exists(old));
        t.post(WM_USER); // pending at destruction: must be dropped, not delivered
    }
    EXPECT_FALSE(MessageTarget::exists(old));
    EXPECT_FALSE(MessageTarget::post(old, WM_USER));
    MessageTarget fresh;
    EXPECT_NE(fresh.handle(), old);
    PumpStep(0);
}

TEST(MessageTarget, ExceptionInHandlerGoesToTheApplicationHandler)
{
    std::string seen;
    orvtest::ScopedExceptionHandler handler([&](const std::string& m) { seen = m; });
    MessageTarget target([](uint32_t, WPARAM, LPARAM) -> LRESULT { throw std::runtime_error("boom"); });
    target.post(WM_USER);
    EXPECT_TRUE(orvtest::waitUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, "boom");
}

namespace {

// Counts the events of the program's own types (the delivery of posted
// messages takes one when the loop had to be woken for them).
struct OwnEventCounter : QObject {
    int count = 0;
    OwnEventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() >= QEvent::User)
            ++count;
        return false;
    }
};

} // namespace

TEST(MessageTarget, MessagesPostedInABatchArriveAtItsEndWithoutWakingTheLoop)
{
    std::vector<int> got;
    MessageTarget target([&](uint32_t msg, WPARAM, LPARAM) {
        got.push_back(int(msg - WM_USER));
        return 0;
    });
    target.post(WM_USER + 1); // before the batch: it goes first
    OwnEventCounter events;
    {
        PostedBatch batch;
        target.post(WM_USER + 2);
        MessageTarget::post(target.handle(), WM_USER + 3);
        EXPECT_TRUE(got.empty()); // not inside the batch
    }
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
    orvtest::pumpFor(50);
    EXPECT_EQ(got.size(), 3u);
    EXPECT_LE(events.count, 1); // only the wake-up of the post before the batch

    // Outside a batch a post wakes the loop, once for several.
    events.count = 0;
    target.post(WM_USER + 4);
    target.post(WM_USER + 5);
    ASSERT_TRUE(orvtest::waitUntil([&] { return got.size() == 5; }));
    EXPECT_EQ(events.count, 1);
}

TEST(MessageTarget, AMessagePostedByAHandlerReachesAWaitInsideThatHandler)
{
    // A handler that posts and then waits for its own message in a nested
    // loop (as a command's wait does): the nested loop delivers it, and the
    // messages queued behind the handler's come in order.
    std::vector<int> got;
    bool nested = false;
    MessageTarget target;
    target.setWindowProc([&](uint32_t msg, WPARAM, LPARAM) -> LRESULT {
        got.push_back(int(msg - WM_USER));
        if (msg == WM_USER + 1) {
            target.post(WM_USER + 9);
            nested = orvtest::waitUntil([&] { return got.back() == 9; });
        }
        return 0;
    });
    {
        PostedBatch batch;
        target.post(WM_USER + 1);
        target.post(WM_USER + 2);
    }
    EXPECT_TRUE(nested);
    EXPECT_EQ(got, (std::vector<int>{1, 2, 9}));
}

TEST(MessageTarget, AWaitInsideAHandlerGetsTheMessagesQueuedBehindIt)
{
    // A handler that waits in a nested loop (a message box, a command's
    // wait) for a message that was queued behind its own before it ran:
    // nothing else is posted, and the nested loop still delivers it.
    for (const bool inBatch : {false, true}) {
        SCOPED_TRACE(inBatch ? "posted in a batch" : "posted alone");
        std::vector<int> got;
        bool nested = false;
        MessageTarget target([&](uint32_t msg, WPARAM, LPARAM) -> LRESULT {
            got.push_back(int(msg - WM_USER));
            if (msg == WM_USER + 1)
                nested = orvtest::waitUntil([&] { return got.back() == 2; }, 2000);
            return 0;
        });
        if (inBatch) {
            PostedBatch batch;
            target.post(WM_USER + 1);
            target.post(WM_USER + 2);
        } else {
            target.post(WM_USER + 1);
            target.post(WM_USER + 2);
            ASSERT_TRUE(orvtest::waitUntil([&] { return got.size() == 2; }));
        }
        EXPECT_TRUE(nested);
        EXPECT_EQ(got, (std::vector<int>{1, 2}));
    }
}

TEST(PumpStep, BlocksAtMostTheWaitWhenIdleAndWakesForAPost)
{
    while (PumpStep(0)) {
    }
    uint32_t t0 = GetTickCount();
    PumpStep(50);
    uint32_t idle = GetTickCount() - t0;
    EXPECT_GE(idle, 40u);
    EXPECT_LT(idle, 2000u);

    bool seen = false;
    MessageTarget target([&](uint32_t, WPARAM, LPARAM) { seen = true; return 0; });
    std::thread poster([h = target.handle()] {
        Sleep(20);
        MessageTarget::post(h, WM_USER);
    });
    t0 = GetTickCount();
    while (!seen && GetTickCount() - t0 < 5000)
        PumpStep(10000);
    poster.join();
    EXPECT_TRUE(seen);
    EXPECT_LT(GetTickCount() - t0, 5000u);
}

TEST(TTimer, IntervalZeroNeverFiresAndDisabledTimerStaysQuiet)
{
    int fired = 0;
    TTimer zero;
    zero.SetInterval(0);
    zero.SetOnTimer([&] { ++fired; });
    TTimer off;
    off.SetEnabled(false);
    off.SetInterval(5);
    off.SetOnTimer([&] { ++fired; });
    orvtest::pumpFor(100);
    EXPECT_EQ(fired, 0);
}

TEST(TTimer, FreeingTheTimerInsideItsOwnHandlerIsSafe)
{
    int fired = 0;
    auto* timer = new TTimer;
    timer->SetInterval(5);
    timer->SetOnTimer([&] {
        ++fired;
        delete timer;
        timer = nullptr;
    });
    ASSERT_TRUE(orvtest::waitUntil([&] { return fired == 1; }));
    orvtest::pumpFor(50);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timer, nullptr);
}

TEST(TTimer, SettingEnabledAgainRestartsTheInterval)
{
    // Re-enabling every 100 ms keeps pushing the first tick out, well past
    // one interval: it comes a whole interval after the last re-enable. A
    // loaded machine only makes the gaps longer, so the bound holds then too.
    int fired = 0;
    uint32_t firstTick = 0;
    TTimer timer;
    timer.SetInterval(1000);
    timer.SetOnTimer([&] {
        if (fired++ == 0)
            firstTick = GetTickCount();
    });
    uint32_t lastEnable = GetTickCount();
    for (int i = 0; i < 15; ++i) {
        orvtest::pumpFor(100);
        if (fired > 0)
            break;
        timer.SetEnabled(true);
        lastEnable = GetTickCount();
    }
    ASSERT_TRUE(orvtest::waitUntil([&] { return fired > 0; }, 5000));
    EXPECT_GE(firstTick - lastEnable, 950u);
}

TEST(Application, DeferredWorkRunsWhenTheLastWaitEnds)
{
    auto& app = Application::instance();
    std::vector<int> order;
    {
        WaitScope outer;
        {
            WaitScope inner;
            app.whenNoWait([&] { order.push_back(1); });
        }
        EXPECT_TRUE(order.empty());
        order.push_back(0);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    app.whenNoWait([&] { order.push_back(2); });
    EXPECT_EQ(order.back(), 2);
}

TEST(Application, DeferredWorkThatThrowsGoesToTheHandlerAndTheRestStillRuns)
{
    auto& app = Application::instance();
    std::vector<std::string> reported;
    orvtest::ScopedExceptionHandler handler([&](const std::string& m) { reported.push_back(m); });
    std::vector<int> order;
    {
        WaitScope wait;
        app.whenNoWait([] { throw std::runtime_error("deferred step failed"); });
        app.whenNoWait([&] { order.push_back(1); });
    }
    app.whenNoWait([] { throw std::runtime_error("immediate step failed"); });
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_EQ(reported, (std::vector<std::string>{"deferred step failed", "immediate step failed"}));
    EXPECT_EQ(app.waitDepth(), 0);
}
