// The main window's commands against the simulated camera host: what each
// button and menu item sends, for which camera and with which argument, and
// how the button shows it; commands that arrive while another waits; the
// list of ignored cameras; Preferences and Captions; and real clicks and
// keys on the window.
#include "app/dialogs/imageproc.h"
#include "app/dialogs/mjpegplayer.h"
#include "app/dialogs/preferences.h"
#include "app/dialogs/ptzctl.h"
#include "app/dialogs/showtextfile.h"
#include "app/dialogs/userdefined.h"
#include "app/launcher/launcher_thread.h"
#include "app/main/button_images.h"
#include "gui/cursor.h"
#include "main_window_fixture.h"
#include "modal_script.h"
#include "platform/sockets/winsock.h"
#include "remote/messages/messages.h"
#include "remote/protocol/request_codes.h"
#include "remote/settings/password_scramble.h"
#include "support/test_files.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <mutex>

using namespace orv;
using orvtest::MainWindowTest;

namespace {

std::vector<orvfake::LoggedRequest> CommandsOf(const orvfake::FakeCameraHost& host)
{
    std::vector<orvfake::LoggedRequest> commands;
    for (const auto& r : host.requests())
        if (r.complete && r.request.code != 700)
            commands.push_back(r);
    return commands;
}

orvfake::Fault Delay(int code, int ms)
{
    orvfake::Fault f;
    f.code = code;
    f.delayMs = ms;
    return f;
}

class CommandsTest : public MainWindowTest {
protected:
    // Connected to two cameras, "Cam B" (current) and "alpha", polling off.
    Torvmain& connected()
    {
        host.setCameras({orvfake::NamedCamera("Cam B"), orvfake::NamedCamera("alpha")});
        useHost(false);
        editConfig([](ConfigRecord& c) { c.SetConnectWithMonitoringOff(true); });
        Torvmain& w = start();
        connect();
        EXPECT_TRUE(w.Connected());
        EXPECT_EQ(w.CurrentCamera(), 1);
        return w;
    }
    // Polls that are out when polling stops come back; then none follow.
    void expectNoMorePolls()
    {
        EXPECT_TRUE(orvtest::waitUntil([&] { return host.openConnections() == 0; }, 10000));
        const int polls = host.countOf(700);
        orvtest::pumpFor(500); // time for a poll that would still come
        EXPECT_EQ(host.countOf(700), polls);
    }
};

} // namespace

// Control and setup -> request, camera, argument; the button's caption and
// picture after it. Each case follows the one before on one connection.
TEST_F(CommandsTest, EachCommandSendsItsRequestAndShowsItsState)
{
    Torvmain& w = connected();
    struct Case {
        const char* what;
        std::function<void()> act;
        int code; // 0: nothing sent
        int camera;
        int e;
        gui::TToolButton* Torvmain::*button;
        const char* caption;
        int image;
        std::function<void()> after;
    };
    const Case cases[] = {
        {"Monitoring on polls every camera", [&] { w.allmonbtn->Click(); }, 700, 0, 0, &Torvmain::allmonbtn,
         "Monitoring ON", ButtonImage::MonitoringOn, [&] { EXPECT_TRUE(w.moncambtn->Down()); }},
        {"Monitoring off stops polling", [&] { w.allmonbtn->Click(); }, 0, 0, 0, &Torvmain::allmonbtn,
         "Monitoring OFF", ButtonImage::MonitoringOff, [&] {
             EXPECT_FALSE(w.moncambtn->Down());
             expectNoMorePolls();
         }},
        {"Alarms on", [&] { w.alarmbtn->Click(); }, 713, 0, 0, &Torvmain::alarmbtn, "Alarms On",
         ButtonImage::AlarmsOn, [&] { EXPECT_TRUE(host.alarmsOn()); }},
        {"Enable Alarms acts only with the button down", [&] { w.EnableAlarms1->Click(); }, 713, 0, 0,
         &Torvmain::alarmbtn, "Alarms On", ButtonImage::AlarmsOn, {}},
        {"Disable Alarms does nothing with the button down", [&] { w.DisableAlarms1->Click(); }, 0, 0, 0,
         &Torvmain::alarmbtn, "Alarms On", ButtonImage::AlarmsOn, {}},
        {"Alarms off", [&] { w.alarmbtn->Click(); }, 714, 0, 0, &Torvmain::alarmbtn, "Alarms Off",
         ButtonImage::AlarmsOff, [&] { EXPECT_FALSE(host.alarmsOn()); }},
        {"Enable Alarms does nothing with the button up", [&] { w.EnableAlarms1->Click(); }, 0, 0, 0,
         &Torvmain::alarmbtn, "Alarms Off", ButtonImage::AlarmsOff, {}},
        {"Disable Alarms acts with the button up", [&] { w.DisableAlarms1->Click(); }, 714, 0, 0,
         &Torvmain::alarmbtn, "Alarms Off", ButtonImage::AlarmsOff, {}},
        {"Timer on", [&] { w.ToolButton1->Click(); }, 715, 0, 0, &Torvmain::ToolButton1, "Timer On",
         ButtonImage::TimerOn, [&] { EXPECT_TRUE(host.scheduleTimerOn()); }},
        {"Timer off", [&] { w.ToolButton1->Click(); }, 716, 0, 0, &Torvmain::ToolButton1, "Timer Off",
         ButtonImage::TimerOff, {}},
        {"Start All", [&] { w.ToolButton8->Click(); }, 702, 0, 0, &Torvmain::ToolButton8, "Start All",
         ButtonImage::StartAll, {}},
        {"Stop All with a camera running", [&] {
             w.Manager()->GetCamera(2)->SetRunning(1);
             w.ToolButton9->SetImageIndex(ButtonImage::StopAllRunning);
             w.ToolButton9->Click();
         }, 703, 0, 0, &Torvmain::ToolButton9, "Stop All", ButtonImage::StopAll, [&] {
             EXPECT_TRUE(w.stopbtntimer.Enabled());
             w.stopbtntimer.SetEnabled(false);
         }},
        {"Stop All with none running sends nothing and still repeats", [&] { w.ToolButton9->Click(); }, 0, 0, 0,
         &Torvmain::ToolButton9, "Stop All", ButtonImage::StopAll, [&] {
             EXPECT_TRUE(w.stopbtntimer.Enabled());
             w.stopbtntimer.SetEnabled(false);
         }},
        {"Camera Off", [&] {
             EXPECT_TRUE(w.stopbtn->isEnabled());
             w.stopbtn->Click();
         }, 710, 1, 0, &Torvmain::stopbtn, "Camera Off",
         ButtonImage::CameraOff, {}},
        {"Monitoring mode", [&] { w.monbtn->Click(); }, 707, 1, 0, &Torvmain::monbtn, "Monitoring",
         ButtonImage::MonitorMode, {}},
        {"Motion detection", [&] { w.motionbtn->Click(); }, 708, 1, 0, &Torvmain::motionbtn, "Motion Detection",
         ButtonImage::MotionMode, {}},
        {"Recording", [&] { w.recordbtn->Click(); }, 709, 1, 0, &Torvmain::recordbtn, "Recording",
         ButtonImage::RecordMode, {}},
        {"Patrol on", [&] {
             w.patrolbtn->setEnabled(true); // a camera type with presets would enable it
             w.patrolbtn->Click();
         }, 717, 1, 0, &Torvmain::patrolbtn, "Patrol", ButtonImage::PatrolOff, {}},
        {"Patrol off, as the last reply already says", [&] { w.patrolbtn->Click(); }, 0, 0, 0, &Torvmain::patrolbtn,
         "Patrol", ButtonImage::PatrolOff, {}},
        {"Extra function 5", [&] { w.SendUserFunction(5); }, 743, 1, 5, nullptr, nullptr, 0, {}},
        {"Preset 3", [&] { w.SendPtzPreset(3); }, 729, 1, 3, nullptr, nullptr, 0, {}},
        {"Tilt down", [&] { w.SendPtzCommand(722); }, 722, 1, 0, nullptr, nullptr, 0, {}},
        {"the second camera's Camera Off", [&] {
             w.SelectCamera(2);
             w.stopbtn->Click();
         }, 710, 2, 0, nullptr, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.clearLog();
        c.act();
        if (c.code == 700) {
            // Until a picture of each camera has said it may be commanded.
            EXPECT_TRUE(orvtest::waitUntil(
                [&] { return w.Manager()->GetCamera(1)->Control() != 0 && w.Manager()->GetCamera(2)->Control() != 0; },
                10000));
        } else {
            const auto sent = CommandsOf(host);
            if (c.code == 0) {
                EXPECT_TRUE(sent.empty()) << sent.front().request.code;
            } else {
                ASSERT_EQ(sent.size(), 1u);
                EXPECT_EQ(sent[0].request.code, c.code);
                EXPECT_EQ(sent[0].request.camera, c.camera);
                EXPECT_EQ(sent[0].request.e, c.e);
            }
        }
        if (c.button) {
            EXPECT_EQ((w.*c.button)->Caption(), c.caption);
            EXPECT_EQ((w.*c.button)->ImageIndex(), c.image);
        }
        if (c.after)
            c.after();
        EXPECT_EQ(gui::ScreenCursor(), gui::TCursor::crDefault);
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The shell runs on launcher threads: each click's launch is waited for.
TEST_F(CommandsTest, TheCameraPagesOpenThroughTheShell)
{
    std::mutex mutex;
    std::vector<std::string> opened;
    gui::GuiServices shell;
    shell.shellOpen = [&](const std::string& target) {
        std::lock_guard lock(mutex);
        opened.push_back(target);
        return true;
    };
    const gui::ScopedServices scoped(shell);
    const auto launched = [&] {
        EXPECT_TRUE(tddestdthread::WaitForAll(30000));
        std::lock_guard lock(mutex);
        return opened;
    };
    host.setCameras({orvfake::NamedCamera("Cam B")});
    useHost(false);
    Torvmain& w = start();
    w.ToolButton25->setEnabled(true);
    w.ToolButton25->Click(); // before a connect there is no camera
    EXPECT_EQ(messages, std::vector<std::string>{"There are no cameras defined"});
    w.ToolButton22->setEnabled(true);
    w.ToolButton22->Click();
    EXPECT_TRUE(launched().empty());

    connect();
    w.ToolButton22->Click();
    EXPECT_EQ(launched(), std::vector<std::string>{"http://127.0.0.1/index.html"});
    w.OpenCameraAdminPage1->Click();
    EXPECT_EQ(launched(), (std::vector<std::string>{"http://127.0.0.1/index.html", "http://127.0.0.1/config.html"}));
}

// Stop All is sent again every 2 s while a camera still reports running,
// and no more once none does.
TEST_F(CommandsTest, StopAllRepeatsWhileACameraStillRuns)
{
    host.setCameras({orvfake::NamedCamera("Cam B"), orvfake::NamedCamera("alpha")});
    useHost(false);
    Torvmain& w = start();
    connect();
    ASSERT_TRUE(orvtest::waitUntil([&] { return w.Manager()->GetRunningCount() == 2; }, 10000));
    w.ToolButton9->Click();
    ASSERT_EQ(host.countOf(703), 1);
    EXPECT_TRUE(w.stopbtntimer.Enabled());
    // A camera that starts again before the repeat is stopped again.
    host.updateCamera(1, [](orvfake::FakeCamera& c) { c.running = true; });
    ASSERT_TRUE(orvtest::waitUntil([&] { return host.countOf(703) == 2; }, 15000));
    // Now none runs: the next tick stops repeating.
    ASSERT_TRUE(orvtest::waitUntil([&] { return !w.stopbtntimer.Enabled(); }, 15000));
    EXPECT_EQ(host.countOf(703), 2);
    EXPECT_EQ(w.ToolButton9->ImageIndex(), ButtonImage::StopAll);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The Stop All button's picture follows the cameras: 0 while one runs.
TEST_F(CommandsTest, TheStopAllPictureShowsWhetherACameraRuns)
{
    Torvmain& w = connected();
    w.Manager()->GetCamera(1)->SetRunning(1);
    w.Manager()->GetCamera(2)->SetRunning(0);
    w.Timer4Timer();
    EXPECT_EQ(w.ToolButton9->ImageIndex(), ButtonImage::StopAllRunning);
    w.Manager()->GetCamera(1)->SetRunning(0);
    w.Timer4Timer();
    EXPECT_EQ(w.ToolButton9->ImageIndex(), ButtonImage::StopAll);
}

// F4 again and the repeat tick while Stop All waits for its reply send no
// second Stop All; Alarms then is ignored and its button put back.
TEST_F(CommandsTest, AHostCommandWhileAnotherWaitsIsIgnored)
{
    Torvmain& w = connected();
    w.Manager()->GetCamera(1)->SetRunning(1);
    host.addFault(Delay(703, 1000));
    bool ranInside = false;
    QTimer::singleShot(100, &w, [&] {
        ranInside = w.Manager()->CommandBusy();
        QTest::keyClick(&w, Qt::Key_F4);
        w.Manager()->GetCamera(1)->SetRunning(1);
        w.stopbtntimerTimer();
        w.alarmbtn->Click();
        EXPECT_FALSE(w.alarmbtn->Down());
        EXPECT_EQ(w.alarmbtn->Caption(), "Alarms Off");
    });
    w.ToolButton9->Click();
    EXPECT_TRUE(ranInside);
    EXPECT_EQ(host.countOf(703), 1);
    EXPECT_EQ(host.countOf(713), 0);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// One extra-function or pan/tilt/zoom request at a time: those that come
// while one waits are dropped.
TEST_F(CommandsTest, APtzRequestWhileOneWaitsIsIgnored)
{
    Torvmain& w = connected();
    host.addFault(Delay(721, 1000));
    bool ranInside = false;
    QTimer::singleShot(100, &w, [&] {
        ranInside = w.Busy();
        EXPECT_EQ(gui::ScreenCursor(), gui::TCursor::crHourGlass);
        w.SendPtzCommand(722);
        w.SendUserFunction(2);
        w.SendPtzPreset(1);
    });
    w.SendPtzCommand(721);
    EXPECT_TRUE(ranInside);
    EXPECT_FALSE(w.Busy());
    EXPECT_EQ(gui::ScreenCursor(), gui::TCursor::crDefault);
    EXPECT_EQ(host.countOf(721), 1);
    EXPECT_EQ(host.countOf(722) + host.countOf(743) + host.countOf(729), 0);
}

// A refused connect completes with 832 and shows nothing (no reply status
// of a camera command is shown); a request that cannot even start shows
// "There was a problem actioning this command", and the window is ready for
// the next one.
TEST_F(CommandsTest, AFailedCameraCommandIsSilentAndAPtzRequestThatCannotStartIsReported)
{
    std::atomic<bool> resolvable{true};
    const ws::HostResolver previous = ws::SetHostResolver([&resolvable](const char* name, uint32_t* addr) {
        if (!resolvable || std::string(name) != "cameras.orvalen.test")
            return int(ws::WSAHOST_NOT_FOUND);
        *addr = ws::inet_addr("127.0.0.1");
        return 0;
    });
    struct Restore {
        ws::HostResolver previous;
        ~Restore() { ws::SetHostResolver(previous); }
    } restore{previous};

    host.setCameras({orvfake::NamedCamera("Cam B")});
    useHost(false);
    editConfig([](ConfigRecord& c) {
        c.SetHostAddress("cameras.orvalen.test");
        c.SetConnectWithMonitoringOff(true);
    });
    Torvmain& w = start();
    connect();
    ASSERT_TRUE(w.Connected());

    host.setListening(false);
    w.stopbtn->setEnabled(true); // no picture has said the host lets it be commanded
    w.stopbtn->Click();
    EXPECT_EQ(w.Manager()->GetCamera(1)->LastCommandReply().Status(), StatusNoReply);
    EXPECT_TRUE(messages.empty()) << messages.front();

    // The failed connect makes the next request look the name up again,
    // which now fails before anything is sent.
    resolvable = false;
    host.setListening(true);
    w.SendPtzCommand(719);
    EXPECT_EQ(messages, std::vector<std::string>{"There was a problem actioning this command"});
    EXPECT_FALSE(w.Busy());
    EXPECT_EQ(gui::ScreenCursor(), gui::TCursor::crDefault);
    EXPECT_EQ(host.countOf(719), 0);

    resolvable = true;
    w.SendPtzCommand(720);
    EXPECT_EQ(host.countOf(720), 1);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(CommandsTest, IgnoredCamerasAreKeptSortedOnceEachInIgnoreCam)
{
    host.setCameras({orvfake::NamedCamera("Cam B"), orvfake::NamedCamera("alpha")});
    useHost(false);
    Torvmain& w = start();
    w.IgnoreCurrentCamera1->Click(); // nothing connected yet
    EXPECT_EQ(messages, std::vector<std::string>{"No current camera..Please connect and select a camera"});
    messages.clear();

    const std::string file = home.file("ignore.cam");
    connect();
    orvtest::writeFile(file, "zeta\ncam b\r\n\r\n");
    const std::string ignored =
        "This camera will be ignored in future. This takes effect after the next connection";
    // "Cam B" is there already in another case: the list keeps one line.
    w.IgnoreCurrentCamera1->Click();
    EXPECT_EQ(orvtest::readFile(file), "cam b\r\nzeta\r\n");
    w.SelectCamera(2);
    w.IgnoreCurrentCamera1->Click();
    w.IgnoreCurrentCamera1->Click();
    EXPECT_EQ(orvtest::readFile(file), "alpha\r\ncam b\r\nzeta\r\n");
    EXPECT_EQ(messages, std::vector<std::string>(3, ignored));
    messages.clear();

    w.ShowAllIgnoredCameras1->Click();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
    w.ShowAllIgnoredCameras1->Click(); // no file: nothing to delete
    EXPECT_EQ(messages, std::vector<std::string>(2, "All cameras will be shown next time you connect"));
    w.IgnoreCurrentCamera1->Click();
    EXPECT_EQ(orvtest::readFile(file), "alpha\r\n");

    // The next connect hides it.
    connect();
    connect();
    EXPECT_EQ(w.Manager()->GetShownCount(), 1);
}

TEST_F(CommandsTest, ConfigureWhileConnectedOnlyAsksToDisconnect)
{
    Torvmain& w = connected();
    orvtest::ModalScript script; // no dialog may open
    w.configbtn->Click();
    w.Preferences1->Click();
    EXPECT_EQ(script.boxes, std::vector<std::string>(2, "Please disconnect before changing settings"));
}

TEST_F(CommandsTest, CaptionsOpenPreferencesAtTheCaptionsPageAlsoWhileConnected)
{
    Torvmain& w = connected();
    tremotewebcammanager* manager = w.Manager();
    orvtest::ModalScript script;
    script.then<TPreferences>([](TPreferences& f) {
        EXPECT_EQ(f.PageControl1->ActivePage(), f.CaptionsSheet);
        f.AddressEdit->SetText("10.9.8.7"); // a host change here replaces nothing
        f.PortEdit->SetText("8888");
        f.OKBtn->Click();
        return f.ModalResult();
    });
    w.Captions1->Click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(w.CONFIG.HostAddress(), "10.9.8.7");
    EXPECT_EQ(w.Manager(), manager);
    EXPECT_TRUE(w.Connected());
    EXPECT_TRUE(w.DISKMAN.TouchedFlag());
}

// Preferences writes EXTRA1 at once; a new host address gives a new
// manager, not connected; the same address keeps the manager.
TEST_F(CommandsTest, PreferencesWritesExtra1AndANewHostReplacesTheManager)
{
    Torvmain& w = start();
    tremotewebcammanager* first = w.Manager();
    orvtest::ModalScript script;
    script.then<TPreferences>([](TPreferences& f) {
        EXPECT_EQ(f.PageControl1->ActivePage(), f.RemoteHostSheet);
        return int(gui::mrCancel);
    });
    script.then<TPreferences>([](TPreferences& f) {
        f.AddressEdit->SetText("10.9.8.7");
        f.PortEdit->SetText("9000");
        f.OKBtn->Click();
        return f.ModalResult();
    });
    w.EXTRA1.SetUnusedText792("no at sign"); // the opening step empties it
    const std::string oldAddress = first->Config().HostAddress();
    ASSERT_NE(oldAddress, "10.9.8.7");
    w.Preferences1->Click();
    EXPECT_EQ(w.Manager(), first);
    EXPECT_EQ(storedValue("EXTRA1"), QByteArray(reinterpret_cast<const char*>(w.EXTRA1.bytes().data()),
                                                 int(w.EXTRA1.bytes().size())));
    EXPECT_EQ(w.EXTRA1.UnusedText792(), "");
    w.configbtn->Click();
    EXPECT_TRUE(script.done());
    // The manager keeps its own copy of the host settings: a new one has the
    // new address (a pointer compare alone can meet the old one's address again).
    EXPECT_EQ(w.Manager()->Config().HostAddress(), "10.9.8.7");
    EXPECT_EQ(w.Manager()->GetCount(), 0);
    EXPECT_FALSE(w.Connected());
    EXPECT_EQ(w.CONFIG.HostAddress(), "10.9.8.7");
    EXPECT_EQ(w.CONFIG.HostPort(), 9000);
    EXPECT_TRUE(script.boxes.empty() || script.boxes.front().find("no remote hosts") != std::string::npos);
}

// Clicks and keys as the window system delivers them reach the commands.
TEST_F(CommandsTest, RealClicksAndKeysReachTheCommands)
{
    Torvmain& w = start();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(orvtest::waitUntil([&] { return w.isActiveWindow(); }, 5000));
    orvtest::writeFile(home.file("errors.txt"), "11:58 Cam002: Communications timeout\r\n");
    orvtest::ModalScript script;
    script.then<TPreferences>([](TPreferences& f) {
        EXPECT_EQ(f.PageControl1->ActivePage(), f.RemoteHostSheet);
        return int(gui::mrCancel);
    });
    script.then<Tshowtextfile>([](Tshowtextfile& f) {
        EXPECT_EQ(f.Caption(), "Error Log Display");
        EXPECT_EQ(f.ListBox1->Count(), 1);
        return int(gui::mrCancel);
    });
    QTest::mouseClick(w.configbtn, Qt::LeftButton);
    QTest::keyClick(&w, Qt::Key_F4);
    QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.boxes.back(), "There are no cameras to stop");
}

namespace {
// The lines of a menu tree: each "-" item a separator line of its own, no
// item shown with "-" as its text. Returns the separators found.
int CheckSeparators(const gui::TMenuItem& item, const std::string& path)
{
    int found = 0;
    if (item.Count() > 0) {
        const QList<QAction*> shown = const_cast<gui::TMenuItem&>(item).Menu()->actions();
        EXPECT_EQ(shown.size(), item.Count()) << path;
        for (int i = 0; i < item.Count() && i < shown.size(); ++i) {
            const gui::TMenuItem& child = *item.Items(i);
            EXPECT_EQ(shown[i]->isSeparator(), child.Caption() == "-") << path << " > " << i;
            EXPECT_NE(shown[i]->text(), "-") << path << " > " << i;
            if (shown[i]->isSeparator()) {
                EXPECT_TRUE(shown[i]->text().isEmpty()) << path << " > " << i;
                ++found;
            }
            found += CheckSeparators(child, path + " > " + child.Caption());
        }
    }
    return found;
}
} // namespace

// Every menu of the main window and the player (File, View, Cameras, Help,
// the thumbnail and recordings menus) draws its "-" items as lines.
TEST_F(CommandsTest, MenuSeparatorsAreLinesWithoutText)
{
    Torvmain& w = start();
    struct Menu {
        const char* name;
        gui::TMenuItem& root;
        int separators;
    };
    auto& player = FormRegistry::Instance().Get<Tmjpegplayer>();
    const Menu menus[] = {
        {"main", w.MainMenu1.Items(), 8},
        {"thumbnails", w.ThumbnailPopup.Items(), 2},
        {"recordings", w.RecordingsPopup.Items(), 0},
        {"player", player.MainMenu1.Items(), 1},
    };
    for (const Menu& m : menus)
        EXPECT_EQ(CheckSeparators(m.root, m.name), m.separators) << m.name;
}

TEST_F(CommandsTest, MenuTogglesKeepTheirSettings)
{
    Torvmain& w = start();
    EXPECT_FALSE(w.OverallFramesPerSecOFPS1->Checked());
    w.OverallFramesPerSecOFPS1->Click();
    EXPECT_TRUE(w.OverallFramesPerSecOFPS1->Checked());
    EXPECT_TRUE(w.CONFIG.OverallFpsChecked());
    w.OverallFramesPerSecOFPS1->Click();
    EXPECT_FALSE(w.CONFIG.OverallFpsChecked());

    ASSERT_TRUE(w.ShowMainPanel1->Checked());
    w.ShowMainPanel1->Click();
    EXPECT_FALSE(w.ShowMainPanel1->Checked());
    EXPECT_FALSE(w.MainPanel->isVisible());
    EXPECT_TRUE(w.resizetimer.Enabled());
    w.ShowMainPanel1->Click();
    EXPECT_TRUE(w.MainPanel->isVisible());
}

TEST_F(CommandsTest, SelectAllMarksEveryCameraAndCopyTakesThePictureShown)
{
    host.setCameras({orvfake::NamedCamera("Cam B"), orvfake::NamedCamera("alpha")});
    useHost(false);
    Torvmain& w = start();
    connect();
    ASSERT_TRUE(orvtest::waitUntil([&] { return w.SizeLabel->Caption() == "Size 32 x 24 "; }, 10000));
    w.SelectAll1->Click();
    EXPECT_EQ(w.Manager()->GetCamera(1)->Selected(), 1);
    EXPECT_EQ(w.Manager()->GetCamera(2)->Selected(), 1);
    QGuiApplication::clipboard()->clear();
    w.CopyPicturetoClipboard1->Click();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(32, 24));
}

// Choosing the Recordings page lists the current camera's recordings on the
// host; the other pages set the layout going.
TEST_F(CommandsTest, TheRecordingsPageListsTheCurrentCamerasRecordings)
{
    Torvmain& w = connected();
    host.addGeneratedRecording(1, "2023031510.MJPG", 3);
    host.addGeneratedRecording(1, "2023031511.MJPG", 3);
    host.clearLog();
    w.PageControl2->setCurrentIndex(w.PageControl2->indexOf(w.RecordingsSheet)); // as the user chooses it
    const auto sent = CommandsOf(host);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].request.code, 736);
    EXPECT_EQ(sent[0].request.camera, 1);
    EXPECT_EQ(w.RecordingsLabel->Caption(), " 2 files");
    EXPECT_EQ(w.RecordingFiles(), (std::vector<std::string>{"2023031510.MJPG", "2023031511.MJPG"}));
    w.resizetimer.SetEnabled(false);
    w.PageControl2->setCurrentIndex(w.PageControl2->indexOf(w.QuadSheet));
    EXPECT_TRUE(w.resizetimer.Enabled());
    EXPECT_EQ(w.DrawGrid13->DefaultColWidth(), std::max(1, w.DrawGrid13->width() / 2 - 5));
}

// The extra-function window stands right of its button and 270 pixels above
// its bottom; the pan/tilt/zoom window 182 above, placed the first time only
// (the main window stands low enough on the screen for both places to fit).
TEST_F(CommandsTest, TheFunctionWindowsStandBesideTheirButtons)
{
    Torvmain& w = connected();
    w.resize(640, 480);
    w.move(0, 300);
    QApplication::processEvents();
    auto& functions = FormRegistry::Instance().Get<Tuserdefined>();
    auto& ptz = FormRegistry::Instance().Get<Tptzctl>();
    const QPoint udCorner = w.udbutton->mapToGlobal(QPoint(w.udbutton->width(), w.udbutton->height()));
    w.udbutton->Click();
    EXPECT_TRUE(functions.isVisible());
    EXPECT_EQ(functions.pos(), QPoint(udCorner.x() + 5, udCorner.y() - 270));
    w.udbutton->Click();
    EXPECT_FALSE(functions.isVisible());

    const QPoint ptzCorner = w.ptzbtn->mapToGlobal(QPoint(w.ptzbtn->width(), w.ptzbtn->height()));
    w.ptzbtn->Click();
    EXPECT_TRUE(ptz.isVisible());
    EXPECT_EQ(ptz.pos(), QPoint(ptzCorner.x() + 5, ptzCorner.y() - 182));
    w.ptzbtn->Click();
    EXPECT_FALSE(ptz.isVisible());
    ptz.move(10, 10); // moved by the user: stays there
    w.ptzbtn->Click();
    EXPECT_EQ(ptz.pos(), QPoint(10, 10));
}

// A place beside the button that does not fit the screen (the main window
// at its top, the window would stand above it) gives way: the window opens
// centred on the main window, within the screen's available area.
TEST_F(CommandsTest, AFunctionWindowWhosePlaceDoesNotFitIsCentredOnTheMainWindow)
{
    Torvmain& w = connected();
    w.resize(640, 480);
    w.move(0, 0);
    QApplication::processEvents();
    auto& functions = FormRegistry::Instance().Get<Tuserdefined>();
    const QPoint udCorner = w.udbutton->mapToGlobal(QPoint(w.udbutton->width(), w.udbutton->height()));
    ASSERT_LT(udCorner.y() - 270, 0);
    w.udbutton->Click();
    ASSERT_TRUE(functions.isVisible());
    const QRect area = functions.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(functions.frameGeometry()));
    EXPECT_EQ(functions.frameGeometry().center(), w.frameGeometry().center());
    w.udbutton->Click();
}

// A right click on the enhancer button opens its settings on the window's
// two values; each change there redraws the picture with them.
TEST_F(CommandsTest, TheEnhancerSettingsEditTheWindowsValues)
{
    Torvmain& w = connected();
    w.SetEnhancer(7, 9, true);
    QTest::mouseClick(w.enhancebtn, Qt::RightButton);
    auto& settings = FormRegistry::Instance().Get<Timageproc>();
    ASSERT_TRUE(settings.isVisible());
    EXPECT_TRUE(w.enhancebtn->Down()); // a right click does not toggle it
    EXPECT_EQ(settings.CutoffBar->Position(), 7);
    EXPECT_EQ(settings.DepthBar->Position(), 9);
    settings.DepthBar->SetPosition(12);
    settings.CutoffBar->SetPosition(4);
    // The window's values: the next camera switch stores them with the camera.
    w.SelectCamera(2);
    EXPECT_EQ(w.Manager()->GetCamera(1)->Record().EnhancerValue1(), 4);
    EXPECT_EQ(w.Manager()->GetCamera(1)->Record().EnhancerValue2(), 12);
}

// The camera bar's closing notice clears the window's hold on the bar even
// when the password check fails; the restore request needs a bar.
TEST_F(CommandsTest, TheCameraBarsClosingIsBookedEvenWithAWrongPassword)
{
    Torvmain& w = start();
    w.EXTRA1.SetCameraBarShown(true);
    w.Button2->SetDown(true);
    w.EXTRA1.SetPasswordForEverything(true);
    w.EXTRA1.SetScrambledUserPassword(ScramblePassword("u"));
    orvtest::ModalScript script;
    script.password("wrong");
    EXPECT_THROW(w.CameraBarClosed(), std::runtime_error);
    EXPECT_FALSE(w.EXTRA1.CameraBarShown());
    EXPECT_FALSE(w.Button2->Down());

    script.password("u");
    w.showMinimized();
    w.ShowTessaly1Click(nullptr); // no bar: nothing to restore from
    EXPECT_EQ(w.WindowState(), gui::TWindowState::wsMinimized);
}

// A new host chosen in Preferences while a connect waits for its login: the
// manager the login waits on is freed only once that wait is over, and the
// attempt ends without touching the window.
TEST_F(CommandsTest, ANewHostWhileAConnectWaitsReplacesTheManagerAfterTheWait)
{
    host.setCameras({orvfake::NamedCamera("Cam B")});
    useHost(false);
    Torvmain& w = start();
    host.addFault(Delay(731, 1000));
    orvtest::ModalScript script;
    script.then<TPreferences>([](TPreferences& f) {
        f.AddressEdit->SetText("10.9.8.7");
        f.PortEdit->SetText("8888");
        f.OKBtn->Click();
        return f.ModalResult();
    });
    tremotewebcammanager* during = nullptr;
    QTimer::singleShot(100, &w, [&] {
        EXPECT_TRUE(w.Connecting());
        w.configbtn->Click();
        during = w.Manager();
    });
    connect();
    EXPECT_TRUE(script.done());
    ASSERT_NE(during, nullptr);
    EXPECT_EQ(w.Manager(), during);
    EXPECT_FALSE(w.Connected());
    EXPECT_EQ(w.ToolButton4->Caption(), "Connect");
    EXPECT_EQ(host.countOf(705), 0);
    EXPECT_EQ(w.CONFIG.HostAddress(), "10.9.8.7");
    EXPECT_EQ(script.boxes, std::vector<std::string>{LoadResString(msg::NoRemoteHostsDefined)});
}

// Items with no request of their own: each asks what its check asks, shows
// what it shows, and the host hears nothing; the selection marks stay.
TEST_F(CommandsTest, ItemsWithoutARequestOnlyCheckAndTell)
{
    Torvmain& w = connected();
    w.SelectAll1->Click();
    w.EXTRA1.SetPasswordForEverything(true);
    w.EXTRA1.SetAdminPasswordRequired(true);
    w.EXTRA1.SetScrambledAdminPassword(ScramblePassword("a"));
    w.EXTRA1.SetScrambledUserPassword(ScramblePassword("u"));
    const QString log = QString::fromStdString(home.file("errors.txt"));
    orvtest::writeFile(log.toStdString(), "11:58 Cam002: Communications timeout\r\n");
    const std::vector<std::string> action{"Enter Password"};
    const std::vector<std::string> admin{"Enter Password", "Enter Administrator Password"};
    struct Case {
        const char* what;
        gui::TMenuItem* Torvmain::*item;
        std::vector<std::string> prompts;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"Start Selected Cameras", &Torvmain::StartSelectedCameras1, action, {}},
        {"Stop Selected Cameras", &Torvmain::StopSelectedCameras1, action, {}},
        {"Print Selected Images", &Torvmain::Printselectedpictures1, action, {"No Pictures Are Selected"}},
        {"Open File in MJPEG Viewer", &Torvmain::OpenFileinMJPEGViewer1, action, {}},
        {"Select None", &Torvmain::SelectNone1, {}, {}},
        {"Invert Selection", &Torvmain::InvertSelection1, {}, {}},
        {"Edit Current Camera...", &Torvmain::EditCurrentCamera1, {}, {}},
        {"Edit Alarms for Current Camera...", &Torvmain::EditAlarmsforCurrentCamera1, {}, {}},
        {"Show Thumbnails", &Torvmain::ShowThumbnails1, {}, {}},
        {"Delete Error Log", &Torvmain::Deleteerrorlog1, admin, {}},
    };
    host.clearLog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.LogOffAdministrator1Click(nullptr);
        orvtest::ModalScript script;
        for (size_t i = 0; i < c.prompts.size(); ++i)
            script.password(i == 0 ? "u" : "a");
        (w.*c.item)->Click();
        EXPECT_EQ(script.prompts, c.prompts);
        EXPECT_EQ(script.boxes, c.boxes);
    }
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_TRUE(CommandsOf(host).empty()) << CommandsOf(host).front().request.code;
    EXPECT_EQ(w.Manager()->GetCamera(1)->Selected(), 1);
    EXPECT_EQ(w.Manager()->GetCamera(2)->Selected(), 1);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// A right click on a camera's thumbnail pops the thumbnail menu and leaves
// the current camera; before any camera is there it does nothing.
TEST_F(CommandsTest, ARightClickOnAThumbnailPopsItsMenu)
{
    host.setCameras({orvfake::NamedCamera("Cam B"), orvfake::NamedCamera("alpha")});
    useHost(false);
    Torvmain& w = start();
    QMenu* menu = w.ThumbnailPopup.Menu();
    QTest::mouseClick(w.DrawGrid11->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_FALSE(menu->isVisible());

    connect();
    ASSERT_EQ(w.CurrentCamera(), 1);
    const int columns = w.DrawGrid11->ColCount();
    const gui::TRect second = w.DrawGrid11->CellRect(1 % columns, 1 / columns);
    QTest::mouseClick(w.DrawGrid11->viewport(), Qt::RightButton, {}, QPoint(second.Left + 20, second.Top + 20));
    ASSERT_TRUE(orvtest::waitUntil([&] { return menu->isVisible(); }, 5000));
    EXPECT_EQ(w.CurrentCamera(), 1);
    std::vector<std::string> items;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            items.push_back(a->text().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"Start Selected Cameras", "Stop Selected Cameras", "Select All",
                                               "Select None", "Invert Selection", "Edit Current Camera...",
                                               "Edit Alarms for Current Camera...", "Copy Camera Picture"}));
    menu->close();
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// "E&xit" and the camera bar's "Exit" close the window as its close button
// does: the settings are written (DISKMAN only at the close).
TEST_F(CommandsTest, ExitClosesTheWindowAndWritesTheSettings)
{
    for (const bool fromBar : {false, true}) {
        SCOPED_TRACE(fromBar ? "the camera bar's Exit" : "E&xit");
        QFile::remove(QString::fromStdString(registryFile("DISKMAN")));
        Torvmain& w = start();
        ASSERT_TRUE(storedValue("DISKMAN").isEmpty());
        if (fromBar)
            w.Exit2Click(nullptr);
        else
            w.Exit1->Click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(storedValue("DISKMAN").isEmpty());
        FormRegistry::Instance().DestroyAll();
    }
}
