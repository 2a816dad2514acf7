// The overall frames-per-second figure: the number format, and the main
// window's timer over a clock of the test's own.
#include "app/frame_rate.h"
#include "main_window_fixture.h"
#include "remote/protocol/reply_header.h"

#include <stdexcept>

using namespace orv;
using orvtest::MainWindowTest;

TEST(FrameRateFormat, ThreeSignificantDigitsFixedOrWithAFourDigitExponent)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},           {10, "10"},          {1.0 / 3, "0.333"},        {2.5, "2.5"},
        {12.345, "12.3"},   {100, "100"},        {999.4, "999"},            {999.6, "1E+0003"},
        {1234, "1.23E+0003"}, {0.000123456, "0.000123"}, {0.000001, "1E-0006"}, {-12.3456, "-12.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGeneral3(c.value), c.text) << c.value;
}

namespace {
ReplyHeader NewPictureOf(int32_t camera)
{
    ReplyHeader h;
    ReplyLayout::Camera.write(h.bytes().data(), camera);
    ReplyLayout::Status.write(h.bytes().data(), 801);
    return h;
}
} // namespace

TEST_F(MainWindowTest, TheFrameRateCountsFramesBetweenSamplesOfAMonotonicClock)
{
    host.setCameras({orvfake::NamedCamera("Cam B")});
    useHost(false);
    editConfig([](ConfigRecord& c) { c.SetConnectWithMonitoringOff(true); });
    Torvmain& w = start();
    connect();
    ASSERT_EQ(w.Manager()->GetShownCount(), 1);
    double now = 100;
    bool failing = false;
    w.SetFrameRateClock([&] {
        if (failing)
            throw std::runtime_error("clock");
        return now;
    });
    w.autotunetimer.SetInterval(3600000); // ticks come from the test only
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            w.CameraPictureChanged(NewPictureOf(1));
    };
    w.OverallFramesPerSecOFPS1->Click();
    ASSERT_TRUE(w.OverallFramesPerSecOFPS1->Checked());

    // The first tick only takes the time.
    w.ResetFrameCounter();
    frames(4);
    w.autotunetimerTimer();
    EXPECT_EQ(w.OfpsLabel->Caption(), "");
    EXPECT_EQ(w.FrameCounter(), 4);
    EXPECT_TRUE(w.autotunetimer.Enabled());

    w.ResetFrameCounter();
    frames(30);
    now = 103;
    w.autotunetimerTimer();
    EXPECT_EQ(w.OfpsLabel->Caption(), "10 OFPS ");
    EXPECT_EQ(w.FrameCounter(), 0);

    // A clock that did not move on gives no rate: the label stays.
    frames(10);
    now = 90;
    w.autotunetimerTimer();
    EXPECT_EQ(w.OfpsLabel->Caption(), "10 OFPS ");
    EXPECT_TRUE(w.autotunetimer.Enabled());

    // Unchecked: the count still restarts, the label stays.
    w.OverallFramesPerSecOFPS1->Click();
    now = 105;
    w.autotunetimerTimer();
    EXPECT_EQ(w.FrameCounter(), 0);
    EXPECT_EQ(w.OfpsLabel->Caption(), "10 OFPS ");
    // Checked again: the rate of the last interval.
    w.OverallFramesPerSecOFPS1->Click();
    frames(2);
    now = 108;
    w.autotunetimerTimer();
    EXPECT_EQ(w.OfpsLabel->Caption(), "0.667 OFPS ");

    // A tick that fails leaves the timer on.
    failing = true;
    EXPECT_THROW(w.autotunetimerTimer(), std::runtime_error);
    EXPECT_TRUE(w.autotunetimer.Enabled());
}
