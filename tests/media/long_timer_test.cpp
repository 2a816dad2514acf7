// The long timer over a tick source ticked by hand: counting rules, the order
// of firings, queued ticks, ticks that are no longer wanted, a throwing
// handler and a tick that cannot be started; one test on the real clock.
#include "media/timer/long_timer.h"
#include "platform/application.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace orv;
using namespace orv::media;

namespace {

// Ticks only when the test says so; can be told to fail its start.
struct ManualTicks {
    static inline std::function<void()> tick;
    static inline int starts = 0;
    static inline bool refuse = false;

    class Source : public LongTimerTickSource {
    public:
        bool Start(std::function<void()> t) override
        {
            ++starts;
            if (refuse)
                return false;
            tick = std::move(t);
            return true;
        }
        void Stop() override { tick = nullptr; }
    };
};

class LongTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ManualTicks::tick = nullptr;
        ManualTicks::starts = 0;
        ManualTicks::refuse = false;
        previous_ = TMMLongTimer::SetTickSourceFactory([] { return std::make_unique<ManualTicks::Source>(); });
    }
    void TearDown() override { TMMLongTimer::SetTickSourceFactory(previous_); }

    // n ticks of the shared timer, then the posted messages are handled.
    static void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(ManualTicks::tick) << "no tick running";
            ManualTicks::tick();
        }
        QCoreApplication::sendPostedEvents();
    }

    TMMLongTimer::TickSourceFactory previous_;
};

// Counts the firings of one timer.
struct Fired {
    int count = 0;
    TMMLongTimer::TNotifyEvent handler() { return [this](QObject*) { ++count; }; }
};

} // namespace

TEST_F(LongTimerTest, CountingRules)
{
    struct Row {
        const char* what;
        std::function<void(TMMLongTimer&, Fired&)> run;
        int expected;
    };
    const std::vector<Row> rows = {
        {"interval 3, 3 ticks", [](TMMLongTimer& t, Fired&) { t.SetInterval(3); Tick(3); }, 1},
        {"interval 3, 6 ticks", [](TMMLongTimer& t, Fired&) { t.SetInterval(3); Tick(6); }, 2},
        {"interval 0 never fires", [](TMMLongTimer& t, Fired&) { t.SetInterval(0); Tick(10); }, 0},
        {"interval -1 never fires", [](TMMLongTimer& t, Fired&) { t.SetInterval(-1); Tick(10); }, 0},
        {"disabled after 2, enabled again, 2 more",
         [](TMMLongTimer& t, Fired&) { t.SetInterval(3); Tick(2); t.SetEnabled(false); Tick(2); t.SetEnabled(true); Tick(2); }, 0},
        {"disabled after 2, enabled again, 3 more",
         [](TMMLongTimer& t, Fired&) { t.SetInterval(3); Tick(2); t.SetEnabled(false); t.SetEnabled(true); Tick(3); }, 1},
        {"Enabled set to true again after 2 keeps the count",
         [](TMMLongTimer& t, Fired&) { t.SetInterval(3); Tick(2); t.SetEnabled(true); Tick(1); }, 1},
        {"the same interval again keeps the count",
         [](TMMLongTimer& t, Fired&) { t.SetInterval(3); Tick(2); t.SetInterval(3); Tick(1); }, 1},
        {"the same handler again after 2, 1 more",
         [](TMMLongTimer& t, Fired& f) { t.SetInterval(3); Tick(2); t.SetOnTimer(f.handler()); Tick(1); }, 0},
        {"the same handler again after 2, 3 more",
         [](TMMLongTimer& t, Fired& f) { t.SetInterval(3); Tick(2); t.SetOnTimer(f.handler()); Tick(3); }, 1},
        {"no handler does not count, then assigned, 3 more",
         [](TMMLongTimer& t, Fired& f) { t.SetOnTimer(nullptr); t.SetInterval(3); Tick(2); EXPECT_EQ(t.Counter(), 0); t.SetOnTimer(f.handler()); Tick(3); }, 1},
    };
    for (const Row& row : rows) {
        Fired fired;
        TMMLongTimer timer;
        timer.SetOnTimer(fired.handler());
        row.run(timer, fired);
        EXPECT_EQ(fired.count, row.expected) << row.what;
    }
}

TEST_F(LongTimerTest, DefaultsAndOneSharedTickForAllInstances)
{
    EXPECT_FALSE(TMMLongTimer::SharedRecordExists());
    {
        TMMLongTimer a;
        EXPECT_TRUE(a.Enabled());
        EXPECT_EQ(a.Interval(), 1);
        EXPECT_EQ(a.Counter(), 0);
        TMMLongTimer b;
        EXPECT_EQ(ManualTicks::starts, 1);
        EXPECT_EQ(TMMLongTimer::UserCount(), 2);
        TMMLongTimer::AddTimer(&a); // registering twice changes nothing
        EXPECT_EQ(TMMLongTimer::UserCount(), 2);
    }
    EXPECT_FALSE(TMMLongTimer::SharedRecordExists());
    EXPECT_FALSE(ManualTicks::tick) << "the last instance stops the tick";
}

TEST_F(LongTimerTest, DueInstancesFireInRegistrationOrderAndQueuedTicksAllRun)
{
    std::string order;
    TMMLongTimer first, second;
    first.SetInterval(3);
    second.SetInterval(3);
    second.SetOnTimer([&](QObject*) { order += "second;"; });
    first.SetOnTimer([&](QObject*) { order += "first;"; });
    Tick(3);
    EXPECT_EQ(order, "first;second;");

    // A busy GUI thread: three ticks before any message is handled give
    // three calls of an interval-1 timer.
    Fired fired;
    TMMLongTimer fast;
    fast.SetOnTimer(fired.handler());
    for (int i = 0; i < 3; ++i)
        ManualTicks::tick();
    EXPECT_EQ(fired.count, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(fired.count, 3);
}

TEST_F(LongTimerTest, TicksQueuedForAnInstanceThatWentAreDropped)
{
    Fired keeper;
    TMMLongTimer stays;
    stays.SetInterval(1000); // keeps the shared record alive
    stays.SetOnTimer(keeper.handler());
    int calls = 0;
    {
        auto* gone = new TMMLongTimer;
        gone->SetOnTimer([&](QObject*) { ++calls; });
        ManualTicks::tick(); // posted, not yet handled
        delete gone;
    }
    // A new instance, perhaps at the same address, is not the one the tick named.
    TMMLongTimer fresh;
    fresh.SetOnTimer([&](QObject*) { calls += 100; });
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls, 0);
}

TEST_F(LongTimerTest, AFreshRecordAfterTheLastInstanceIgnoresTheOldTimersTicks)
{
    int calls = 0;
    auto* old = new TMMLongTimer;
    old->SetOnTimer([&](QObject*) { ++calls; });
    ManualTicks::tick();
    const TargetHandle oldWindow = TMMLongTimer::SharedWindow();
    const uintptr_t oldId = TMMLongTimer::CurrentTimerId();
    delete old;
    TMMLongTimer fresh;
    fresh.SetOnTimer([&](QObject*) { calls += 100; });
    EXPECT_NE(TMMLongTimer::SharedWindow(), oldWindow);
    EXPECT_NE(TMMLongTimer::CurrentTimerId(), oldId);
    EXPECT_EQ(ManualTicks::starts, 2);
    // A tick of the old id posted to the new window falls through too.
    MessageTarget::post(TMMLongTimer::SharedWindow(), MM_LONGTIMER, oldId, static_cast<LPARAM>(fresh.Serial()));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls, 0);
}

TEST_F(LongTimerTest, AThrowingHandlerIsReportedAndCountingGoesOn)
{
    std::vector<std::string> reported;
    Application::instance().setExceptionHandler([&](const std::string& m) { reported.push_back(m); });
    int calls = 0;
    TMMLongTimer t;
    t.SetInterval(2);
    t.SetOnTimer([&](QObject*) {
        ++calls;
        throw std::runtime_error("handler failed");
    });
    Tick(4);
    Application::instance().setExceptionHandler(nullptr);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(reported, (std::vector<std::string>{"handler failed", "handler failed"}));
}

TEST_F(LongTimerTest, ATickThatCannotStartRaisesAndTheNextRegistrationTriesAgain)
{
    ManualTicks::refuse = true;
    try {
        TMMLongTimer t;
        FAIL() << "the constructor did not raise";
    } catch (const EOutOfResources& e) {
        EXPECT_STREQ(e.what(), "Not enough timers available");
    }
    EXPECT_EQ(TMMLongTimer::UserCount(), 0);

    ManualTicks::refuse = false;
    Fired fired;
    TMMLongTimer later;
    later.SetOnTimer(fired.handler());
    EXPECT_EQ(ManualTicks::starts, 2);
    Tick(1);
    EXPECT_EQ(fired.count, 1) << "an instance made after a failed start still fires";
}

TEST_F(LongTimerTest, DesignModeRegistersOnlyWhenLeft)
{
    TMMNonVisualComponent owner;
    owner.SetDesigning(true);
    auto* t = new TMMLongTimer(&owner);
    EXPECT_TRUE(t->Designing());
    EXPECT_EQ(TMMLongTimer::UserCount(), 0);
    t->SetDesigning(false);
    EXPECT_EQ(TMMLongTimer::UserCount(), 1);
    delete t;
    EXPECT_FALSE(TMMLongTimer::SharedRecordExists());
}

// The real tick: a fresh shared timer counts whole seconds from the first
// registration, so the n-th firing of an interval of one second is never
// earlier than n seconds after it (a busy machine can only make it later).
TEST(LongTimerRealClock, AnIntervalOfOneSecondFiresOncePerSecondNeverEarly)
{
    using Clock = std::chrono::steady_clock;
    ASSERT_FALSE(TMMLongTimer::SharedRecordExists()) << "the tick would keep an older phase";
    std::vector<Clock::time_point> fired;
    const Clock::time_point registered = Clock::now();
    TMMLongTimer t;
    t.SetOnTimer([&](QObject*) { fired.push_back(Clock::now()); });
    EXPECT_TRUE(orvtest::waitUntil([&] { return fired.size() >= 3; }, 10000));
    for (size_t n = 1; n <= fired.size(); ++n)
        EXPECT_GE(fired[n - 1] - registered, std::chrono::seconds(n)) << "firing " << n;
}
