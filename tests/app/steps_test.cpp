// Unattended runs: the steps file's lines, each step acting on the forms as
// the user would, and the client program run whole with a steps file, its
// message boxes answered and echoed on stderr.
#include "app/dialogs/getperiod.h"
#include "app/dialogs/mjpegplayer.h"
#include "app/dialogs/pagesetup.h"
#include "app/dialogs/preferences.h"
#include "app/dialogs/printstatus.h"
#include "app/dialogs/progress.h"
#include "app/dialogs/showtextfile.h"
#include "app/main/disk_thumb_manager.h"
#include "app/program/steps_driver.h"
#include "child_process.h"
#include "main_window_fixture.h"
#include "modal_script.h"
#include "media/avi_compression_form.h"
#include "support/test_files.h"

#include <QApplication>
#include <csignal>
#include <optional>
#include <QTimer>

using namespace orv;
using orvtest::MainWindowTest;

TEST(StepsFile, EachLineIsOneStepOrSaysWhyNot)
{
    const std::string text = "click|Torvmain|Configure\r\n"
                             "\n"
                             "text|TPreferences|Address|a|b\n"
                             "check|TPreferences|AutoConnectCheck|1\n"
                             "pick|TPreferences|RefreshTrackBar|4\n"
                             "key|Torvmain|Torvmain|Ctrl+E\n"
                             "drag|Torvmain|DrawGrid11| 10, 20,-30,40\n"
                             "file|/tmp/a|b.jpg\n"
                             "open|Tschedule_edit\n"
                             "press|Torvmain|Configure\n"
                             "click|Torvmain\n"
                             "check|Torvmain|rotatecheckbox|yes\n"
                             "pick|Torvmain|PageControl2|-1\n"
                             "drag|Torvmain|DrawGrid11|1,2,3\n"
                             "text||Address|x\n"
                             "key|Torvmain|Torvmain|\n";
    std::vector<std::string> errors;
    const std::vector<Step> steps = ParseSteps(text, errors);
    std::string all;
    for (const std::string& e : errors)
        all += e + "\n";
    ASSERT_EQ(steps.size(), 8u) << all;
    EXPECT_EQ(steps[0].kind, Step::Kind::Click);
    EXPECT_EQ(steps[0].form, "Torvmain");
    EXPECT_EQ(steps[0].control, "Configure");
    EXPECT_EQ(steps[0].line, 1);
    EXPECT_EQ(steps[1].kind, Step::Kind::Text);
    EXPECT_EQ(steps[1].value, "a|b");
    EXPECT_EQ(steps[1].line, 3);
    EXPECT_EQ(steps[2].number, 1);
    EXPECT_EQ(steps[3].number, 4);
    EXPECT_EQ(steps[4].value, "Ctrl+E");
    EXPECT_EQ(steps[5].points, (std::array<int, 4>{10, 20, -30, 40}));
    EXPECT_EQ(steps[6].kind, Step::Kind::File);
    EXPECT_EQ(steps[6].value, "/tmp/a|b.jpg");
    EXPECT_EQ(steps[7].kind, Step::Kind::Open);
    EXPECT_EQ(steps[7].form, "Tschedule_edit");
    ASSERT_EQ(errors.size(), 7u);
    EXPECT_EQ(errors[0], "line 10: unknown step \"press\"");
    EXPECT_EQ(errors[1].rfind("line 11: ", 0), 0u) << errors[1];
    EXPECT_EQ(errors[6].rfind("line 16: ", 0), 0u) << errors[6];
}

namespace {
class StepsTest : public MainWindowTest {
protected:
    Step parse(const std::string& line)
    {
        std::vector<std::string> errors;
        std::vector<Step> steps = ParseSteps(line, errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        return steps.empty() ? Step{} : steps.front();
    }
    // Runs one step; "" when it acted, else why not.
    std::string run(StepsDriver& driver, const std::string& line)
    {
        std::string why;
        const bool done = driver.Run(parse(line), why);
        EXPECT_EQ(done, why.empty()) << line;
        return done ? "" : why;
    }
};
} // namespace

// Controls by object name, caption or label caption; pages chosen as the
// user chooses them; what a user cannot reach is refused with the reason.
TEST_F(StepsTest, StepsActAsTheUserWould)
{
    Torvmain& w = start();
    StepsDriver driver(w, {});
    TPreferences& prefs = FormRegistry::Instance().Get<TPreferences>();

    EXPECT_EQ(run(driver, "text|TPreferences|Address|10.1.2.3"), "TPreferences is not showing");
    prefs.show();
    EXPECT_EQ(run(driver, "text|TPreferences|Address|10.1.2.3"), "");
    EXPECT_EQ(prefs.AddressEdit->Text(), "10.1.2.3");
    EXPECT_EQ(run(driver, "text|TPreferences|PortEdit|9001"), "");
    EXPECT_EQ(prefs.PortEdit->Text(), "9001");
    EXPECT_EQ(run(driver, "pick|TPreferences|RefreshTrackBar|4"), "");
    EXPECT_EQ(prefs.RefreshLabel->Caption(), "1 FPS");
    // "Preview" stands on the Captions page: the driver chooses it first.
    ASSERT_NE(prefs.PageControl1->ActivePage(), prefs.CaptionsSheet);
    EXPECT_EQ(run(driver, "click|TPreferences|Preview"), "");
    EXPECT_EQ(prefs.PageControl1->ActivePage(), prefs.CaptionsSheet);
    EXPECT_EQ(run(driver, "pick|TPreferences|PageControl1|1"), "that page cannot be chosen");
    EXPECT_EQ(run(driver, "click|TPreferences|Nothing Like It"), "no control \"Nothing Like It\" on TPreferences");
    prefs.hide();

    // The hidden Tools menu's item cannot be clicked; its key works.
    EXPECT_EQ(run(driver, "click|Torvmain|Viewerrorlog1"), "the menu item is not showing");
    EXPECT_EQ(run(driver, "click|Torvmain|Stop All"), "\"Stop All\" is disabled");
    orvtest::writeFile(home.file("errors.txt"), "one line\r\n");
    {
        orvtest::ModalScript script;
        script.then<Tshowtextfile>([](Tshowtextfile& f) {
            EXPECT_EQ(f.Caption(), "Error Log Display");
            return int(gui::mrCancel);
        });
        EXPECT_EQ(run(driver, "key|Torvmain|Torvmain|Ctrl+E"), "");
        EXPECT_TRUE(script.done());
        // F4 through the thumbnail grid's focus reaches the window's menu.
        EXPECT_EQ(run(driver, "key|Torvmain|DrawGrid11|F4"), "");
        EXPECT_EQ(script.boxes, std::vector<std::string>{"There are no cameras to stop"});
    }
    // A check box on the "2 x 2 Pictures" page: that page is chosen, as a
    // user's change (its own handler runs).
    w.resizetimer.SetEnabled(false);
    EXPECT_EQ(run(driver, "check|Torvmain|Rotate Pictures every|1"), "");
    EXPECT_EQ(w.PageControl2->ActivePage(), w.QuadSheet);
    EXPECT_TRUE(w.rotatecheckbox->Checked());
    EXPECT_TRUE(w.autorotatetimer.Enabled());
    EXPECT_TRUE(w.resizetimer.Enabled());
    EXPECT_EQ(run(driver, "check|Torvmain|rotatecheckbox|0"), "");
    EXPECT_FALSE(w.autorotatetimer.Enabled());
    EXPECT_EQ(run(driver, "open|Tnothing"), "Tnothing is not among the forms a step opens");
}

// While a form runs modally, steps reach it and the windows shown above it
// (the player's progress box), not the forms behind it; the player's menu
// items go by their member names.
TEST_F(StepsTest, StepsReachTheModalFormAndWhatItShowsNotWhatIsBehind)
{
    // The settings name a host, so that the start timer (which asks for one
    // when none is set) has nothing to say, however long the steps take.
    editConfig([](ConfigRecord& c) { c.SetHostAddress("127.0.0.1"); });
    Torvmain& w = start();
    StepsDriver driver(w, {});
    Tmjpegplayer& player = FormRegistry::Instance().Get<Tmjpegplayer>();
    Tprogress& progress = FormRegistry::Instance().Get<Tprogress>();
    bool ran = false;
    QTimer::singleShot(0, &player, [&] {
        ran = true;
        EXPECT_EQ(run(driver, "click|Torvmain|Stop All"), "Torvmain is behind the modal Tmjpegplayer");
        progress.Reset("Extracting JPEGs from MJPEG file");
        progress.show();
        EXPECT_EQ(run(driver, "click|Tprogress|Cancel"), "");
        EXPECT_TRUE(progress.Cancelled);
        progress.hide();
        EXPECT_EQ(run(driver, "click|Tmjpegplayer|SaveCurrentFrame1"), "");
        player.SetModalResult(gui::mrOk);
    });
    player.RunModalLoop();
    EXPECT_TRUE(ran);
    EXPECT_EQ(messages, std::vector<std::string>{"Nothing to save"});
}

// A "file" step answers the next file or folder dialog; without one the
// dialog asks as it did before the driver.
TEST_F(StepsTest, AFileStepAnswersTheNextFileDialog)
{
    Torvmain& w = start();
    int asked = 0;
    gui::GuiServices dialogs;
    dialogs.openFile = [&](const gui::FileDialogRequest&, std::string&) { return ++asked, false; };
    dialogs.selectFolder = [&](const std::string&, std::string&) { return ++asked, false; };
    const gui::ScopedServices scoped(dialogs);
    std::string chosen;
    {
        StepsDriver driver(w, {});
        driver.AnswerFileDialogs();
        EXPECT_EQ(run(driver, "file|/tmp/picked.jpg"), "");
        EXPECT_EQ(run(driver, "file|/tmp/frames"), "");
        gui::FileDialogRequest request;
        request.defaultExt = "jpg";
        EXPECT_TRUE(gui::OpenFileDialog(request, chosen));
        EXPECT_EQ(chosen, "/tmp/picked.jpg");
        std::string folder;
        EXPECT_TRUE(gui::SelectFolderDialog("Pick", folder));
        EXPECT_EQ(folder, "/tmp/frames");
        EXPECT_FALSE(gui::OpenFileDialog(request, chosen));
        EXPECT_EQ(asked, 1);
    }
    // The driver gone, its answers are too.
    EXPECT_FALSE(gui::SelectFolderDialog("Pick", chosen));
    EXPECT_EQ(asked, 2);
}

// A drag from a thumbnail onto a cell of the 2 x 2 page, with the points in
// the thumbnail grid's own coordinates.
TEST_F(StepsTest, ADragStepDropsAThumbnailOnTheQuadPage)
{
    host.setCameras({orvfake::NamedCamera("Cam B"), orvfake::NamedCamera("alpha")});
    useHost(false);
    editConfig([](ConfigRecord& c) { c.SetConnectWithMonitoringOff(true); });
    Torvmain& w = start();
    connect();
    StepsDriver driver(w, {});
    EXPECT_EQ(run(driver, "pick|Torvmain|PageControl2|1"), "");
    ASSERT_EQ(w.PageControl2->ActivePage(), w.QuadSheet);
    QApplication::processEvents();
    w.SelectCamera(2);
    const gui::TRect thumb = w.DrawGrid11->CellRect(w.Manager()->GetCamera(2)->ShownIndex() % w.DrawGrid11->ColCount(),
                                                    w.Manager()->GetCamera(2)->ShownIndex() / w.DrawGrid11->ColCount());
    const QPoint from = w.DrawGrid11->viewport()->mapTo(
        w.DrawGrid11, QPoint(thumb.Left + thumb.Width() / 2, thumb.Top + thumb.Height() / 2));
    const gui::TRect cell = w.DrawGrid13->CellRect(1, 1);
    const QPoint to = w.DrawGrid11->mapFromGlobal(
        w.DrawGrid13->viewport()->mapToGlobal(QPoint(cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2)));
    EXPECT_EQ(run(driver, "drag|Torvmain|DrawGrid11|" + std::to_string(from.x()) + "," + std::to_string(from.y()) +
                              "," + std::to_string(to.x()) + "," + std::to_string(to.y())),
              "");
    EXPECT_EQ(w.QuadCameras()[3], 2);
}

// The page setup and print status dialogs open from the main window's File
// menu, the time period picker from the player's Tools menu: steps reach
// them without an opener of their own.
TEST_F(StepsTest, ThePrintDialogsAndThePeriodPickerOpenFromTheirMenus)
{
    host.addGeneratedRecording(1, "2023031514.MJPG", 3);
    useHost(false);
    editConfig([](ConfigRecord& c) { c.SetConnectWithMonitoringOff(true); });
    Torvmain& w = start();
    connect();
    ASSERT_TRUE(orvtest::waitUntil([&] { return w.Connected() && w.CurrentCamera() == 1; }));
    StepsDriver driver(w, {});
    driver.AnswerFileDialogs();
    const std::string movie = home.file("steps.avi");
    std::vector<std::string> opened;
    modalAnswer = [&](gui::TForm& form) {
        if (dynamic_cast<Tpagesetup*>(&form))
            opened.push_back("Tpagesetup");
        else if (dynamic_cast<Tprintstatus*>(&form))
            opened.push_back("Tprintstatus");
        else if (dynamic_cast<Tgetperiod*>(&form))
            opened.push_back("Tgetperiod");
        else if (dynamic_cast<media::TAviCompressionForm*>(&form)) {
            opened.push_back("TAviCompressionForm");
            return int(gui::mrOk); // a movie is made, under the step's file
        } else if (auto* player = dynamic_cast<Tmjpegplayer*>(&form)) {
            opened.push_back("Tmjpegplayer");
            player->show();
            QApplication::processEvents();
            EXPECT_EQ(run(driver, "click|Tmjpegplayer|StopBtn"), "");
            EXPECT_EQ(run(driver, "file|" + movie), "");
            EXPECT_EQ(run(driver, "click|Tmjpegplayer|Convert MJPEG to AVI..."), "");
            player->hide();
        }
        return int(gui::mrCancel);
    };
    EXPECT_EQ(run(driver, "click|Torvmain|Page Setup..."), "");
    EXPECT_EQ(run(driver, "click|Torvmain|Print Status..."), "");
    EXPECT_EQ(run(driver, "pick|Torvmain|PageControl2|2"), "");
    ASSERT_TRUE(orvtest::waitUntil([&] { return !w.RecordingsBrowser()->Files().empty(); }));
    w.RecordingsBrowser()->SetCurrent(0);
    w.OpenRecordingInPlayer(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"Tpagesetup", "Tprintstatus", "Tmjpegplayer", "Tgetperiod",
                                                "TAviCompressionForm"}));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(movie))) << "the step's file answered the save dialog";
    EXPECT_EQ(messages, std::vector<std::string>{});
}

namespace {
std::string ReadText(const std::string& path) { return orvtest::readFile(path); }

// The client run whole on a steps file and sent `signal` once it has run
// them all; its exit, or none when it got no further (errorFile says why).
std::optional<orvtest::ChildProcess::Exit> RunStepsThen(const std::string& steps, const std::string& errorFile,
                                                        int signal)
{
    orvtest::ChildProcess client({orvtest::ClientProgram()},
                                 {{"ORVRC_STEPS", steps}, {"ORVRC_QUIT_AFTER_MS", "120000"}}, errorFile);
    if (!client.started()
        || !orvtest::waitUntil(
            [&] { return ReadText(errorFile).find("orvrc: steps: done") != std::string::npos; }, 120000))
        return std::nullopt;
    client.signal(signal);
    return client.waitForExit();
}
} // namespace

// The client run whole: the steps change the settings through Preferences,
// every message box is echoed and answered, a step that cannot act says so
// and the run goes on.
TEST_F(StepsTest, TheClientRunsAStepsFileUnattended)
{
    const std::string steps = home.file("steps.txt");
    orvtest::writeFile(steps, "key|Torvmain|Torvmain|F4\n"
                              "click|Torvmain|Configure\n"
                              "text|TPreferences|Address|10.1.2.3\n"
                              "text|TPreferences|Port|9001\n"
                              "pick|TPreferences|RefreshTrackBar|4\n"
                              "check|TPreferences|Auto connect on startup|1\n"
                              "click|TPreferences|OK\n"
                              "click|Torvmain|Captions on Pictures...\n"
                              "click|TPreferences|Cancel\n"
                              "click|TPreferences|OK\n");
    const std::string errorFile = home.file("stderr.txt");
    const auto exit = RunStepsThen(steps, errorFile, SIGTERM);
    ASSERT_TRUE(exit.has_value()) << ReadText(errorFile);
    EXPECT_TRUE(exit->exited && exit->code == 0) << ReadText(errorFile);

    const std::string err = ReadText(errorFile);
    for (const char* line : {
             "orvrc: box: Click \"Configure\" to define Orvalen Remote Host details\"\n",
             "orvrc: box: There are no cameras to stop\n",
             "orvrc: box: There are no remote hosts currently defined; click \"New\" to create a new host\n",
             "orvrc: step 10: not done: TPreferences is not showing\n",
         })
        EXPECT_NE(err.find(line), std::string::npos) << line << "\n" << err;
    tregconfig store;
    ConfigRecord config;
    store.ReadConfig(config);
    EXPECT_EQ(config.HostAddress(), "10.1.2.3");
    EXPECT_EQ(config.HostPort(), 9001);
    EXPECT_EQ(config.RefreshInterval(), 1000);
    EXPECT_TRUE(config.AutoConnect());
}

// What the user confirms in Preferences and in Page Setup is in the store
// at once: a client killed right after (no close, nothing written at exit)
// leaves both, the password in its single-byte form.
TEST_F(StepsTest, AKillRightAfterPreferencesAndPageSetupOkLosesNothingConfirmed)
{
    const std::string steps = home.file("steps.txt");
    orvtest::writeFile(steps, "click|Torvmain|Configure\n"
                              "text|TPreferences|Address|10.1.2.3\n"
                              "text|TPreferences|Port|9001\n"
                              "text|TPreferences|Password|p\u20acssw\u20acrd\n"
                              "pick|TPreferences|RefreshTrackBar|4\n"
                              "click|TPreferences|OK\n"
                              "click|Torvmain|Page Setup...\n"
                              "text|Tpagesetup|RowsEdit|3\n"
                              "text|Tpagesetup|ColumnsEdit|4\n"
                              "click|Tpagesetup|OK\n"
                              // Reached only once the dialog has closed and
                              // its command has ended.
                              "key|Torvmain|Torvmain|F4\n");
    const std::string errorFile = home.file("stderr.txt");
    const auto exit = RunStepsThen(steps, errorFile, SIGKILL);
    ASSERT_TRUE(exit.has_value()) << ReadText(errorFile);
    EXPECT_TRUE(!exit->exited && exit->code == SIGKILL) << ReadText(errorFile);
    EXPECT_EQ(ReadText(errorFile).find("not done"), std::string::npos) << ReadText(errorFile);

    tregconfig store;
    ConfigRecord config;
    store.ReadConfig(config);
    EXPECT_EQ(config.HostAddress(), "10.1.2.3");
    EXPECT_EQ(config.HostPort(), 9001);
    EXPECT_EQ(config.Password(), "p\x80ssw\x80rd");
    EXPECT_EQ(config.RefreshInterval(), 1000);
    Extra1Record extra1;
    store.ReadExtra1(extra1);
    EXPECT_EQ(extra1.PrintRows(), 3);
    EXPECT_EQ(extra1.PrintColumns(), 4);
}
