// Picture polling: each active camera asks again one refresh interval after
// its reply, one request at a time; pictures are decoded and kept; bad
// replies change nothing and polling goes on.
#include "camera_test_fixture.h"

#include "fakes/fake_pictures.h"

#include "platform/sockets/winsock.h"

#include <QElapsedTimer>
#include <atomic>

using namespace orv;
using orvfake::Fault;
using orvfake::FaultAction;
using orvfake::NamedCamera;

namespace {

class Polling : public orvtest::CameraHostTest {};

} // namespace

TEST_F(Polling, EveryCameraPollsOneRequestAtATimeAndEchoesItsLastReply)
{
    host.setCameras({NamedCamera("A"), NamedCamera("B"), NamedCamera("C"), NamedCamera("D")});
    config.SetRefreshInterval(100);
    Connect();
    // each change: the thumbnail then holds the frame the header names
    int wrongPictures = 0;
    onChange = [&](const ReplyHeader& h) {
        const QImage picture = manager->GetThumbnail(h.CameraNumber());
        if (h.NoNewPicture() == 0
            && (picture.isNull() || !Near(picture.pixel(16, 12), orvfake::SolidColourFor(h.CameraNumber(), h.Echo1()))))
            ++wrongPictures;
    };
    QElapsedTimer clock;
    clock.start();
    manager->ActivateAll();
    ASSERT_TRUE(orvtest::waitUntil([&] {
        for (int n = 1; n <= 4; ++n)
            if (ChangesOf(n) < 5)
                return false;
        return true;
    }, 20000));
    manager->DeactivateAll();
    const qint64 elapsed = clock.elapsed();
    ASSERT_TRUE(orvtest::waitUntil([&] {
        for (int n = 1; n <= 4; ++n)
            if (manager->GetCamera(n)->PollInFlight())
                return false;
        return true;
    }));
    EXPECT_EQ(wrongPictures, 0);

    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const auto polls = PollsOf(n);
        ASSERT_GE(polls.size(), 5u);
        // Request k carries the echo values of reply k-1. Two requests in
        // flight at once would carry the same values.
        for (size_t k = 0; k < polls.size(); ++k) {
            EXPECT_EQ(polls[k].a, int32_t(k));
            EXPECT_EQ(polls[k].b, k == 0 ? 0 : host.sessionValue());
        }
        // one refresh interval between a reply and the next request: never
        // more polls than the elapsed time allows
        EXPECT_LE(qint64(polls.size()), elapsed / 100 + 2);
        tremotewebcam* camera = manager->GetCamera(n);
        EXPECT_TRUE(camera->NewPicture());
        EXPECT_EQ(camera->Running(), 1);
        EXPECT_EQ(camera->MonitorMode(), 255);
        EXPECT_EQ(camera->Control(), 1);
        EXPECT_EQ(camera->Echo2(), host.sessionValue());
        std::vector<uint8_t> jpeg;
        EXPECT_TRUE(camera->LoadPicture(jpeg));
        EXPECT_FALSE(jpeg.empty());
        EXPECT_EQ(jpeg, camera->Picture());
    }
    // every change came with its picture as the payload
    EXPECT_EQ(changes.back().PayloadLength(), int32_t(lastPayload.size()));
}

TEST_F(Polling, NoNewPictureKeepsThePictureButStillReports)
{
    host.setFrameAdvance(orvfake::FrameAdvance::Manual);
    Connect();
    manager->ActivateAll();
    ASSERT_TRUE(orvtest::waitUntil([&] { return ChangesOf(1) >= 4; }));
    tremotewebcam* camera = manager->GetCamera(1);
    const std::vector<uint8_t> first = camera->Picture();
    const QImage firstPicture = manager->GetThumbnail(1);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(changes[0].NoNewPicture(), 0);
    int offline = 0;
    for (const auto& h : changes)
        if (h.CameraNumber() == 1 && h.NoNewPicture())
            ++offline;
    EXPECT_GE(offline, 3);
    EXPECT_TRUE(camera->NewPicture());
    EXPECT_EQ(camera->NoNewPicture(), 1);
    EXPECT_EQ(camera->Picture(), first);
    EXPECT_EQ(manager->GetThumbnail(1), firstPicture);

    // the next frame arrives as a new picture
    host.advanceFrame(1);
    const size_t seen = changes.size();
    ASSERT_TRUE(orvtest::waitUntil([&] {
        for (size_t i = seen; i < changes.size(); ++i)
            if (changes[i].CameraNumber() == 1 && changes[i].NoNewPicture() == 0)
                return true;
        return false;
    }));
    EXPECT_NE(camera->Picture(), first);
    EXPECT_TRUE(Near(manager->GetThumbnail(1).pixel(5, 5), orvfake::SolidColourFor(1, 2)));
    manager->DeactivateAll();
}

TEST_F(Polling, DeactivatingWhileAPollIsOutDropsItsReplyAndStopsPolling)
{
    Connect();
    host.addFault(Fault{.code = 700, .camera = 1, .delayMs = 300});
    manager->GetCamera(1)->SetActive(true);
    ASSERT_TRUE(orvtest::waitUntil([&] { return host.countOf(700) == 1; }));
    manager->GetCamera(1)->SetActive(false);
    ASSERT_TRUE(orvtest::waitUntil([&] { return !manager->GetCamera(1)->PollInFlight(); }));
    orvtest::pumpFor(300);
    EXPECT_EQ(host.countOf(700), 1);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(manager->GetCamera(1)->NewPicture());
    EXPECT_TRUE(manager->GetThumbnail(1).isNull());
}

TEST_F(Polling, SwitchingOffAndOnWhileAPollIsOutKeepsOneRequest)
{
    Connect();
    host.addFault(Fault{.code = 700, .camera = 1, .delayMs = 300});
    tremotewebcam* camera = manager->GetCamera(1);
    camera->SetActive(true);
    ASSERT_TRUE(orvtest::waitUntil([&] { return host.countOf(700) == 1; }));
    camera->SetActive(false);
    camera->SetActive(true); // the reply still out re-arms the timer
    EXPECT_EQ(host.countOf(700), 1);
    ASSERT_TRUE(orvtest::waitUntil([&] { return ChangesOf(1) >= 3; }));
    const auto polls = PollsOf(1);
    for (size_t k = 0; k < polls.size(); ++k)
        EXPECT_EQ(polls[k].a, int32_t(k));
    camera->SetActive(false);
}

TEST_F(Polling, BadRepliesChangeNothingAndPollingGoesOn)
{
    struct Case {
        const char* what;
        Fault fault;
        bool reported; // the change callback still runs
    };
    const std::vector<Case> cases = {
        {"camera number outside the list", Fault{.code = 700, .cameraField = 99}, false},
        {"camera number one past the list", Fault{.code = 700, .cameraField = 2}, false},
        {"camera number 0", Fault{.code = 700, .cameraField = 0}, false},
        {"garbage JPEG", Fault{.code = 700, .action = FaultAction::CorruptJpeg}, true},
        {"truncated JPEG", Fault{.code = 700, .action = FaultAction::TruncatedJpeg}, true},
        {"host status 818", Fault{.code = 700, .status = 818}, false},
        {"accepts and closes", Fault{.code = 700, .action = FaultAction::CloseWithoutReply}, false},
        {"closes mid-payload", Fault{.code = 700, .action = FaultAction::CloseDuringPayload}, false},
        {"huge length", Fault{.code = 700, .announcedLength = 0x7FFFFFF0}, false},
        {"negative length", Fault{.code = 700, .announcedLength = -5}, false},
    };
    host.setCameras({NamedCamera("A")});
    host.setFrameAdvance(orvfake::FrameAdvance::Manual);
    Connect();
    tremotewebcam* camera = manager->GetCamera(1);
    camera->SetActive(true);
    ASSERT_TRUE(orvtest::waitUntil([&] { return ChangesOf(1) >= 1; }));
    const QImage good = manager->GetThumbnail(1);
    ASSERT_FALSE(good.isNull());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // the next poll gets a new frame, spoilt by the fault
        camera->SetActive(false);
        ASSERT_TRUE(orvtest::waitUntil([&] { return !camera->PollInFlight(); }));
        host.advanceFrame(1);
        Fault always = c.fault;
        always.times = orvfake::kAlways;
        host.addFault(always);
        const size_t changesBefore = changes.size();
        const size_t pollsBefore = PollsOf(1).size();
        camera->SetActive(true);
        ASSERT_TRUE(orvtest::waitUntil([&] { return PollsOf(1).size() >= pollsBefore + 2; }, 10000));
        EXPECT_EQ(manager->GetThumbnail(1), good);
        if (c.reported) {
            ASSERT_GT(changes.size(), changesBefore);
            EXPECT_EQ(changes[changesBefore].NoNewPicture(), 0);
        } else {
            EXPECT_EQ(changes.size(), changesBefore);
        }
        host.clearFaults();
        EXPECT_EQ(changes.size(), size_t(std::count_if(changes.begin(), changes.end(), [](const ReplyHeader& h) {
                                      return h.CameraNumber() == 1;
                                  })));
    }
    camera->SetActive(false);
}

TEST_F(Polling, AHostThatStopsAnsweringDoesNotStopPolling)
{
    host.setCameras({NamedCamera("A")});
    Connect();
    manager->Helper().SetInactivityLimit(300);
    host.addFault(Fault{.code = 700, .times = 2, .action = FaultAction::NoReplyKeepOpen});
    manager->ActivateAll();
    ASSERT_TRUE(orvtest::waitUntil([&] { return ChangesOf(1) >= 2; }, 10000));
    EXPECT_GE(PollsOf(1).size(), 4u);

    // refused connections: silent, and polling resumes when the host is back
    host.setListening(false);
    const size_t seen = changes.size();
    orvtest::pumpFor(300);
    host.setListening(true);
    ASSERT_TRUE(orvtest::waitUntil([&] { return changes.size() >= seen + 2; }, 10000));
    manager->DeactivateAll();
}

TEST_F(Polling, DeactivatingFromTheChangeCallbackStopsPolling)
{
    host.setCameras({NamedCamera("A")});
    Connect();
    onChange = [&](const ReplyHeader&) { manager->DeactivateAll(); };
    manager->ActivateAll();
    ASSERT_TRUE(orvtest::waitUntil([&] { return ChangesOf(1) == 1; }));
    orvtest::pumpFor(300);
    EXPECT_EQ(ChangesOf(1), 1);
    EXPECT_EQ(PollsOf(1).size(), 1u);
}

// The host's name is looked up once for the connection (at login) and its
// address serves every picture; only a request that fails to connect makes
// the next one look the name up again.
TEST_F(Polling, TheHostNameIsLookedUpOnceForManyPictures)
{
    std::atomic<int> lookups{0};
    const ws::HostResolver previous = ws::SetHostResolver([&lookups](const char* name, uint32_t* addr) {
        if (std::string(name) != "cameras.orvalen.test")
            return int(ws::WSAHOST_NOT_FOUND);
        ++lookups;
        *addr = ws::inet_addr("127.0.0.1");
        return 0;
    });
    struct Restore {
        ws::HostResolver previous;
        ~Restore() { ws::SetHostResolver(previous); }
    } restore{previous};

    host.setCameras({NamedCamera("A"), NamedCamera("B")});
    config.SetHostAddress("cameras.orvalen.test");
    Connect();
    manager->ActivateAll();
    ASSERT_TRUE(orvtest::waitUntil([&] { return ChangesOf(1) >= 5 && ChangesOf(2) >= 5; }, 20000));
    EXPECT_EQ(lookups.load(), 1) << "for " << host.countOf(700) + 2 << " requests";

    // Refused connections: each failed connect lets the next request look
    // the name up again; once the host answers, the address is kept again.
    host.setListening(false);
    ASSERT_TRUE(orvtest::waitUntil([&] { return lookups.load() >= 3; }, 10000));
    host.setListening(true);
    const size_t seen = changes.size();
    ASSERT_TRUE(orvtest::waitUntil([&] { return changes.size() >= seen + 2; }, 10000));
    const int afterRecovery = lookups.load();
    ASSERT_TRUE(orvtest::waitUntil([&] { return changes.size() >= seen + 8; }, 10000));
    manager->DeactivateAll();
    EXPECT_LE(lookups.load(), afterRecovery + 2); // at most one for a request of each camera then in flight
}

// Each camera polls at the refresh interval stored in the settings (its
// timer's interval); a stored 0 or less polls once a second.
TEST_F(Polling, CamerasPollAtTheStoredRefreshInterval)
{
    host.setCameras({NamedCamera("A"), NamedCamera("B")});
    const std::pair<int32_t, uint32_t> cases[] = {{250, 250}, {1, 1}, {60000, 60000}, {0, 1000}, {-5, 1000}};
    for (auto [stored, interval] : cases) {
        config.SetRefreshInterval(stored);
        Connect();
        for (int n = 1; n <= 2; ++n)
            EXPECT_EQ(manager->GetCamera(n)->PollInterval(), interval) << "stored " << stored;
    }
}

// Every picture request is a connection: only a few dozen are out at once,
// and cameras whose time comes meanwhile wait their turn in the order they
// asked; a camera switched off while it waits is not polled.
TEST_F(Polling, AtMostTheBoundOfPollsIsOutAndTheOthersWaitTheirTurnInOrder)
{
    const int bound = int(PollTurns::kMostInFlight);
    const int count = bound + 4;
    std::vector<orvfake::FakeCamera> cameras;
    for (int n = 1; n <= count; ++n)
        cameras.push_back(NamedCamera("Camera " + std::to_string(n)));
    host.setCameras(cameras);
    config.SetRefreshInterval(60000); // one poll each
    // The first replies wait, so that the last four cameras wait too.
    host.addFault(Fault{.code = 700, .times = bound, .delayMs = 300});
    Connect();
    ASSERT_EQ(manager->Polls().Limit(), size_t(bound));
    auto inFlight = [&] {
        int n = 0;
        for (int c = 1; c <= count; ++c)
            n += manager->GetCamera(c)->PollInFlight() ? 1 : 0;
        return n;
    };
    manager->ActivateAll();
    EXPECT_EQ(inFlight(), bound);
    EXPECT_EQ(manager->Polls().Waiting(), 4u);
    manager->GetCamera(bound + 2)->SetActive(false);
    EXPECT_EQ(manager->Polls().Waiting(), 3u);
    int most = 0;
    ASSERT_TRUE(orvtest::waitUntil([&] {
        most = std::max(most, inFlight());
        for (int c = 1; c <= count; ++c)
            if (c != bound + 2 && ChangesOf(c) < 1)
                return false;
        return true;
    }, 20000));
    EXPECT_LE(most, bound);
    EXPECT_EQ(manager->Polls().InFlight(), 0u);
    EXPECT_TRUE(PollsOf(bound + 2).empty());
    // The waiting cameras connected in the order they asked (the host
    // numbers its connections as it accepts them).
    std::vector<std::pair<int, int>> accepted; // connection, camera
    for (const auto& r : host.requests())
        if (r.complete && r.request.code == 700 && r.request.camera > bound)
            accepted.emplace_back(r.connection, r.request.camera);
    std::sort(accepted.begin(), accepted.end());
    std::vector<int> order;
    for (const auto& [connection, camera] : accepted)
        order.push_back(camera);
    EXPECT_EQ(order, (std::vector<int>{bound + 1, bound + 3, bound + 4}));
    manager->DeactivateAll();
}

TEST(PollTurns, TheBoundIsAQuarterOfTheOpenFilesBetweenOneAndThirtyTwo)
{
    const std::pair<uint64_t, size_t> rows[] = {
        {0, 1}, {7, 1}, {8, 2}, {127, 31}, {128, 32}, {132, 32}, {1024, 32}, {UINT64_MAX, 32},
    };
    for (const auto& [files, bound] : rows)
        EXPECT_EQ(PollTurns::LimitFor(files), bound) << files;
}
