// Camera and host commands: what goes on the wire, what the camera keeps,
// and the rules for commands issued while another one waits.
#include "camera_test_fixture.h"

#include <QTimer>

using namespace orv;
using orvfake::Fault;
using orvfake::FaultAction;
using orvfake::NamedCamera;

namespace {

class Commands : public orvtest::CameraHostTest {
protected:
    // Requests of a code in the host's log, in order.
    std::vector<orvfake::HostRequest> Sent(int code) const
    {
        std::vector<orvfake::HostRequest> out;
        for (const auto& r : host.requests())
            if (r.complete && r.request.code == code)
                out.push_back(r.request);
        return out;
    }
};

} // namespace

TEST_F(Commands, MonitorModesStopAndPatrol)
{
    Connect();
    tremotewebcam* camera = manager->GetCamera(2);
    const std::vector<std::pair<int, int>> modes = {{255, 707}, {254, 708}, {0, 709}};
    for (auto [mode, code] : modes) {
        camera->SetMonitorMode(mode);
        ASSERT_EQ(Sent(code).size(), 1u) << mode;
        EXPECT_EQ(Sent(code)[0].camera, 2);
        EXPECT_EQ(camera->MonitorMode(), mode);
        EXPECT_EQ(camera->Running(), 1);
        EXPECT_EQ(camera->LastCommandReply().Status(), StatusSuccess);
    }
    EXPECT_EQ(host.camera(2).monitorMode, 0);

    camera->Stop();
    EXPECT_EQ(Sent(710).size(), 1u);
    EXPECT_EQ(camera->Running(), 0);
    EXPECT_FALSE(host.camera(2).running);

    // another value sends nothing and leaves the flags alone
    const size_t before = host.requests().size();
    camera->SetMonitorMode(100);
    EXPECT_EQ(host.requests().size(), before);
    EXPECT_EQ(camera->Running(), 0);

    // patrol: nothing when the last picture reply already says so
    camera->SetPatrol(false);
    EXPECT_EQ(host.requests().size(), before);
    camera->SetPatrol(true);
    EXPECT_EQ(Sent(717).size(), 1u);
    EXPECT_EQ(camera->Patrol(), 0); // follows the next picture reply
    camera->SetActive(true);
    ASSERT_TRUE(orvtest::waitUntil([&] { return ChangesOf(2) >= 1; }));
    camera->SetActive(false);
    EXPECT_EQ(camera->Patrol(), 1);
    camera->SetPatrol(true);
    EXPECT_EQ(Sent(717).size(), 1u);
    camera->SetPatrol(false);
    EXPECT_EQ(Sent(718).size(), 1u);
}

TEST_F(Commands, PanTiltZoomPresetsAndExtraFunctions)
{
    Connect();
    tremotewebcam* camera = manager->GetCamera(1);
    for (int code : {718, 719, 723, 728, 729, 0, 731})
        camera->SendPtzCommand(code);
    std::vector<int> ptz;
    for (const auto& r : host.requests())
        ptz.push_back(r.request.code);
    EXPECT_EQ(ptz.size(), 2u + 3u); // 731 and 705 of the connect, then 719, 723, 728
    EXPECT_EQ(std::vector<int>(ptz.begin() + 2, ptz.end()), (std::vector<int>{719, 723, 728}));

    camera->GotoPreset(7);
    ASSERT_EQ(Sent(729).size(), 1u);
    EXPECT_EQ(Sent(729)[0].e, 7);

    camera->RunExtraFunction(0);
    camera->RunExtraFunction(17);
    EXPECT_TRUE(Sent(743).empty());
    camera->RunExtraFunction(1);
    camera->RunExtraFunction(16);
    ASSERT_EQ(Sent(743).size(), 2u);
    EXPECT_EQ(Sent(743)[0].e, 1);
    EXPECT_EQ(Sent(743)[1].e, 16);

    // a host that does not support the command: not reported, nothing breaks
    host.updateCamera(1, [](orvfake::FakeCamera& c) { c.ptz = false; });
    camera->SendPtzCommand(720);
    EXPECT_EQ(camera->LastCommandReply().Status(), 810);
}

TEST_F(Commands, FileListArrivesAsLines)
{
    Connect();
    host.addGeneratedRecording(1, "2005062014.MJPG", 2);
    host.addGeneratedRecording(1, "2005062015.MJPG", 2);
    std::vector<std::string> lines = {"stale"};
    manager->GetCamera(1)->FetchFileList(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"2005062014.MJPG", "2005062015.MJPG"}));
    manager->GetCamera(2)->FetchFileList(lines);
    EXPECT_TRUE(lines.empty());
}

TEST_F(Commands, HostWideCommands)
{
    Connect();
    manager->StopAll();
    EXPECT_EQ(Sent(703).size(), 1u);
    EXPECT_FALSE(host.camera(1).running);
    EXPECT_EQ(manager->GetRunningCount(), 0);
    manager->StartAll();
    EXPECT_EQ(Sent(702).size(), 1u);
    EXPECT_TRUE(host.camera(2).running);
    manager->SetAlarms(true);
    EXPECT_TRUE(host.alarmsOn());
    manager->SetAlarms(false);
    EXPECT_FALSE(host.alarmsOn());
    manager->SetTimer(true);
    EXPECT_TRUE(host.scheduleTimerOn());
    manager->SetTimer(false);
    EXPECT_FALSE(host.scheduleTimerOn());
    for (int code : {702, 703, 713, 714, 715, 716})
        for (const auto& r : Sent(code))
            EXPECT_EQ(r.camera, 0);

    manager->ActivateAll();
    ASSERT_TRUE(orvtest::waitUntil([&] { return manager->GetRunningCount() == 2; }));
    // stopping clears every running flag at once
    host.addFault(Fault{.code = 703, .delayMs = 200});
    manager->DeactivateAll();
    bool clearedDuringWait = false;
    QTimer::singleShot(50, [&] { clearedDuringWait = manager->GetRunningCount() == 0; });
    manager->StopAll();
    EXPECT_TRUE(clearedDuringWait);
}

TEST_F(Commands, PollsGoOnWhileACommandWaits)
{
    host.setCameras({NamedCamera("A"), NamedCamera("B")});
    Connect();
    // The host holds the reply; the wait ends once camera 2 has polled
    // three times meanwhile, however slowly the machine runs (or at the
    // request's own time limit, which fails the test).
    host.addFault(Fault{.code = 710, .camera = 1, .action = FaultAction::NoReplyKeepOpen});
    manager->ActivateAll();
    const int before = ChangesOf(2);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (ChangesOf(2) - before >= 3)
            manager->GetCamera(1)->AbortCommand();
    });
    watch.start(10);
    manager->GetCamera(1)->Stop();
    watch.stop();
    EXPECT_GE(ChangesOf(2) - before, 3); // camera 2 kept polling at 50 ms
    manager->DeactivateAll();
}

TEST_F(Commands, ASecondCommandOnTheSameCameraWhileOneWaitsIsIgnored)
{
    Connect();
    tremotewebcam* camera = manager->GetCamera(1);
    // The host holds each first reply until the nested calls are done, so
    // they run inside the wait however slowly the machine runs.
    host.addFault(Fault{.code = 710, .action = FaultAction::NoReplyKeepOpen});
    QTimer::singleShot(100, [&] {
        camera->SetMonitorMode(254);   // ignored: the camera's command port is busy
        camera->SendPtzCommand(719);   // ignored
        manager->GetCamera(2)->SendPtzCommand(720); // another camera: runs
        manager->SetAlarms(true);      // the manager's own port: runs
        camera->AbortCommand();
    });
    camera->Stop();
    EXPECT_EQ(camera->Running(), 0);
    EXPECT_EQ(camera->MonitorMode(), 0);
    EXPECT_TRUE(Sent(708).empty());
    EXPECT_TRUE(Sent(719).empty());
    EXPECT_EQ(Sent(720).size(), 1u);
    EXPECT_EQ(Sent(713).size(), 1u);

    // the manager's commands follow the same rule
    host.addFault(Fault{.code = 714, .action = FaultAction::NoReplyKeepOpen});
    int32_t nested = 0;
    QTimer::singleShot(100, [&] {
        nested = manager->Login();
        manager->AbortCommands();
    });
    manager->SetAlarms(false);
    EXPECT_EQ(nested, StatusInProgress);
    EXPECT_EQ(host.countOf(731), 1);
}

TEST_F(Commands, FreeingTheManagerDuringAWaitIsDeferred)
{
    Connect();
    manager->ActivateAll();
    ASSERT_TRUE(orvtest::waitUntil([&] { return changes.size() >= 2; }));
    std::weak_ptr<int> watch = managerAlive;
    host.addFault(Fault{.code = 710, .action = FaultAction::NoReplyKeepOpen});
    tremotewebcam* camera = manager->GetCamera(1);
    bool freedInsideWait = true;
    QTimer::singleShot(100, [&] {
        manager.reset(); // the main window lets go of it while the camera waits
        freedInsideWait = watch.expired();
    });
    camera->Stop(); // returns: the wait was aborted, the camera is still there
    EXPECT_FALSE(freedInsideWait);
    EXPECT_EQ(manager, nullptr);
    EXPECT_EQ(camera->LastCommandReply().Status(), StatusAborted);
    EXPECT_FALSE(camera->Active());
    EXPECT_TRUE(orvtest::waitUntil([&] { return watch.expired(); }));
    EXPECT_TRUE(orvtest::waitUntil([&] { return host.openConnections() == 0; }));
}

TEST_F(Commands, FreeingTheManagerFromItsChangeCallbackIsDeferred)
{
    Connect();
    std::weak_ptr<int> watch = managerAlive;
    bool aliveAfterReset = false;
    onChange = [&](const ReplyHeader&) {
        if (manager) {
            manager.reset();
            aliveAfterReset = !watch.expired();
        }
    };
    manager->ActivateAll();
    ASSERT_TRUE(orvtest::waitUntil([&] { return watch.expired(); }));
    EXPECT_TRUE(aliveAfterReset);
}

TEST_F(Commands, FreeingTheManagerWithPollsOutClosesEverything)
{
    host.setCameras({NamedCamera("A"), NamedCamera("B"), NamedCamera("C")});
    Connect();
    ASSERT_TRUE(orvtest::waitUntil([&] { return host.openConnections() == 0; })); // the host's side closed too
    const int descriptors = orvtest::openDescriptorCount();
    host.addFault(Fault{.code = 700, .times = orvfake::kAlways, .delayMs = 300});
    manager->ActivateAll();
    ASSERT_TRUE(orvtest::waitUntil([&] { return host.countOf(700) == 3; }));
    manager.reset();
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(orvtest::waitUntil([&] { return host.openConnections() == 0; }));
    EXPECT_LE(orvtest::openDescriptorCount(), descriptors);
}
