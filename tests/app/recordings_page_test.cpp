// The main window's Recordings page against the simulated host: the list of
// the current camera's recordings in the browser, the player opened by a
// double click on the grid's sorted list, the grid's menu, the layout on
// resize, the close with the player open, and the unattended switches
// (ORVRC_OPEN_RECORDING, the quit and its screenshots) in the window and in
// the client program itself.
#include "app/dialogs/mjpegplayer.h"
#include "app/dialogs/mjpproperties.h"
#include "app/program/demo_switches.h"
#include "child_process.h"
#include "main_window_fixture.h"
#include "remote/protocol/command_port.h"
#include "remote/protocol/request_codes.h"
#include "support/test_files.h"

#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdlib>

using namespace orv;

namespace {

// Listed by the host in this order; the grid sorts them.
const std::vector<std::string> kHostOrder = {"2005062016.MJPG", "2005062014.MJPG", "alpha.MJPG", "2005062015.MJPG"};
const std::vector<std::string> kSorted = {"2005062014.MJPG", "2005062015.MJPG", "2005062016.MJPG", "alpha.MJPG"};

class RecordingsPageTest : public orvtest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        for (const std::string& name : kHostOrder)
            host.addGeneratedRecording(1, name, 3);
    }

    void TearDown() override
    {
        // Runs before the base teardown and clears the switches that the unattended tests set, so
        // they do not reach later tests in the same process.
        for (const char* name : {"ORVRC_OPEN_RECORDING", "ORVRC_QUIT_AFTER_MS", "ORVRC_SCREENSHOT"})
            unsetenv(name);
        MainWindowTest::TearDown();
    }

    // Connected, the first camera current.
    void connectAndWait()
    {
        // An ASSERT inside this void helper returns only from the helper, so a caller that goes on
        // after a failed wait still runs.
        useHost();
        start();
        connect();
        ASSERT_TRUE(orvtest::waitUntil([&] { return window->Connected() && window->CurrentCamera() == 1; }));
    }

    // The user picks the Recordings tab.
    void pickRecordingsTab()
    {
        // Tab 2 is the Recordings page, and a real click on its tab goes through the same path as
        // a user's pick.
        QTabBar* tabs = window->PageControl2->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
        ASSERT_EQ(window->PageControl2->ActivePage(), window->RecordingsSheet);
    }

    QPoint cellCentre(int index) const
    {
        // The column count is read on every call, so the mapping follows a resize; with 3 columns,
        // index 3 gives column 0, row 1.
        const int columns = window->DrawGrid12->ColCount();
        return window->DrawGrid12->CellRect(index % columns, index / columns).ToQRect().center();
    }

    void doubleClickCell(int index)
    {
        // Click, then the second press as a double click, then its release, in the order the
        // window system delivers them.
        QWidget* grid = window->DrawGrid12->viewport();
        QTest::mouseClick(grid, Qt::LeftButton, {}, cellCentre(index));
        QTest::mouseDClick(grid, Qt::LeftButton, {}, cellCentre(index));
        QTest::mouseRelease(grid, Qt::LeftButton, {}, cellCentre(index));
    }

    std::vector<std::string> opened() const // names of the recordings the host opened
    {
        std::vector<std::string> names;
        // Only completed requests count, in the order the host logged them, so an open still in
        // progress is not listed.
        for (const auto& r : host.requests())
            if (r.complete && r.request.code == 737)
                names.push_back(r.request.text);
        return names;
    }
};

} // namespace

TEST_F(RecordingsPageTest, ThePageListsTheCurrentCamerasRecordingsInNameOrder)
{
    connectAndWait();
    // Checked before the tab is picked: the browser is already active because the window was
    // shown.
    EXPECT_TRUE(window->RecordingsBrowser()->Active) << "active once the window was shown";
    pickRecordingsTab();
    EXPECT_EQ(window->RecordingsLabel->Caption(), " 4 files");
    EXPECT_EQ(window->RecordingsBrowser()->Files(), kSorted);
    // The window keeps the host's order while the browser holds the sorted copy.
    EXPECT_EQ(window->RecordingFiles(), kHostOrder); // as the host listed them
    // Collects the camera of each completed listing; exactly one is expected, for camera 1.
    const auto lists = [&] {
        std::vector<int> cameras;
        for (const auto& r : host.requests())
            if (r.complete && r.request.code == 736)
                cameras.push_back(r.request.camera);
        return cameras;
    };
    EXPECT_EQ(lists(), std::vector<int>{1});
    // One column per 80 pixels of client width, at least one; with 3 columns the 4 files take (4 +
    // 2) / 3 = 2 rows.
    const int columns = std::max(1, window->DrawGrid12->ClientWidth() / 80);
    EXPECT_EQ(window->DrawGrid12->ColCount(), columns);
    EXPECT_EQ(window->DrawGrid12->RowCount(), (4 + columns - 1) / columns);
}

// While the host lists the files, the label says so and the grid is empty;
// the count follows.
TEST_F(RecordingsPageTest, TheLabelSaysFetchingWhileTheHostListsTheFiles)
{
    connectAndWait();
    pickRecordingsTab();
    ASSERT_EQ(window->RecordingsBrowser()->Files().size(), 4u);
    // The next listing reply is held back for a second, so the wait can be watched from inside.
    host.addFault({.code = 736, .delayMs = 1000}); // time enough to look during the wait
    std::string label;
    size_t files = 99;
    QTimer look;
    // With interval 0 the timer fires at every pass of the event loop, including the nested loop
    // of the wait.
    look.setInterval(0); // at every turn of the wait
    QObject::connect(&look, &QTimer::timeout, [&] {
        // Records once, and only while a wait runs and the second listing has reached the host,
        // that is, during the refetch.
        if (label.empty() && CommandPort::WaitsRunning() > 0 && host.countOf(736) == 2) {
            label = window->RecordingsLabel->Caption();
            files = window->RecordingsBrowser()->Files().size();
        }
    });
    look.start();
    // Leaving the page and clicking its tab again makes it a fresh pick, which fetches the list
    // again.
    window->PageControl2->setCurrentIndex(0);
    pickRecordingsTab(); // the list is fetched again
    EXPECT_EQ(label, " Fetching Filenames");
    // The initial 99 makes the check fail if the timer never caught the wait.
    EXPECT_EQ(files, 0u);
    EXPECT_EQ(window->RecordingsLabel->Caption(), " 4 files");
    EXPECT_EQ(window->RecordingsBrowser()->Files(), kSorted);
}

TEST_F(RecordingsPageTest, ADoubleClickPlaysTheRecordingWithTheGridsListAndIndex)
{
    host.updateCamera(1, [](orvfake::FakeCamera& c) { c.playerByte = 1; }); // its recordings upside down
    connectAndWait();
    pickRecordingsTab();
    std::vector<std::string> list, walked;
    int index = -1;
    bool playing = false, flipped = false;
    // Runs while the player is modal: it reads the player's state, steps once and closes it.
    modalAnswer = [&](gui::TForm& form) {
        auto& player = dynamic_cast<Tmjpegplayer&>(form);
        list = player.FileList();
        index = player.FileIndex();
        playing = player.Playing();
        flipped = player.Flipped();
        walked.push_back(player.FileName());
        // From index 1 (2005062015) the next file is 2005062016; in the host's order 2005062015
        // comes last.
        player.NextFileBtn->click(); // ">" walks the grid's order
        walked.push_back(player.FileName());
        player.CloseBtn->click();
        return player.ModalResult();
    };
    doubleClickCell(1);
    EXPECT_EQ(list, kSorted);
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(playing);
    EXPECT_TRUE(flipped);
    EXPECT_EQ(walked, (std::vector<std::string>{kSorted[1], kSorted[2]}));
    EXPECT_EQ(opened(), (std::vector<std::string>{kSorted[1], kSorted[2]}));
    // After the modal returns, the player is closed and has no reader left.
    Tmjpegplayer& player = FormRegistry::Instance().Get<Tmjpegplayer>();
    EXPECT_FALSE(player.IsOpen());
    EXPECT_FALSE(player.HasReader());
    EXPECT_TRUE(messages.empty());
}

TEST_F(RecordingsPageTest, TheGridsMenuActsOnTheSelectedRecording)
{
    connectAndWait();
    pickRecordingsTab();
    // Cell 3 is the fourth sorted name, alpha.MJPG.
    QTest::mouseClick(window->DrawGrid12->viewport(), Qt::LeftButton, {}, cellCentre(3));
    std::string shownName;
    // Answers OK to any modal form, and reads the name only from the properties dialog.
    modalAnswer = [&](gui::TForm& form) {
        if (auto* properties = dynamic_cast<Tmjpproperties*>(&form))
            shownName = properties->FileNameValue->Caption();
        return int(gui::mrOk);
    };
    window->Properties1->Click();
    EXPECT_EQ(shownName, "alpha.MJPG");

    EXPECT_FALSE(window->RecordingsBrowser()->Stop);
    // Delete sets the browser's Stop flag; the message box is recorded and no open request reaches
    // the host.
    window->DeleteSelectedDiskPictures1->Click();
    EXPECT_TRUE(window->RecordingsBrowser()->Stop);
    EXPECT_EQ(messages, std::vector<std::string>{"No Pictures are Selected"});
    EXPECT_TRUE(opened().empty());
}

TEST_F(RecordingsPageTest, TheResizeTimerLaysTheGridOutAgain)
{
    connectAndWait();
    pickRecordingsTab();
    for (int width : {500, 1100}) {
        window->resize(width, 600);
        // Waits for the timer to finish, then checks the same layout rule as the first test; the
        // width is streamed to show which pass failed.
        ASSERT_TRUE(orvtest::waitUntil([&] {
            return !window->resizetimer.Enabled()
                   && window->DrawGrid12->ColCount() == std::max(1, window->DrawGrid12->ClientWidth() / 80);
        })) << width;
        EXPECT_EQ(window->DrawGrid12->RowCount(),
                  (4 + window->DrawGrid12->ColCount() - 1) / window->DrawGrid12->ColCount());
    }
}

TEST_F(RecordingsPageTest, ClosingTheWindowClosesThePlayerFirst)
{
    connectAndWait();
    pickRecordingsTab();
    bool closedInside = false;
    modalAnswer = [&](gui::TForm& form) {
        auto& player = dynamic_cast<Tmjpegplayer&>(form);
        // Closing inside the modal shows whether the window's close ends the player before close
        // returns.
        window->close();
        closedInside = player.ModalResult() != gui::mrNone;
        return player.ModalResult();
    };
    doubleClickCell(0);
    EXPECT_TRUE(closedInside);
    EXPECT_TRUE(window->RecordingsBrowser()->Stop);
    EXPECT_FALSE(FormRegistry::Instance().Get<Tmjpegplayer>().IsOpen());
    // The disk settings written during the close prove that the close went on past the player.
    DiskManRecord diskman;
    tregconfig().ReadDiskMan(diskman);
    EXPECT_TRUE(diskman.TouchedFlag()); // the close went on and wrote the settings
}

TEST_F(RecordingsPageTest, UnattendedRunsOpenTheNthRecordingAndTheQuitShootsBothWindows)
{
    connectAndWait();
    orvtest::ScratchFolder shots;
    const std::string shot = shots.file("shot.png");
    // The switch counts from 1, so "3" opens kSorted[2], 2005062016.MJPG.
    setenv("ORVRC_OPEN_RECORDING", "3", 1);
    std::string shown;
    modalAnswer = [&](gui::TForm& form) {
        auto& player = dynamic_cast<Tmjpegplayer&>(form);
        shown = player.FileName();
        // Now the quit: the player is open.
        unsetenv("ORVRC_OPEN_RECORDING");
        setenv("ORVRC_QUIT_AFTER_MS", "0", 1);
        setenv("ORVRC_SCREENSHOT", shot.c_str(), 1);
        ArmDemoSwitches(*window);
        // The quit has to end the player itself; the answer only waits for it.
        EXPECT_TRUE(orvtest::waitUntil([&] { return player.ModalResult() != gui::mrNone; }));
        return player.ModalResult();
    };
    ArmDemoSwitches(*window);
    ASSERT_TRUE(orvtest::waitUntil([&] { return !shown.empty() && !window->isVisible(); }, 20000));
    EXPECT_EQ(shown, kSorted[2]);
    EXPECT_EQ(window->PageControl2->ActivePage(), window->RecordingsSheet);
    EXPECT_FALSE(QImage(QString::fromStdString(shot)).isNull());
    // The player's shot is stored beside the main one and has the player form's size.
    EXPECT_EQ(QImage(QString::fromStdString(shots.file("shot-player.png"))).size(),
              FormRegistry::Instance().Get<Tmjpegplayer>().size());
    EXPECT_FALSE(FormRegistry::Instance().Get<Tmjpegplayer>().IsOpen());
}

TEST(PlayerScreenshotName, BesideTheMainWindowsShot)
{
    // Only the final ".png" is replaced; a name without it simply gets "-player.png" appended.
    EXPECT_EQ(PlayerScreenshotName("/tmp/shot.png"), "/tmp/shot-player.png");
    EXPECT_EQ(PlayerScreenshotName("shot"), "shot-player.png");
    EXPECT_EQ(PlayerScreenshotName("a.png.png"), "a.png-player.png");
}

TEST_F(RecordingsPageTest, TheClientProgramOpensTheRecordingAndCloses)
{
    useHost(true);
    // The count of frame reads before the start, so two more prove that the child process is
    // playing.
    const int reads = host.countOf(738);
    orvtest::ChildProcess client({orvtest::ClientProgram()}, {{"ORVRC_OPEN_RECORDING", "2"}},
                                 home.file("stderr.txt"));
    ASSERT_TRUE(client.started());
    // The player plays: the recording opened and frames read.
    ASSERT_TRUE(orvtest::waitUntil([&] { return host.countOf(738) >= reads + 2; }, 60000));
    // "2" selects the second sorted name, kSorted[1].
    EXPECT_EQ(opened(), std::vector<std::string>{kSorted[1]});
    // After SIGTERM a normal exit with code 0 is expected, and no leak report in the captured
    // stderr.
    client.signal(SIGTERM);
    const auto exit = client.waitForExit();
    ASSERT_TRUE(exit.has_value());
    const std::string errors = orvtest::readFile(home.file("stderr.txt"));
    EXPECT_TRUE(exit->exited && exit->code == 0) << (exit->exited ? "code " : "signal ") << exit->code << "\n"
                                                 << errors;
    EXPECT_EQ(errors.find("LeakSanitizer"), std::string::npos) << errors;
}
