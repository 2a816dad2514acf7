// Start-up and shut-down of the main window: the start line of the event
// log, the records read and written back, the clamps, the start-up password,
// the first showing and the start timer, and the close that writes every
// record once, in order.
#include "app/dialogs/getpwstring.h"
#include "app/main/orvmain.h"
#include "app/program/startup_forms.h"
#include "main_window_fixture.h"
#include "remote/settings/password_scramble.h"
#include "support/read_only_folder.h"
#include "support/test_files.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScreen>
#include <QTextStream>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orv;
using orvtest::MainWindowTest;

namespace {
// Returns the whole file as text, or an empty string when it cannot be opened, so a missing log
// reads as empty.
std::string ReadText(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return "";
    return f.readAll().toStdString();
}

// Answers the password prompt with a text (or cancels with nullptr).
std::function<int(gui::TForm&)> TypePassword(const char* text, int* asked = nullptr)
{
    // For any form other than the password prompt the answer is Cancel. For the prompt it counts
    // the showing and checks the caption, then cancels on a null text or types the text and
    // answers OK.
    return [text, asked](gui::TForm& form) {
        auto* prompt = dynamic_cast<Tgetpwstring*>(&form);
        if (!prompt)
            return int(gui::mrCancel);
        if (asked)
            ++*asked;
        EXPECT_EQ(prompt->Caption(), "Enter Password");
        if (!text)
            return int(gui::mrCancel);
        prompt->Edit1->SetText(text);
        return int(gui::mrOk);
    };
}
} // namespace

TEST_F(MainWindowTest, CreatingTheWindowAppendsOneStartLineToTheEventLog)
{
    start(false);
    const std::string log = ReadText(home.file("events.txt"));
    // rfind with position 0 is a starts-with test. One newline in the whole file means a single
    // line was appended.
    EXPECT_EQ(log.rfind("Orvalen Remote Control started at ", 0), 0u) << log;
    EXPECT_NE(log.find(" on "), std::string::npos);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(home.file("errors.txt"))));
    EXPECT_TRUE(window->EventLog.FileName().find(home.path()) == 0);
}

TEST_F(MainWindowTest, InitWritesBackConfigExtraAndExtra1Only)
{
    start(false);
    // Starting writes back only these three records, of 2944, 264 and 1560 bytes; the other four
    // stay empty.
    EXPECT_EQ(storedValue("CONFIG").size(), 2944);
    EXPECT_EQ(storedValue("EXTRA").size(), 264);
    EXPECT_EQ(storedValue("EXTRA1").size(), 1560);
    for (const char* value : {"DISKMAN", "FTPSETTINGS", "RACSETTINGS", "GALMSET"})
        EXPECT_TRUE(storedValue(value).isEmpty()) << value;
}

// A kill during a save leaves the atomic replace's temporary file in the
// store: the next start removes it (one written in the last minute may be
// another running copy's write and stays), and touches nothing else.
TEST_F(MainWindowTest, TheStartRemovesTheTemporaryFilesAKilledSaveLeftInTheStore)
{
    // Writing an unchanged CONFIG creates the key's folder, where the other files are then placed.
    editConfig([](ConfigRecord&) {}); // the key's folder
    const std::time_t now = std::time(nullptr);
    const struct {
        const char* name;
        std::time_t written;
        bool stays;
    } files[] = {
        {".orvtmp-Xk3bQ9", now - 3600, false},
        {".orvtmp-Pq8Zr2", now + 60, true},
        {"NOTES", now - 3600, true},
    };
    for (const auto& f : files) {
        ASSERT_TRUE(orvtest::writeFile(registryFile(f.name), std::string(2944, 'x')));
        // Both the access and the modification time are set to the row's time, so the age the
        // start sees is the one the row gives.
        const timespec times[2] = {{f.written, 0}, {f.written, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, registryFile(f.name).c_str(), times, 0), 0);
    }
    start(false);
    for (const auto& f : files)
        EXPECT_EQ(QFileInfo::exists(QString::fromStdString(registryFile(f.name))), f.stays) << f.name;
    // Removing the files raises no message.
    EXPECT_TRUE(messages.empty());
}

// The start step (host hint, auto connect) runs half a second after the
// window shows, not before: a lower bound, which load cannot break.
TEST_F(MainWindowTest, TheStartStepWaitsHalfASecondAfterTheWindowShows)
{
    useHost(false);
    editConfig([](ConfigRecord& c) { c.SetHostAddress(""); });
    QElapsedTimer clock;
    clock.start();
    start();
    ASSERT_TRUE(orvtest::waitUntil([&] { return !messages.empty(); }, 5000));
    EXPECT_GE(clock.elapsed(), 450); // 500 ms, less what a coarse timer may fire early
}

TEST_F(MainWindowTest, AFreshStoreAsksForHostDetailsAndDoesNotConnect)
{
    useHost(false);
    // With an empty host address the store counts as fresh.
    editConfig([](ConfigRecord& c) { c.SetHostAddress(""); });
    start();
    ASSERT_TRUE(orvtest::waitUntil([&] { return !messages.empty(); }, 10000));
    EXPECT_EQ(messages, (std::vector<std::string>{"Click \"Configure\" to define Orvalen Remote Host details\""}));
    // Another 300 ms of events gives a late connect attempt time to show before the checks.
    orvtest::pumpFor(300);
    EXPECT_EQ(host.countOf(731), 0);
    EXPECT_EQ(window->ToolButton4->Caption(), "Connect");
}

TEST_F(MainWindowTest, AutoConnectWithoutAHostShowsTheHintThenTheConnectFailure)
{
    // Auto connect with no host set: the hint comes first, then the failed connect, and nothing
    // else. The window is left idle with its button still reading Connect.
    editConfig([](ConfigRecord& c) { c.SetAutoConnect(true); });
    start();
    ASSERT_TRUE(orvtest::waitUntil([&] { return messages.size() >= 2; }, 10000));
    EXPECT_EQ(messages[0], "Click \"Configure\" to define Orvalen Remote Host details\"");
    EXPECT_EQ(messages[1].rfind("Connect Failure : code was ", 0), 0u) << messages[1];
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(window->ToolButton4->Caption(), "Connect");
    EXPECT_FALSE(window->Connecting());
}

TEST_F(MainWindowTest, TheStartTimerIsArmedOnceAndTheColourWarningShownOnce)
{
    // A depth of 8 bits, 256 colours, triggers the colour warning. Showing, minimising, hiding and
    // showing again must neither show it twice nor arm the start timer again.
    colorDepth = 8;
    useHost(false);
    start(false);
    window->show();
    window->SetWindowState(gui::TWindowState::wsMinimized);
    window->hide();
    window->show();
    const std::string warning =
        "The System is running with 256 or fewer colors. Orvalen will perform all image manipulation in 24-bit "
        "color. However it will be unable to display all these colors and some screen corruption will occur.";
    EXPECT_EQ(messages, (std::vector<std::string>{warning}));
    EXPECT_TRUE(window->starttimer.Enabled());
    EXPECT_EQ(window->ColorDepth(), 8);
    ASSERT_TRUE(orvtest::waitUntil([&] { return !window->starttimer.Enabled(); }, 10000));
    EXPECT_EQ(messages.size(), 1u); // a host is set: no hint
}

TEST_F(MainWindowTest, StoredSizesOutsideTheirRangesAreClamped)
{
    // Rows and columns keep values 1 to 6, and cell sizes keep 60 to 350 across and 60 to 290
    // down. A value outside falls back to its default, 1 or 160 x 120, not to the nearest bound,
    // so 7 rows become 1 and 351 across becomes 160.
    struct { int rows, cols, width, height; int wantRows, wantCols, wantWidth, wantHeight; } cases[] = {
        {0, 7, 59, 59, 1, 1, 160, 120},
        {1, 6, 60, 60, 1, 6, 60, 60},
        {6, 1, 350, 290, 6, 1, 350, 290},
        {7, 0, 351, 291, 1, 1, 160, 120},
    };
    for (const auto& k : cases) {
        editExtra1([&](Extra1Record& r) {
            r.SetPrintRows(k.rows);
            r.SetPrintColumns(k.cols);
        });
        editDiskMan([&](DiskManRecord& r) {
            r.SetCellWidth(k.width);
            r.SetCellHeight(k.height);
        });
        Torvmain& w = start(false);
        EXPECT_EQ(w.PrintRows(), k.wantRows);
        EXPECT_EQ(w.PrintColumns(), k.wantCols);
        EXPECT_EQ(w.DrawGrid11->DefaultColWidth(), k.wantWidth) << k.width;
        EXPECT_EQ(w.DrawGrid11->DefaultRowHeight(), k.wantHeight) << k.height;
        // The forms are destroyed so the next start builds a new window from the edited records.
        FormRegistry::Instance().DestroyAll();
    }
}

TEST_F(MainWindowTest, InitSetsTheDefaultsOfTheWindowState)
{
    editConfig([](ConfigRecord& c) {
        c.SetOverallFpsChecked(true);
        c.SetPanelWidth(250);
    });
    Torvmain& w = start(false);
    // Quad cameras start as 1 to 4 with no zoom mode, and the stored FPS check and panel width of
    // 250 are applied.
    EXPECT_EQ(w.QuadCameras(), (std::array<int32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(w.ZoomMode(), -1);
    EXPECT_TRUE(w.OverallFramesPerSecOFPS1->Checked());
    EXPECT_EQ(w.Docking().Extent(w.pagecontrol1), 250);
    EXPECT_EQ(w.PageControl2->ActivePage(), w.SinglePictureSheet);
    EXPECT_FALSE(w.CaptionSettings.CaptionsOn());
    EXPECT_EQ(gui::HintHidePause(), 4000);
    // With no data folder stored, the program folder is used and becomes the current directory,
    // written with a trailing slash.
    EXPECT_EQ(w.DataFolderPath(), w.ProgramFolderPath());
    EXPECT_EQ(QDir::currentPath().toStdString() + "/", w.DataFolderPath());
    ASSERT_NE(w.Manager(), nullptr);
    EXPECT_EQ(w.Manager()->GetCount(), 0);
}

TEST_F(MainWindowTest, AStoredDataFolderThatExistsBecomesTheCurrentDirectory)
{
    const std::string data = home.file("pictures");
    QDir().mkpath(QString::fromStdString(data));
    // The EXTRA record is written straight to the store before the window starts.
    orv::tregconfig store;
    ExtraRecord extra;
    extra.SetDataFolder(data);
    store.WriteExtra(extra);
    start(false);
    // The stored folder is taken with a slash added, and the process changes into it.
    EXPECT_EQ(window->DataFolderPath(), data + "/");
    EXPECT_EQ(QDir::currentPath().toStdString(), data);
}

TEST_F(MainWindowTest, CloseWritesEveryRecordOnceAndTheWindowComesBackAsItWas)
{
    Torvmain& w = start();
    // Size, panel width and the alarm button are changed so the close has new values to write.
    w.resize(700, 500);
    w.Docking().SetExtent(w.pagecontrol1, 260);
    w.alarmbtn->SetDown(true);
    w.close();
    for (const char* value : {"CONFIG", "EXTRA", "FTPSETTINGS", "RACSETTINGS", "EXTRA1", "DISKMAN"})
        EXPECT_FALSE(storedValue(value).isEmpty()) << value;
    // GALMSET stays unwritten by the close.
    EXPECT_TRUE(storedValue("GALMSET").isEmpty());
    orv::tregconfig store;
    Extra1Record extra1;
    store.ReadExtra1(extra1);
    EXPECT_TRUE(extra1.AlarmsOffDown());
    EXPECT_FALSE(extra1.TimerOffDown());
    DiskManRecord diskman;
    store.ReadDiskMan(diskman);
    EXPECT_TRUE(diskman.TouchedFlag());

    // Closing again writes nothing.
    QFile::remove(QString::fromStdString(registryFile("DISKMAN")));
    gui::TCloseAction action = gui::TCloseAction::caHide;
    w.FormClose(&w, action);
    EXPECT_TRUE(storedValue("DISKMAN").isEmpty());
    EXPECT_EQ(w.QuadCameras(), (std::array<int32_t, 4>{0, 0, 0, 0}));
    FormRegistry::Instance().DestroyAll();

    // A new window takes back the size and panel width written at the close, in the normal state.
    Torvmain& again = start(false);
    EXPECT_EQ(again.width(), 700);
    EXPECT_EQ(again.height(), 500);
    EXPECT_EQ(again.Docking().Extent(again.pagecontrol1), 260);
    EXPECT_EQ(again.WindowState(), gui::TWindowState::wsNormal);
}

// A store that can be read but not written (a read-only folder, or no key
// yet under a read-only folder): the window starts with what could be read,
// says once where and why settings cannot be saved, and the close neither
// fails nor says it again.
TEST_F(MainWindowTest, ASettingsStoreThatCannotBeWrittenStartsWithWhatItReadAndSaysSoOnce)
{
    // The key folder is the folder holding CONFIG's file.
    const std::string keyFolder = registryFile("CONFIG").substr(0, registryFile("CONFIG").rfind('/'));
    // Two passes: with the key present its folder is made read-only; without it the registry root
    // is, so the key cannot even be created.
    for (bool keyExists : {true, false}) {
        messages.clear();
        QDir(QString::fromStdString(home.registryPath())).removeRecursively();
        QDir().mkpath(QString::fromStdString(home.registryPath()));
        if (keyExists) {
            editConfig([](ConfigRecord& c) {
                c.SetHostAddress("192.0.2.7");
                c.SetPanelWidth(250);
            });
        }
        const QByteArray before = storedValue("CONFIG");
        const std::string readOnly = keyExists ? keyFolder : home.registryPath();
        // The owner keeps read and write on CONFIG and others get read, so the file stays readable
        // with the folder locked.
        if (keyExists) // readable by anyone, as a user's own files are to that user
            QFile::setPermissions(QString::fromStdString(registryFile("CONFIG")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        {
            orvtest::ScopedReadOnlyFolder guard(readOnly);
            // The checks need the folder read-only, so the pass stops if the guard could not make
            // it so.
            ASSERT_TRUE(guard.active()) << readOnly;
            Torvmain& w = start(false);
            EXPECT_EQ(w.CONFIG.HostAddress(), keyExists ? "192.0.2.7" : "");
            // With no key nothing is read, and the panel takes its built-in width of 222.
            EXPECT_EQ(w.Docking().Extent(w.pagecontrol1), keyExists ? 250 : 222);
            ASSERT_EQ(messages.size(), 1u) << keyExists;
            EXPECT_EQ(messages[0].rfind("Settings cannot be saved:\n", 0), 0u) << messages[0];
            // The one message names the read-only path in quotes and carries the system's reason.
            EXPECT_NE(messages[0].find("\"" + readOnly), std::string::npos) << messages[0];
            EXPECT_NE(messages[0].find("Permission denied"), std::string::npos) << messages[0];
            w.close();
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(messages.size(), 1u) << "told once";
            FormRegistry::Instance().DestroyAll();
        }
        EXPECT_EQ(storedValue("CONFIG"), before) << "nothing written, nothing lost";
    }
}

TEST_F(MainWindowTest, AMaximisedWindowStartsMaximised)
{
    Torvmain& w = start();
    w.SetWindowState(gui::TWindowState::wsMaximized);
    w.close();
    orv::tregconfig store;
    ExtraRecord extra;
    store.ReadExtra(extra);
    EXPECT_EQ(extra.WindowState(), ExtraRecord::kStateMaximised);
    FormRegistry::Instance().DestroyAll();
    EXPECT_EQ(start(false).WindowState(), gui::TWindowState::wsMaximized);
}

// A value that cannot be written stops the writing there: the records before
// it are written, the ones after are not, and the window still closes.
TEST_F(MainWindowTest, CloseWritesEveryRecordThatCanBeWrittenAndReportsTheOneThatCannot)
{
    // The order in which the close writes the six records.
    const std::vector<std::string> order = {"CONFIG", "EXTRA", "FTPSETTINGS", "RACSETTINGS", "EXTRA1", "DISKMAN"};
    for (size_t blocked = 0; blocked < order.size(); ++blocked) {
        Torvmain& w = start();
        for (const std::string& value : order)
            QFile::remove(QString::fromStdString(registryFile(value)));
        // A folder with a child at the value's path makes the rename over it fail, so that one
        // record cannot be written.
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(registryFile(order[blocked]) + "/x")));
        messages.clear();
        w.close();
        EXPECT_FALSE(w.isVisible());
        // One message reports the blocked record, and each other record, removed before the close,
        // is written again.
        EXPECT_EQ(messages.size(), 1u) << order[blocked];
        for (size_t i = 0; i < order.size(); ++i) {
            if (i == blocked)
                continue;
            EXPECT_FALSE(storedValue(order[i]).isEmpty()) << order[i] << " with " << order[blocked] << " blocked";
        }
        FormRegistry::Instance().DestroyAll();
        // The blocking folder is removed so the next pass can write that record.
        QDir(QString::fromStdString(registryFile(order[blocked]))).removeRecursively();
    }
}

// Each record lands by a rename over its value: watching the key folder for
// renames shows the order of the writes.
TEST_F(MainWindowTest, CloseWritesTheRecordsOnceEachInTheirOrder)
{
    Torvmain& w = start();
    const std::string key = registryFile("CONFIG").substr(0, registryFile("CONFIG").rfind('/'));
    // A non-blocking descriptor makes read fail once the queued events are drained, which ends the
    // loop below.
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(fd, 0);
    // IN_MOVED_TO reports each file renamed into the key folder, with its name.
    ASSERT_GE(inotify_add_watch(fd, key.c_str(), IN_MOVED_TO), 0);
    w.close();
    std::vector<std::string> written;
    // The buffer is aligned for inotify_event so its headers can be read in place.
    alignas(inotify_event) char buf[8192];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            auto* ev = reinterpret_cast<inotify_event*>(buf + at);
            if (ev->len)
                written.emplace_back(ev->name);
            // Each event is a header followed by len bytes of name, so the next one starts after
            // both.
            at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        }
    }
    close(fd);
    EXPECT_EQ(written, (std::vector<std::string>{"CONFIG", "EXTRA", "FTPSETTINGS", "RACSETTINGS", "EXTRA1", "DISKMAN"}));
}

TEST_F(MainWindowTest, TheNewerVersionNoticeIsShownAtClose)
{
    Torvmain& w = start();
    // A newer version set while running is announced when the window closes, with the version text
    // in the first message.
    w.SetNewerVersion("Z20051001");
    w.close();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].rfind("A newer version is Orvalen Remote Control  is now available : Z20051001\n", 0), 0u)
        << messages[0];
}

// Only a user password is set: it is asked for all the same.
TEST_F(MainWindowTest, AWrongStartupPasswordEndsTheProgramAndStartsNoVersionCheck)
{
    editExtra1([](Extra1Record& r) {
        r.SetUserPasswordRequired(true);
        r.SetScrambledUserPassword(ScramblePassword("letmein"));
    });
    editConfig([](ConfigRecord& c) { c.SetNoVersionCheck(false); });
    int asked = 0;
    // The prompt is answered with a wrong password, and the number of prompts is counted.
    modalAnswer = TypePassword("wrong", &asked);
    int checks = 0;
    // StartVersionCheck is replaced before Init, so the counter records any check Init would
    // start.
    window = FormRegistry::Instance().Create<Torvmain>();
    window->StartVersionCheck = [&] { ++checks; };
    window->Init();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(sawMessage("Incorrect Password - Program Terminating"));
    EXPECT_TRUE(Application::instance().terminated());
    EXPECT_EQ(checks, 0);
    // The log-off controls stay hidden after a failed password.
    EXPECT_FALSE(window->LogOffAdministrator1->Visible());
    EXPECT_NE(window->Manager(), nullptr); // the rest of Init ran
}

TEST_F(MainWindowTest, TheRightStartupPasswordShowsTheLogOffControls)
{
    editExtra1([](Extra1Record& r) {
        r.SetUserPasswordRequired(true);
        r.SetScrambledAdminPassword(ScramblePassword("boss"));
        r.SetScrambledUserPassword(ScramblePassword("letmein"));
    });
    editConfig([](ConfigRecord& c) { c.SetNoVersionCheck(false); });
    // Either stored password is accepted at start-up. The window remembers the typed one in
    // scrambled form and starts one version check.
    for (const char* typed : {"letmein", "boss"}) {
        modalAnswer = TypePassword(typed);
        int checks = 0;
        window = FormRegistry::Instance().Create<Torvmain>();
        window->StartVersionCheck = [&] { ++checks; };
        window->Init();
        EXPECT_FALSE(Application::instance().terminated()) << typed;
        EXPECT_EQ(checks, 1);
        EXPECT_TRUE(window->LogOffAdministrator1->Visible());
        EXPECT_EQ(window->RememberedPassword(), ScramblePassword(typed));
        FormRegistry::Instance().DestroyAll();
    }
}

TEST_F(MainWindowTest, WithoutThePasswordFlagNobodyIsAskedAndTheVersionCheckFollowsItsFlag)
{
    // Without the password flag the prompt never opens, and the version check runs once unless
    // NoVersionCheck is set.
    int asked = 0;
    modalAnswer = TypePassword("x", &asked);
    for (bool noCheck : {false, true}) {
        editConfig([&](ConfigRecord& c) { c.SetNoVersionCheck(noCheck); });
        int checks = 0;
        window = FormRegistry::Instance().Create<Torvmain>();
        window->StartVersionCheck = [&] { ++checks; };
        window->Init();
        EXPECT_EQ(checks, noCheck ? 0 : 1);
        FormRegistry::Instance().DestroyAll();
    }
    EXPECT_EQ(asked, 0);
}

TEST_F(MainWindowTest, AStoredCameraBarFlagWithoutABarClosesCleanly)
{
    // The flag says a camera bar was shown, and closing with no bar keeps the flag as it was.
    editExtra1([](Extra1Record& r) { r.SetCameraBarShown(true); });
    Torvmain& w = start();
    w.close();
    orv::tregconfig store;
    Extra1Record extra1;
    store.ReadExtra1(extra1);
    EXPECT_TRUE(extra1.CameraBarShown());
}

TEST_F(MainWindowTest, TheFormsAreCreatedInTheirStartUpOrderMainWindowFirst)
{
    CreateStartupFormsInOrder(FormRegistry::Instance());
    const std::vector<gui::TForm*> forms = FormRegistry::Instance().Forms();
    // 47 forms are created: the main window first, then a fixed order whose start, 23rd entry and
    // end are checked.
    ASSERT_EQ(forms.size(), 47u);
    EXPECT_NE(dynamic_cast<Torvmain*>(forms.front()), nullptr);
    const std::vector<std::string> names = {"orvmain", "splash1", "waitform", "loadprog", "loadingwc", "imageproc"};
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(forms[i]->objectName().toStdString(), names[i]);
    EXPECT_EQ(forms.back()->objectName().toStdString(), "patrol_schedule_edit");
    EXPECT_EQ(forms[22]->objectName().toStdString(), "getpwstring");
}

TEST_F(MainWindowTest, TheFrameBitmapsAreRaisedWithASunkenTop)
{
    Torvmain& w = start(false);
    // Both 64 x 64 bitmaps have a raised outer frame, highlight on the left and shadow on the
    // right and bottom. Inside it is a sunken frame with the colours swapped. Bitmap 0's face is
    // the button face colour, bitmap 1's the shadow colour.
    for (int i = 0; i < 2; ++i) {
        const gui::TBitmap& b = w.FrameBitmap(i);
        ASSERT_EQ(b.Width(), 64);
        ASSERT_EQ(b.Height(), 64);
        const QImage& img = b.Image();
        const auto at = [&](int x, int y) { return gui::FromQColor(img.pixelColor(x, y)); };
        EXPECT_EQ(at(0, 0), gui::ColorToRGB(i == 0 ? gui::clBtnFace : gui::clBtnShadow));
        EXPECT_EQ(at(2, 30), gui::ColorToRGB(gui::clBtnHighlight)); // raised: left edge
        EXPECT_EQ(at(61, 30), gui::ColorToRGB(gui::clBtnShadow));   // raised: right edge
        EXPECT_EQ(at(30, 61), gui::ColorToRGB(gui::clBtnShadow));   // raised: bottom edge
        EXPECT_EQ(at(4, 20), gui::ColorToRGB(gui::clBtnShadow));    // sunken: left edge
        EXPECT_EQ(at(58, 20), gui::ColorToRGB(gui::clBtnHighlight)); // sunken: right edge
        EXPECT_EQ(at(30, 42), gui::ColorToRGB(gui::clBtnHighlight)); // sunken: bottom at 43
        EXPECT_EQ(at(30, 50), gui::ColorToRGB(i == 0 ? gui::clBtnFace : gui::clBtnShadow));
    }
}

// The check before a command: an administrator password that is not set
// opens nothing, so a cancelled prompt is no way in.
TEST_F(MainWindowTest, TheActionPasswordCheckAcceptsOnlyAStoredPassword)
{
    // With no administrator password set, a cancelled prompt and an empty entry both fail, while
    // the user password still passes. Every case asks exactly once.
    struct {
        const char* admin;
        const char* user;
        const char* typed; // nullptr: the prompt is cancelled
        bool passes;
    } cases[] = {
        {"boss", "letmein", "boss", true},
        {"boss", "letmein", "letmein", true},
        {"boss", "letmein", "guess", false},
        {"boss", "letmein", nullptr, false},
        {"", "letmein", nullptr, false},
        {"", "letmein", "", false},
        {"", "letmein", "letmein", true},
    };
    for (const auto& k : cases) {
        editExtra1([&](Extra1Record& r) {
            r.SetPasswordForEverything(true);
            // An empty administrator password is stored as an empty string, not as a scrambled
            // empty text.
            r.SetScrambledAdminPassword(k.admin[0] ? ScramblePassword(k.admin) : std::string());
            r.SetScrambledUserPassword(ScramblePassword(k.user));
        });
        int asked = 0;
        modalAnswer = TypePassword(k.typed, &asked);
        Torvmain& w = start(false);
        const std::string label = std::string(k.admin) + "/" + k.user + "/" + (k.typed ? k.typed : "(cancelled)");
        bool passed = true;
        try {
            // A failed check throws an exception with the text "Incorrect Password". A passed one
            // returns and shows the log-off controls.
            w.ConfirmActionPassword();
        } catch (const std::exception& e) {
            passed = false;
            EXPECT_STREQ(e.what(), "Incorrect Password") << label;
        }
        EXPECT_EQ(passed, k.passes) << label;
        EXPECT_EQ(asked, 1) << label;
        EXPECT_EQ(w.LogOffAdministrator1->Visible(), k.passes) << label;
        FormRegistry::Instance().DestroyAll();
    }
}

// Sizes from the store are not trusted: extreme ones leave a usable window.
TEST_F(MainWindowTest, ADamagedStoredWindowSizeIsBounded)
{
    // The largest and a negative stored width both leave a window no wider or taller than 16384
    // and at least 1 wide.
    for (auto [width, height] : {std::pair{INT32_MAX, INT32_MAX}, std::pair{-5, 0}}) {
        editConfig([&](ConfigRecord& c) {
            c.SetWindowWidth(width);
            c.SetWindowHeight(height);
        });
        Torvmain& w = start();
        EXPECT_LE(w.width(), 16384) << width;
        EXPECT_LE(w.height(), 16384) << height;
        EXPECT_GE(w.width(), 1) << width;
        FormRegistry::Instance().DestroyAll();
    }
}

// A damaged stored size is not taken, nor written back at the close: the
// window opens at the default size in the middle of the screen.
TEST_F(MainWindowTest, AStoredSizeThatDoesNotFitTheScreenOpensTheDefaultCentred)
{
    // Sizes that do not fit the screen or have a zero side fall back to 640 x 480, while 700 x 500
    // fits and is kept.
    struct { int32_t width, height; bool kept; } cases[] = {
        {1, 16384, false}, {16384, 19, false}, {100000, 100000, false}, {0, 480, false}, {700, 500, true},
    };
    for (const auto& k : cases) {
        editConfig([&](ConfigRecord& c) {
            c.SetWindowWidth(k.width);
            c.SetWindowHeight(k.height);
        });
        Torvmain& w = start(false);
        const QRect area = w.screen()->availableGeometry();
        const QSize want = k.kept ? QSize(k.width, k.height) : QSize(640, 480);
        // The kept case needs a screen of at least 700 x 500.
        ASSERT_TRUE(area.width() >= 700 && area.height() >= 500) << "a screen too small for the cases";
        EXPECT_EQ(w.size(), want) << k.width << " x " << k.height;
        if (!k.kept) {
            // The default window is centred in the available area: on a 1920 x 1080 area at 0,0 it
            // sits at 640,300.
            EXPECT_EQ(w.pos(), area.topLeft() + QPoint((area.width() - 640) / 2, (area.height() - 480) / 2))
                << k.width << " x " << k.height;
        }
        w.close();
        ConfigRecord stored;
        orv::tregconfig().ReadConfig(stored);
        // The close writes back the size shown, so a rejected size is replaced in the store by the
        // default.
        EXPECT_EQ(QSize(stored.WindowWidth(), stored.WindowHeight()), want) << k.width << " x " << k.height;
        FormRegistry::Instance().DestroyAll();
    }
}

TEST_F(MainWindowTest, ExtremeStoredPanelAndWindowSizesLeaveAUsableWindow)
{
    for (int32_t panel : {INT32_MAX, -5}) {
        editConfig([&](ConfigRecord& c) { c.SetPanelWidth(panel); });
        Torvmain& w = start();
        // The resize timer's handler is run directly to lay out the panels. The side panel keeps
        // at least 30 pixels and the main panel some width.
        w.resizetimerTimer();
        EXPECT_GE(w.pagecontrol1->width(), 30) << panel;
        EXPECT_GT(w.MainPanel->width(), 0) << panel;
        FormRegistry::Instance().DestroyAll();
    }
}
