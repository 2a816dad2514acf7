// The blocking command of an owner: one command per port, messages pumped
// while it waits, every wait bounded.
#include "fakes/fake_camera_host.h"
#include "net/tcp_port.h"
#include "platform/application.h"
#include "platform/ttimer.h"
#include "remote/protocol/command_port.h"
#include "remote/protocol/remote_helper.h"
#include "remote/protocol/request_codes.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

// Faults are written with designated initializers; the fields left out keep
// their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace orv;
using orvfake::Fault;
using orvfake::FaultAction;

namespace {

// The fake host must be listening before the helper is pointed at its port. The optionals let the
// helper and command port be built in SetUp, after the host has started.
class Wait : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.start();
        helper.emplace("127.0.0.1", host.port(), "admin", "secret", "");
        commands.emplace(*helper);
    }
    void TearDown() override
    {
        // The command port is dropped before the helper it was made from, the reverse of the order
        // they were built in.
        commands.reset();
        helper.reset();
        // Clears the terminated state left by the termination test, so a terminate() in one test
        // does not carry into the next.
        Application::instance().resetTerminated();
    }

    orvfake::FakeCameraHost host;
    std::optional<tremoteorvhelper> helper;
    std::optional<CommandPort> commands;
};

} // namespace

TEST_F(Wait, ReturnsTheReplyAndKeepsItsPayload)
{
    // The payload the port keeps here is the fake host's camera list, 2 × 19736 bytes. A wait
    // depth of 0 shows the wait has fully unwound after the return.
    ReplyHeader reply = commands->SendRequestAndWait(RequestCameraList, {});
    EXPECT_EQ(reply.Status(), StatusSuccess);
    EXPECT_EQ(commands->LastReply().bytes(), reply.bytes());
    EXPECT_EQ(commands->ReplyData().size(), 2u * 19736);
    EXPECT_FALSE(commands->Busy());
    EXPECT_EQ(Application::instance().waitDepth(), 0);

    // a failed reply replaces the payload too
    host.setCredentials("admin", "other");
    reply = commands->SendRequestAndWait(RequestCameraList, {});
    EXPECT_EQ(reply.Status(), 802);
    EXPECT_TRUE(commands->ReplyData().empty());
}

TEST_F(Wait, OtherEventsRunInsideTheWaitAndASecondCommandIsIgnored)
{
    // Holding the reply to code 710 for 300 ms keeps the wait open long enough for the 20 ms timer
    // to fire several times inside it.
    host.addFault(Fault{.code = 710, .delayMs = 300});
    int ticks = 0;
    int depthSeen = 0;
    int32_t nestedStatus = 0;
    TTimer timer;
    timer.SetInterval(20);
    timer.SetOnTimer([&] {
        ++ticks;
        // Depth 1 inside the callback shows the timer runs within the one outer wait.
        depthSeen = Application::instance().waitDepth();
        if (ticks == 2) {
            RequestArguments args;
            args.camera = 1;
            // The nested command on the busy port comes back at once with StatusInProgress. The
            // host gets no request with code 707.
            nestedStatus = commands->SendRequestAndWait(RequestMonitorMode255, args).Status();
        }
    });
    timer.SetEnabled(true);
    RequestArguments args;
    args.camera = 1;
    ReplyHeader reply = commands->SendRequestAndWait(RequestStopCamera, args);
    timer.SetEnabled(false);
    EXPECT_EQ(reply.Status(), StatusSuccess);
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(depthSeen, 1);
    EXPECT_EQ(nestedStatus, StatusInProgress);
    EXPECT_EQ(host.countOf(707), 0);
    EXPECT_EQ(host.countOf(710), 1);
}

TEST_F(Wait, TerminatingTheApplicationEndsAWait)
{
    // The host keeps the connection open but never answers the login. The wait can only end
    // through terminate(), and the 10 s bound and the empty pending list check that it does.
    host.addFault(Fault{.code = 731, .action = FaultAction::NoReplyKeepOpen});
    QTimer::singleShot(100, [] { Application::instance().terminate(); });
    QElapsedTimer t;
    t.start();
    ReplyHeader reply = commands->SendRequestAndWait(RequestLogin, {});
    EXPECT_EQ(reply.Status(), StatusAborted);
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(helper->PendingCount(), 0u);
    EXPECT_FALSE(commands->Busy());
}

TEST_F(Wait, AbortEndsAWaitWithAborted)
{
    host.addFault(Fault{.code = 731, .action = FaultAction::NoReplyKeepOpen});
    // The login after Abort succeeds, showing the port is free again once an aborted wait returns.
    QTimer::singleShot(100, [&] { commands->Abort(); });
    EXPECT_EQ(commands->SendRequestAndWait(RequestLogin, {}).Status(), StatusAborted);
    EXPECT_EQ(commands->SendRequestAndWait(RequestLogin, {}).Status(), StatusSuccess);
}

TEST_F(Wait, ARequestThatCannotStartThrowsAndLeavesThePortFree)
{
    // No request can be started on port 0, so SendRequestAndWait throws. The port must not be left
    // busy, nothing may stay pending, and no wait level may be left open.
    tremoteorvhelper noPort("127.0.0.1", 0, "admin", "secret", "");
    CommandPort port(noPort);
    EXPECT_ANY_THROW(port.SendRequestAndWait(RequestLogin, {}));
    EXPECT_FALSE(port.Busy());
    EXPECT_EQ(noPort.PendingCount(), 0u);
    EXPECT_EQ(Application::instance().waitDepth(), 0);
}
