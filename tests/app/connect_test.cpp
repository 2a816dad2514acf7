// Connect and Disconnect against the simulated camera host: the requests,
// the button states, the failure messages, and what a second click or a
// close does while a connect waits.
#include "main_window_fixture.h"
#include "app/dialogs/preferences.h"
#include "gui/cursor.h"
#include "remote/protocol/remote_error_text.h"
#include "remote/protocol/request_codes.h"
#include "support/read_only_folder.h"
#include "support/test_files.h"

#include <QTimer>
#include <set>

using namespace orv;
using orvtest::MainWindowTest;

namespace {
orvfake::Fault Delay(int code, int ms, int times = 1)
{
    orvfake::Fault f;
    f.code = code;
    f.delayMs = ms;
    f.times = times;
    return f;
}

orvfake::Fault Status(int code, int32_t status)
{
    orvfake::Fault f;
    f.code = code;
    f.status = status;
    return f;
}

std::vector<int> Codes(const orvfake::FakeCameraHost& host)
{
    std::vector<int> codes;
    for (const auto& r : host.requests())
        if (r.complete)
            codes.push_back(r.request.code);
    return codes;
}
} // namespace

TEST_F(MainWindowTest, AutoConnectLogsInFetchesTheCamerasAndStartsPolling)
{
    useHost(true);
    Torvmain& w = start();
    // Until the current camera (1) has answered, its buttons wait for its
    // control flag: the frames counted may all be camera 2's.
    ASSERT_TRUE(orvtest::waitUntil([&] {
        return w.ToolButton4->Caption() == "Connected" && w.FrameCounter() >= 2 && w.Manager()
            && !w.Manager()->GetThumbnail(1).isNull();
    }, 10000));
    const std::vector<int> codes = Codes(host);
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes[0], 731);
    EXPECT_EQ(codes[1], 705);
    EXPECT_EQ(w.ToolButton4->ImageIndex(), 27);
    EXPECT_TRUE(w.ToolButton4->Down());
    EXPECT_EQ(w.allmonbtn->Caption(), "Monitoring ON");
    EXPECT_EQ(w.allmonbtn->ImageIndex(), 34);
    EXPECT_TRUE(w.allmonbtn->Down());
    EXPECT_TRUE(w.moncambtn->Down());
    for (gui::TToolButton* b : {w.stopbtn, w.monbtn, w.alarmbtn, w.ToolButton1, w.ToolButton8, w.ToolButton9})
        EXPECT_TRUE(b->isEnabled()) << b->Caption();
    EXPECT_EQ(w.Manager()->GetCount(), 2);
    EXPECT_EQ(w.CurrentCamera(), 1);
    EXPECT_GE(w.DrawGrid11->RowCount(), 1);
    EXPECT_EQ(gui::ScreenCursor(), gui::TCursor::crDefault);
    EXPECT_TRUE(messages.empty());
}

// The cameras poll at the refresh interval stored in the settings.
TEST_F(MainWindowTest, CamerasPollAtTheStoredRefreshInterval)
{
    useHost(false, 350);
    Torvmain& w = start();
    connect();
    ASSERT_EQ(w.Manager()->GetCount(), 2);
    for (int n = 1; n <= 2; ++n)
        EXPECT_EQ(w.Manager()->GetCamera(n)->PollInterval(), 350u) << n;
}

TEST_F(MainWindowTest, PicturesArriveAndTheThumbnailCellsShowThem)
{
    useHost(false);
    host.setFrameAdvance(orvfake::FrameAdvance::Manual);
    Torvmain& w = start();
    connect();
    ASSERT_TRUE(orvtest::waitUntil([&] { return w.FrameCounter() >= 2; }, 10000));
    ASSERT_TRUE(orvtest::waitUntil([&] { return !w.Manager()->GetThumbnail(2).isNull(); }, 5000));
    const gui::TRect cell = w.DrawGrid11->CellRect(0, 0);
    ASSERT_FALSE(cell.IsEmpty());
    // Camera 1 stands at shown position 0, camera 2 next to it or below.
    const QImage shot = w.DrawGrid11->viewport()->grab().toImage();
    const QColor want = orvfake::SolidColourFor(1, 1);
    const QColor got = shot.pixelColor(cell.Left + cell.Width() / 2, cell.Top + 12);
    EXPECT_LE(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) + std::abs(got.blue() - want.blue()), 40)
        << got.name().toStdString() << " vs " << want.name().toStdString();
    // The single picture shows the current camera at its own size.
    EXPECT_EQ(w.SizeLabel->Caption(), "Size 32 x 24 ");
    EXPECT_EQ(w.Image1->size(), QSize(32, 24));
}

TEST_F(MainWindowTest, ConnectWithMonitoringOffListsTheCamerasWithoutPolling)
{
    useHost(false);
    editConfig([](ConfigRecord& c) { c.SetConnectWithMonitoringOff(true); });
    Torvmain& w = start();
    connect();
    EXPECT_EQ(w.ToolButton4->Caption(), "Connected");
    EXPECT_EQ(w.allmonbtn->Caption(), "Monitoring OFF");
    EXPECT_EQ(w.allmonbtn->ImageIndex(), 35);
    EXPECT_FALSE(w.allmonbtn->Down());
    EXPECT_FALSE(w.moncambtn->Down());
    EXPECT_EQ(w.Manager()->GetCount(), 2);
    orvtest::pumpFor(500);
    EXPECT_EQ(host.countOf(700), 0);
}

TEST_F(MainWindowTest, AFailedLoginShowsTheCodeAndItsText)
{
    useHost(false);
    host.setCredentials("admin", "other");
    Torvmain& w = start();
    connect();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Connect Failure : code was 802 : " + RemoteErrorText(802));
    EXPECT_EQ(w.ToolButton4->Caption(), "Connect");
    EXPECT_EQ(w.ToolButton4->ImageIndex(), 26);
    EXPECT_FALSE(w.stopbtn->isEnabled());
    EXPECT_EQ(gui::ScreenCursor(), gui::TCursor::crDefault);
    EXPECT_EQ(host.countOf(705), 0);
}

TEST_F(MainWindowTest, ARefusedConnectionShowsTheConnectFailure)
{
    useHost(false);
    host.setListening(false);
    Torvmain& w = start();
    connect();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Connect Failure : code was ", 0), 0u) << messages[0];
    EXPECT_EQ(w.ToolButton4->Caption(), "Connect");
}

// A list fetch that fails shows its failure, leaves the saved list alone and
// ends the connection: the button says Connect again and connects again.
TEST_F(MainWindowTest, AFailedFetchShowsItsFailureAndPutsTheButtonBackToConnect)
{
    useHost(false);
    Torvmain& w = start();
    connect();
    ASSERT_EQ(w.ToolButton4->Caption(), "Connected");
    const std::string saved = orvtest::readFile(home.file("remcams.def"));
    ASSERT_EQ(saved.size(), 2u * 19736);
    connect(); // disconnects
    struct Case {
        const char* what;
        orvfake::Fault fault;
        int32_t status;
    };
    orvfake::Fault closed, cut;
    closed.code = cut.code = 705;
    closed.action = orvfake::FaultAction::CloseWithoutReply;
    cut.action = orvfake::FaultAction::CloseDuringPayload;
    const Case cases[] = {
        {"the host's failure", Status(705, 812), 812},
        {"closed at once", closed, StatusNoReply},
        {"closed mid-list", cut, StatusShortReply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        host.addFault(c.fault);
        connect();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "Connect Failure : code was " + std::to_string(c.status) + " : " + RemoteErrorText(c.status));
        EXPECT_EQ(w.ToolButton4->Caption(), "Connect");
        EXPECT_EQ(w.ToolButton4->ImageIndex(), 26);
        EXPECT_FALSE(w.ToolButton4->Down());
        EXPECT_FALSE(w.stopbtn->isEnabled());
        EXPECT_EQ(orvtest::readFile(home.file("remcams.def")), saved);
    }
    // Pressing it again connects again.
    connect();
    EXPECT_EQ(w.ToolButton4->Caption(), "Connected");
    EXPECT_TRUE(w.ToolButton4->Down());
}

// A program folder that cannot keep the camera list: the user is told once,
// with the file and the reason, and the cameras of the list received poll.
TEST_F(MainWindowTest, AListThatCannotBeSavedIsToldOnceAndTheCamerasStillPoll)
{
    useHost(false);
    Torvmain& w = start();
    {
        orvtest::ScopedReadOnlyFolder readOnly(home.path());
        ASSERT_TRUE(readOnly.active());
        connect();
    }
    ASSERT_EQ(messages.size(), 1u);
    const std::string quotedPath = '"' + home.file("remcams.def") + '"';
    EXPECT_NE(messages[0].find(quotedPath), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("Permission denied"), std::string::npos) << messages[0];
    EXPECT_EQ(w.ToolButton4->Caption(), "Connected");
    ASSERT_EQ(w.Manager()->GetCount(), 2);
    ASSERT_TRUE(orvtest::waitUntil([&] { return host.countOf(700) >= 4; }, 10000));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(MainWindowTest, DisconnectStopsPollingAndKeepsTheManager)
{
    useHost(false);
    Torvmain& w = start();
    connect();
    ASSERT_TRUE(orvtest::waitUntil([&] { return host.countOf(700) >= 4; }, 10000));
    tremotewebcammanager* manager = w.Manager();
    connect(); // now disconnects
    EXPECT_EQ(w.ToolButton4->Caption(), "Connect");
    EXPECT_EQ(w.ToolButton4->ImageIndex(), 26);
    EXPECT_FALSE(w.ToolButton4->Down());
    EXPECT_EQ(w.allmonbtn->Caption(), "Monitoring OFF");
    EXPECT_EQ(w.allmonbtn->ImageIndex(), 35);
    for (gui::TToolButton* b : {w.stopbtn, w.monbtn, w.allmonbtn, w.alarmbtn, w.ToolButton8, w.ToolButton9, w.patrolbtn})
        EXPECT_FALSE(b->isEnabled()) << b->Caption();
    EXPECT_EQ(w.Manager(), manager);
    ASSERT_TRUE(waitForPollsToLand());
    const int polls = host.countOf(700);
    orvtest::pumpFor(600);
    EXPECT_EQ(host.countOf(700), polls);
}

TEST_F(MainWindowTest, ASecondConnectWhileTheLoginWaitsCancelsIt)
{
    useHost(false);
    host.addFault(Delay(731, 3000));
    Torvmain& w = start();
    QTimer::singleShot(200, &w, [&] { w.ToolButton4Click(w.ToolButton4); });
    connect();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Connect Failure : code was 830 : " + RemoteErrorText(830));
    EXPECT_EQ(w.ToolButton4->Caption(), "Connect");
    EXPECT_FALSE(w.Connecting());
    EXPECT_EQ(host.countOf(705), 0);
    orvtest::pumpFor(200);
    EXPECT_LE(host.requests().size(), 1u); // one login connection, no second attempt
    // The next click connects normally.
    host.clearFaults();
    connect();
    EXPECT_EQ(w.ToolButton4->Caption(), "Connected");
}

TEST_F(MainWindowTest, ClosingWhileTheLoginWaitsEndsTheConnectQuietly)
{
    useHost(false);
    host.addFault(Delay(731, 3000));
    Torvmain& w = start();
    QTimer::singleShot(200, &w, [&] { w.close(); });
    connect();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(w.Manager(), nullptr);
    EXPECT_FALSE(storedValue("DISKMAN").isEmpty()); // the close wrote the records
    orvtest::pumpFor(100);
}

TEST_F(MainWindowTest, ClosingWhilePollingFreesEverythingCleanly)
{
    useHost(false);
    host.addFault(Delay(700, 150, orvfake::kAlways));
    Torvmain& w = start();
    connect();
    ASSERT_TRUE(orvtest::waitUntil([&] { return host.countOf(700) >= 2; }, 10000));
    w.close();
    EXPECT_EQ(w.Manager(), nullptr);
    orvtest::pumpFor(400);
    EXPECT_TRUE(messages.empty());
}

// A connect made while another command waits replaces a manager that cannot
// be freed yet; the replies it still has out must not reach the window.
TEST_F(MainWindowTest, RepliesOfAReplacedManagerDoNotReachTheWindow)
{
    useHost(false);
    host.addFault(Delay(700, 300, orvfake::kAlways));
    Torvmain& w = start();
    connect();
    ASSERT_TRUE(orvtest::waitUntil([&] { return host.countOf(700) >= 2; }, 10000));
    {
        WaitScope otherCommand;
        connect(); // disconnects
        w.CONFIG.SetConnectWithMonitoringOff(true); // the new manager does not poll
        connect();
        ASSERT_EQ(w.ToolButton4->Caption(), "Connected");
        w.ResetFrameCounter();
        ASSERT_TRUE(waitForHostToFinish()); // the old replies have landed
        EXPECT_EQ(w.FrameCounter(), 0);
    }
    orvtest::pumpFor(100);
}

// The same for a window freed while a wait runs: the late replies of its
// manager find no window (the sanitizer build reports any use of it).
TEST_F(MainWindowTest, RepliesAfterTheWindowIsFreedInsideAWaitGoNowhere)
{
    useHost(false);
    host.addFault(Delay(700, 300, orvfake::kAlways));
    start();
    connect();
    ASSERT_TRUE(orvtest::waitUntil([&] { return host.countOf(700) >= 2; }, 10000));
    {
        WaitScope otherCommand;
        FormRegistry::Instance().DestroyAll();
        window = nullptr;
        ASSERT_TRUE(waitForHostToFinish()); // the late replies have landed
    }
    orvtest::pumpFor(100);
    EXPECT_TRUE(messages.empty());
}

// A password with Windows-1252 letters, typed in Preferences, reaches the
// store at once and the host byte for byte: the simulated host, which
// compares in that code page, lets it in.
TEST_F(MainWindowTest, AWindows1252PasswordTypedInPreferencesLogsIn)
{
    useHost(false);
    host.setCredentials("J\u00fcrgen", "p\u20acssw\u20acrd");
    Torvmain& w = start();
    modalAnswer = [&](gui::TForm& form) {
        auto& f = dynamic_cast<TPreferences&>(form);
        f.AddressEdit->SetText("127.0.0.1");
        f.PortEdit->SetText(std::to_string(host.port()));
        f.UserEdit->setText(QString::fromUtf8("J\u00fcrgen"));
        f.PasswordEdit->setText(QString::fromUtf8("p\u20acssw\u20acrd"));
        f.OKBtn->Click();
        return f.ModalResult();
    };
    w.Preferences1Click(nullptr);
    tregconfig store;
    ConfigRecord stored;
    store.ReadConfig(stored);
    EXPECT_EQ(stored.UserName(), "J\xfcrgen");
    EXPECT_EQ(stored.Password(), "p\x80ssw\x80rd");
    connect();
    EXPECT_TRUE(w.Connected()) << (messages.empty() ? "" : messages.back());
    EXPECT_EQ(host.countOf(705), 1);
}

// An ignore.cam that is a folder is named once with the reason, and every
// camera is shown and polled as if there were no ignore list.
TEST_F(MainWindowTest, AnIgnoreListThatCannotBeReadIsNamedOnceAndEveryCameraPolls)
{
    host.setCameras({orvfake::NamedCamera("Gate"), orvfake::NamedCamera("Hall"), orvfake::NamedCamera("Yard")});
    useHost(false);
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(home.file("ignore.cam"))));
    Torvmain& w = start();
    connect();
    ASSERT_TRUE(w.Connected()) << (messages.empty() ? "" : messages.back());
    EXPECT_EQ(w.Manager()->GetShownCount(), 3);
    ASSERT_TRUE(orvtest::waitUntil([&] {
        std::set<int> polled;
        for (const auto& r : host.requests())
            if (r.complete && r.request.code == 700 && r.status == 801)
                polled.insert(r.request.camera);
        return polled.size() == 3;
    }));
    EXPECT_EQ(messages, std::vector<std::string>{"Cannot read \"" + home.file("ignore.cam")
                                                 + "\": Is a directory\nEvery camera is shown."});
}
