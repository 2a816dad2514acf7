// Connecting a camera manager: login, the camera list in remcams.def, the
// cameras built from it, ignore.cam, camera types and the offline banner.
#include "camera_test_fixture.h"

#include "fakes/fake_host_wire.h"
#include "net/enet_base.h"
#include "remote/protocol/remote_error_text.h"
#include "support/read_only_folder.h"
#include "support/test_files.h"

#include <QFile>

#include <fstream>
#include <iterator>

using namespace orv;
using orvfake::Fault;
using orvfake::FakeCamera;
using orvfake::NamedCamera;
using orvtest::readFile;

namespace {

// Adds nothing to the fixture: each test uses its fake host, config, home folder, data folder and
// manager.
class Connecting : public orvtest::CameraHostTest {};

} // namespace

TEST_F(Connecting, TheCameraListIsStoredAsSentAndEmptyRecordsGetNoCamera)
{
    // Six records, three of them empty FakeCamera{} slots, so only Gate, Yard and Hall become
    // cameras, numbered 1 to 3 in list order.
    std::vector<FakeCamera> cameraSlots = {NamedCamera("Gate"), FakeCamera{}, NamedCamera("Yard"), FakeCamera{},
                                     FakeCamera{}, NamedCamera("Hall")};
    // Slot 2 is Yard, which becomes camera 2 because the empty slot before it gets no camera; its
    // address feeds the URLs checked below.
    cameraSlots[2].address = "10.1.2.3:81";
    cameraSlots[2].typeName = "PanCam";
    host.setCameras(cameraSlots);
    Connect();

    // The expected file joins every record the host sent, empty ones included, so remcams.def must
    // hold the list byte for byte as received.
    std::string expected;
    for (const FakeCamera& c : cameraSlots)
        expected += orvfake::BuildCameraRecord(c);
    EXPECT_EQ(readFile(DataFolder() + "/remcams.def"), expected);

    // Only named records are counted; camera numbers start at 1 while shown indexes start at 0.
    ASSERT_EQ(manager->GetCount(), 3);
    EXPECT_EQ(manager->GetShownCount(), 3);
    const char* names[] = {"Gate", "Yard", "Hall"};
    for (int n = 1; n <= 3; ++n) {
        tremotewebcam* camera = manager->GetCamera(n);
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->CameraNumber(), n);
        EXPECT_EQ(camera->Record().Name(), names[n - 1]);
        EXPECT_EQ(camera->ShownIndex(), n - 1);
        // A freshly built camera is inactive and holds echo 0 until a reply arrives.
        EXPECT_FALSE(camera->Active());
        EXPECT_EQ(camera->Echo1(), 0);
    }
    // Numbers outside 1..GetCount() give nullptr rather than throwing.
    EXPECT_EQ(manager->GetCamera(0), nullptr);
    EXPECT_EQ(manager->GetCamera(4), nullptr);
    EXPECT_EQ(manager->GetCamera(2)->Record().TypeName(), "PanCam");
    EXPECT_EQ(manager->GetCamera(2)->GetPictureUrl(), "http://10.1.2.3:81/image.jpg");
    EXPECT_EQ(manager->GetCamera(2)->GetHomepageUrl(), "http://10.1.2.3:81/index.html");
    EXPECT_EQ(manager->GetCamera(2)->GetConfigPageUrl(), "http://10.1.2.3:81/config.html");
    // nothing polls before activation
    EXPECT_EQ(host.countOf(700), 0);
}

TEST_F(Connecting, IgnoredCamerasAreCreatedButNotShownOrPolled)
{
    host.setCameras({NamedCamera("Gate"), NamedCamera("Back Door"), NamedCamera("Yard"), NamedCamera("Garage")});
    // ignore.cam lists names one per CRLF line in another case: "back door" hides "Back Door" and
    // "GARAGE" hides "Garage", so matching ignores case.
    std::ofstream(home.file("ignore.cam"), std::ios::binary) << "back door\r\nGARAGE\r\n";
    Connect();
    // Ignored cameras are still built and counted, but take ShownIndex -1 and no shown position.
    ASSERT_EQ(manager->GetCount(), 4);
    EXPECT_EQ(manager->GetShownCount(), 2);
    EXPECT_EQ(manager->GetCamera(1)->ShownIndex(), 0);
    EXPECT_EQ(manager->GetCamera(2)->ShownIndex(), -1);
    EXPECT_EQ(manager->GetCamera(3)->ShownIndex(), 1);
    EXPECT_EQ(manager->GetCamera(4)->ShownIndex(), -1);

    // shown position -> camera number; -1 past the shown cameras
    const std::vector<std::pair<int, int>> table = {{0, 1}, {1, 3}, {2, -1}, {3, -1}, {4, -1}, {-1, -1}};
    // Position 0 maps to camera 1 and position 1 to camera 3, skipping ignored camera 2; negative
    // positions and positions at or past the shown count give -1.
    for (auto [shown, number] : table)
        EXPECT_EQ(manager->GetCameraNumber(shown), number) << shown;

    // ActivateAll leaves the ignored cameras inactive.
    manager->ActivateAll();
    EXPECT_TRUE(manager->GetCamera(1)->Active());
    EXPECT_FALSE(manager->GetCamera(2)->Active());
    // Waiting for three polls of each shown camera gives the ignored ones time in which a poll
    // would have shown up.
    ASSERT_TRUE(orvtest::waitUntil([&] { return PollsOf(1).size() >= 3 && PollsOf(3).size() >= 3; }));
    EXPECT_TRUE(PollsOf(2).empty());
    EXPECT_TRUE(PollsOf(4).empty());
    manager->DeactivateAll();
}

TEST_F(Connecting, AFailedLoginIsReturnedAndAWholeListReplacesTheFileWhateverItsStatus)
{
    // A wrong password makes Login return the host's refusal status 802, whose text is checked
    // next.
    host.setCredentials("admin", "other");
    manager = MakeManager();
    EXPECT_EQ(manager->Login(), 802);
    EXPECT_EQ(RemoteErrorText(802), "Authorization Failure - check username and/or password");

    // A file with other content, so that a replacement is visible.
    std::ofstream(DataFolder() + "/remcams.def", std::ios::binary) << "old list";
    host.setCredentials("admin", "secret");
    // The list fetch gets status 806 but the whole payload still comes: FetchCameraDefs returns
    // 806, and the file becomes two records of 19736 bytes each.
    host.addFault(Fault{.code = 705, .status = 806});
    EXPECT_EQ(manager->FetchCameraDefs(), 806);
    // the host still sent its whole list with the failure; it replaces the old file
    EXPECT_EQ(readFile(DataFolder() + "/remcams.def").size(), 2u * 19736);
    // An empty write error means the list was stored.
    EXPECT_EQ(manager->CameraListWriteError(), "");
}

// A list that does not come whole never touches the saved one: the file keeps
// its bytes and the cameras still come from it.
TEST_F(Connecting, AListThatDoesNotComeWholeLeavesTheSavedFileAsItWas)
{
    using orvfake::FaultAction;
    // Each case pairs a fault on the list fetch with the status FetchCameraDefs must return.
    struct Case {
        const char* what;
        Fault fault;
        int32_t status;
    };
    // Closing before or during the payload, silence, announcing three records while sending two,
    // and a negative length: none of them delivers a whole list.
    const Case cases[] = {
        {"closed at once", Fault{.code = 705, .action = FaultAction::CloseWithoutReply}, StatusNoReply},
        {"closed mid-list", Fault{.code = 705, .action = FaultAction::CloseDuringPayload}, StatusShortReply},
        {"silent host", Fault{.code = 705, .action = FaultAction::NoReplyKeepOpen}, StatusNoReply},
        {"fewer bytes than announced", Fault{.code = 705, .announcedLength = 3 * 19736}, StatusShortReply},
        {"impossible length", Fault{.code = 705, .announcedLength = -5}, StatusBadReply},
    };
    // A first connect stores a one-record list as the saved file each case compares against.
    host.setCameras({NamedCamera("Saved")});
    Connect();
    const std::string saved = readFile(DataFolder() + "/remcams.def");
    ASSERT_EQ(saved.size(), 19736u);
    // The host now offers two other cameras, so any write by a failing fetch would change the
    // file.
    host.setCameras({NamedCamera("New 1"), NamedCamera("New 2")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new manager.
        manager = MakeManager();
        // The silent case ends when this limit runs out and, like the case closed at once, returns
        // StatusNoReply.
        manager->Helper().SetInactivityLimit(300); // the silent host's end
        host.addFault(c.fault);
        EXPECT_EQ(manager->FetchCameraDefs(), c.status);
        EXPECT_EQ(readFile(DataFolder() + "/remcams.def"), saved);
        // LoadCameraList reads the saved file, so it still gives the single "Saved" camera.
        manager->LoadCameraList();
        ASSERT_EQ(manager->GetCount(), 1);
        EXPECT_EQ(manager->GetCamera(1)->Record().Name(), "Saved");
    }
}

// A data folder that cannot be written: the failure names the file and the
// reason, and the cameras come from the list just received.
TEST_F(Connecting, AListThatCannotBeStoredIsReportedAndStillGivesTheCameras)
{
    host.setCameras({NamedCamera("Gate"), NamedCamera("Yard")});
    manager = MakeManager();
    ASSERT_EQ(manager->Login(), StatusSuccess);
    {
        // The assertion stops the test wherever the folder could not be made read-only; the folder
        // gets its rights back when this scope ends.
        orvtest::ScopedReadOnlyFolder readOnly(DataFolder());
        ASSERT_TRUE(readOnly.active());
        // The fetch itself succeeds; the failure to store the list is reported only through
        // CameraListWriteError.
        EXPECT_EQ(manager->FetchCameraDefs(), StatusSuccess);
    }
    const std::string error = manager->CameraListWriteError();
    // The message must hold the full file path in double quotes and the system's reason text.
    const std::string quotedPath = '"' + DataFolder() + "/remcams.def\"";
    EXPECT_NE(error.find(quotedPath), std::string::npos) << error;
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(DataFolder() + "/remcams.def")));
    // No file was written, yet LoadCameraList gives both cameras just received.
    manager->LoadCameraList();
    ASSERT_EQ(manager->GetCount(), 2);
    EXPECT_EQ(manager->GetCamera(2)->Record().Name(), "Yard");
}

TEST_F(Connecting, NoListFileMeansNoCameras)
{
    // Nothing was fetched, so the data folder holds no remcams.def.
    manager = MakeManager();
    manager->LoadCameraList();
    EXPECT_EQ(manager->GetCount(), 0);
    EXPECT_EQ(manager->GetShownCount(), 0);
    // With no cameras every lookup gives -1 or a null image, and activating or deactivating all
    // does nothing.
    EXPECT_EQ(manager->GetCameraNumber(0), -1);
    EXPECT_TRUE(manager->GetThumbnail(1).isNull());
    manager->ActivateAll();
    manager->DeactivateAll();
}

TEST_F(Connecting, AnUnreachableHostGivesCommError1)
{
    // A host that accepts no connection makes Login return StatusNoReply rather than throw.
    host.setListening(false);
    manager = MakeManager();
    EXPECT_EQ(manager->Login(), StatusNoReply);
    EXPECT_EQ(RemoteErrorText(StatusNoReply), "Comm error #1 - failed to connect");
}

// What the window shows after "Connect Failure : code was ": the status and
// its text, or, for a request that cannot even start, the socket layer's
// code and text (its exception never reaches the caller).
TEST_F(Connecting, ACommandsOutcomeIsItsCodeAndItsText)
{
    manager = MakeManager();
    // TryLogin wraps Login as a code and a text; the text is empty on success.
    CommandOutcome ok = manager->TryLogin();
    EXPECT_TRUE(ok.Succeeded());
    EXPECT_EQ(ok.code, StatusSuccess);
    EXPECT_EQ(ok.text, "");

    host.setCredentials("admin", "other");
    const CommandOutcome refused = manager->TryLogin();
    EXPECT_FALSE(refused.Succeeded());
    EXPECT_EQ(refused.code, 802);
    EXPECT_EQ(refused.text, RemoteErrorText(802));

    // RunCommand catches an EnetBase thrown by the command and turns its Code and Text into the
    // outcome.
    const CommandOutcome thrown = RunCommand([]() -> int32_t { throw EnetBase(11001, "Host not found"); });
    EXPECT_EQ(thrown.code, 11001);
    EXPECT_EQ(thrown.text, "Host not found");

    // A name that cannot be resolved makes Login throw EnetBase before any request is sent; its
    // code and text are kept for comparison.
    config.SetHostAddress("no such host!");
    manager = MakeManager();
    int code = 0;
    std::string text;
    try {
        manager->Login();
    } catch (const EnetBase& e) {
        code = e.Code;
        text = e.Text;
    }
    // A zero code would mean Login threw nothing.
    ASSERT_NE(code, 0) << "the request started";
    // TryFetchCameraDefs returns that same code and text instead of letting the exception out.
    const CommandOutcome unstarted = manager->TryFetchCameraDefs();
    EXPECT_EQ(unstarted.code, code);
    EXPECT_EQ(unstarted.text, text);
}

TEST_F(Connecting, CameraTypesComeFromTheProgramFolder)
{
    // A type record named PanCam with 4 presets, written as its kSize raw bytes to PANCAM.CDF in
    // the program folder.
    CameraTypeRecord pan;
    pan.SetText(CameraTypeLayout::TypeName, "PanCam");
    pan.SetPresetCount(4);
    std::ofstream(home.file("PANCAM.CDF"), std::ios::binary)
        .write(reinterpret_cast<const char*>(pan.bytes().data()), CameraTypeRecord::kSize);
    // The manager reads the type files when it is made.
    manager = MakeManager();
    ASSERT_EQ(manager->CameraTypes().Count(), 1u);
    // FindCameraType matches the name regardless of case and returns its index, or -1 when no type
    // has that name.
    const int i = manager->FindCameraType("pancam");
    ASSERT_EQ(i, 0);
    EXPECT_EQ(manager->CameraTypes().At(0).PresetCount(), 4);
    EXPECT_EQ(manager->FindCameraType("other"), -1);
}

TEST_F(Connecting, TooManyCameraTypesFailTheManager)
{
    CameraTypeRecord t;
    // i runs from 0 to 600, so 601 files with a lower-case .cdf extension are written.
    for (int i = 0; i <= 600; ++i) {
        t.SetText(CameraTypeLayout::TypeName, std::string("type ").append(std::to_string(i)));
        std::ofstream(home.file('t' + std::to_string(i) + ".cdf"), std::ios::binary)
            .write(reinterpret_cast<const char*>(t.bytes().data()), CameraTypeRecord::kSize);
    }
    // Making the manager must throw a std::exception with that exact message; FAIL catches the
    // case where it does not.
    try {
        MakeManager();
        FAIL() << "created with 601 camera types";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Too many camera defs");
    }
}

TEST_F(Connecting, TheDataFolderIsMadeAndTheBannerDrawn)
{
    // Making the manager creates the data folder.
    manager = MakeManager();
    EXPECT_TRUE(QDir(QString::fromStdString(DataFolder())).exists());
    // A 300 x 32 strip with a pure red background and dark text that starts right of x = 80.
    const QImage& banner = manager->CameraOfflineBanner();
    EXPECT_EQ(banner.size(), QSize(300, 32));
    EXPECT_EQ(banner.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(banner.pixel(78, 28), qRgb(255, 0, 0)); // left of the text
    // the text leaves dark pixels right of x = 80
    int dark = 0;
    // Counting pixels whose red is below 128 shows only that text was drawn, not which text.
    for (int y = 5; y < 32; ++y)
        for (int x = 80; x < 300; ++x)
            if (qRed(banner.pixel(x, y)) < 128)
                ++dark;
    EXPECT_GT(dark, 50);
    // Every pixel of the strip left of x = 80 must stay pure red.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(banner.pixel(x, y), qRgb(255, 0, 0));
}
