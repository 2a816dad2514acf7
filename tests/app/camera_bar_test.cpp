// The camera bar with the main window (offscreen, so the bar floats or keeps
// its edge without reserving it): the hidden "cambar" button opens and
// releases it whatever an earlier run stored, the bar's menu drives the
// window, a bar closed from its menu is forgotten and the next press makes a
// fresh one, closing the window saves and frees the bar, and "Exit" from the
// bar's own menu frees the bar only once that menu item has returned; the
// steps of an unattended run reach the bar and the LED colours form, and
// ORVRC_CAMBAR opens the bar at an edge in a run of the client itself.
#include "app/dialogs/ledcolors.h"
#include "app/dialogs/quickbar.h"
#include "app/program/cambar_switch.h"
#include "app/program/steps_driver.h"
#include "child_process.h"
#include "app/program/steps_file.h"
#include "main_window_fixture.h"
#include "media/appbar/cambar_data.h"
#include "remote/protocol/request_codes.h"
#include "support/test_files.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <csignal>

using namespace orv;
using orvtest::MainWindowTest;

namespace {

class CameraBarTest : public MainWindowTest {
protected:
    // A host is set, so a start timer that fires while a test still runs
    // (a loaded machine) shows no hint to configure one.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        editConfig([](ConfigRecord& c) { c.SetHostAddress("127.0.0.1"); });
    }
    // Connected to two cameras, polling off.
    Torvmain& connected()
    {
        host.setCameras({orvfake::NamedCamera("Cam A"), orvfake::NamedCamera("Cam B")});
        useHost(false);
        editConfig([](ConfigRecord& c) { c.SetConnectWithMonitoringOff(true); });
        Torvmain& w = start();
        connect();
        EXPECT_TRUE(w.Connected());
        return w;
    }
    // Opens the bar with its hidden button, as a click does.
    Tquickbar& openBar(Torvmain& w)
    {
        w.Button2->Click();
        EXPECT_NE(w.CameraBar(), nullptr);
        w.CameraBar()->Settings().SetSlideEffect(false); // every step lands at once
        return *w.CameraBar();
    }
    static gui::TMenuItem& Item(Tquickbar& bar, const std::string& caption)
    {
        for (int i = 0; i < bar.popMenu.Items().Count(); ++i)
            if (bar.popMenu.Items().Items(i)->Caption() == caption)
                return *bar.popMenu.Items().Items(i);
        ADD_FAILURE() << "no item " << caption;
        return *bar.popMenu.Items().Items(0);
    }
};

bool StoredRecord(media::CamBarData& read)
{
    read = media::CamBarData(1, 1);
    return media::LoadCamBarData(read);
}

} // namespace

TEST_F(CameraBarTest, TheHiddenButtonOpensAndReleasesTheBarWhateverAnEarlierRunStored)
{
    editExtra1([](Extra1Record& r) { r.SetCameraBarShown(true); }); // left from an earlier run
    Torvmain& w = start();
    ASSERT_EQ(w.CameraBar(), nullptr);

    Tquickbar& bar = openBar(w); // no bar yet: this press opens one
    QPointer<Tquickbar> opened = &bar;
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.Caption(), "CamBar");
    EXPECT_TRUE(w.EXTRA1.CameraBarShown());
    EXPECT_TRUE(w.Button2->Down());
    EXPECT_TRUE(w.Button2->isEnabled());

    bar.SetEdge(media::abeLeft);
    w.Button2->Click(); // the bar saves its place, hides and goes
    EXPECT_TRUE(opened.isNull());
    EXPECT_EQ(w.CameraBar(), nullptr);
    EXPECT_FALSE(w.EXTRA1.CameraBarShown());
    EXPECT_FALSE(w.Button2->Down());
    media::CamBarData read(1, 1);
    ASSERT_TRUE(StoredRecord(read));
    EXPECT_EQ(read.Edge(), media::abeLeft);
    EXPECT_EQ(read.MinWidth(), 124);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CameraBarTest, ClosedFromItsMenuTheBarIsForgottenAndTheButtonMakesAFreshOne)
{
    Torvmain& w = start();
    Tquickbar& bar = openBar(w);
    QPointer<Tquickbar> first = &bar;
    bar.SetEdge(media::abeTop);
    Item(bar, "&Close Cambar").Action()->trigger();
    EXPECT_EQ(w.CameraBar(), nullptr);
    EXPECT_FALSE(w.EXTRA1.CameraBarShown());
    EXPECT_FALSE(w.Button2->Down());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    Tquickbar& fresh = openBar(w);
    EXPECT_EQ(fresh.Settings().Edge(), media::abeFloat) << "a fresh bar, not the one docked at the top";
    EXPECT_EQ(fresh.WindowRect().ToQRect(), QRect(454, 512, 178, 145)) << "its design place and size";
    EXPECT_TRUE(w.Button2->Down());
}

TEST_F(CameraBarTest, TheBarsMenuKeysAndPictureDriveTheWindow)
{
    Torvmain& w = connected();
    Tquickbar& bar = openBar(w);

    Item(bar, "Start All Cameras").Action()->trigger();
    EXPECT_EQ(host.countOf(RequestStartAll), 1);
    w.Manager()->GetCamera(2)->SetRunning(1);
    Item(bar, "Stop All Cameras").Action()->trigger();
    EXPECT_EQ(host.countOf(RequestStopAll), 1);
    w.stopbtntimer.SetEnabled(false);

    w.showMinimized();
    Item(bar, "Restore Orvalen").Action()->trigger();
    EXPECT_EQ(w.WindowState(), gui::TWindowState::wsNormal);
    EXPECT_TRUE(w.isVisible());

    w.hide();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), bar.imgmenu->mapToGlobal(QPointF(5, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar.imgmenu, &dbl);
    EXPECT_TRUE(w.isVisible()) << "a double click on the menu image shows the window";

    // Keys on the bar, where the window system sends them.
    bar.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : &bar;
    QTest::keyPress(focused, Qt::Key_Shift);
    EXPECT_EQ(w.LastShiftState(), gui::ssShift);
    QTest::keyRelease(focused, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(w.LastShiftState(), 0u);

    // The window tells the bar which camera it shows.
    w.ShowCurrentCamera(2);
    EXPECT_EQ(bar.ShownCamera(), 2);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CameraBarTest, AThumbnailDraggedOntoTheBarIsTakenAndAddsNothing)
{
    Torvmain& w = connected();
    w.setGeometry(0, 0, 500, 400);
    Tquickbar& bar = openBar(w);
    bar.SetEdge(media::abeRight); // clear of the window
    QCoreApplication::processEvents();
    const gui::TRect cell = w.DrawGrid11->CellRect(0, 0);
    const QPoint from(cell.Left + 9, cell.Top + 9);
    QWidget* grid = w.DrawGrid11->viewport();
    const QPoint onBar = grid->mapFromGlobal(bar.tbrQuickBar->mapToGlobal(QPoint(30, 30)));
    QTest::mousePress(grid, Qt::LeftButton, {}, from);
    QTest::mouseMove(grid, from + QPoint(10, 2));
    QTest::mouseMove(grid, onBar);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, onBar);
    EXPECT_EQ(bar.tbrQuickBar->Drops, 1);
    EXPECT_TRUE(bar.tbrQuickBar->findChildren<gui::TToolButton*>().isEmpty());
}

TEST_F(CameraBarTest, ClosingTheWindowSavesAndFreesTheBar)
{
    Torvmain& w = start();
    QPointer<Tquickbar> bar = &openBar(w);
    bar->SetEdge(media::abeBottom);
    w.close();
    EXPECT_TRUE(bar.isNull());
    media::CamBarData read(1, 1);
    ASSERT_TRUE(StoredRecord(read));
    EXPECT_EQ(read.Edge(), media::abeBottom);
    EXPECT_TRUE(w.EXTRA1.CameraBarShown()) << "the stored flag says the bar was shown";
}

// "Exit" on the bar closes the main window, which releases the bar while
// the bar's menu item still runs (the sanitizer build catches a bar freed
// under it).
TEST_F(CameraBarTest, ExitFromTheBarsMenuClosesTheWindowAndFreesTheBarAfterTheItem)
{
    Torvmain& w = start();
    gui::TForm::SetMainForm(&w);
    QPointer<Tquickbar> bar = &openBar(w);
    Item(*bar, "Exit").Action()->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(Application::instance().terminated());
    EXPECT_EQ(w.CameraBar(), nullptr);
    media::CamBarData read(1, 1);
    EXPECT_TRUE(StoredRecord(read)) << "saved as the window closed";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(bar.isNull());
}

// An unattended run's steps open the bar as its hidden button does and
// choose its menu's items by caption.
TEST_F(CameraBarTest, StepsOpenTheBarAndChooseItsItems)
{
    Torvmain& w = start();
    StepsDriver driver(w, {});
    const auto run = [&](const std::string& line) {
        std::vector<std::string> errors;
        const std::vector<Step> steps = ParseSteps(line, errors);
        std::string why = errors.empty() ? "" : errors.front();
        if (steps.size() == 1)
            driver.Run(steps.front(), why);
        return why;
    };
    EXPECT_EQ(run("open|Tquickbar"), "");
    ASSERT_NE(w.CameraBar(), nullptr);
    EXPECT_TRUE(w.Button2->Down());
    EXPECT_EQ(run("click|Tquickbar|Stop All Cameras"), "");
    EXPECT_EQ(messages, std::vector<std::string>{"There are no cameras to stop"});
    EXPECT_EQ(run("click|Tquickbar|Close Cambar"), "");
    EXPECT_EQ(w.CameraBar(), nullptr);
    EXPECT_FALSE(w.Button2->Down());
    EXPECT_EQ(run("open|Tledcolors"), "");
    EXPECT_TRUE(FormRegistry::Instance().Get<Tledcolors>().isVisible());
}

TEST(CameraBarSwitch, NamesTheEdges)
{
    EXPECT_EQ(CameraBarEdgeOf("float"), media::abeFloat);
    EXPECT_EQ(CameraBarEdgeOf("left"), media::abeLeft);
    EXPECT_EQ(CameraBarEdgeOf("top"), media::abeTop);
    EXPECT_EQ(CameraBarEdgeOf("right"), media::abeRight);
    EXPECT_EQ(CameraBarEdgeOf("bottom"), media::abeBottom);
    for (const char* other : {"", "Left", "unknown", "4", "left "})
        EXPECT_FALSE(CameraBarEdgeOf(other).has_value()) << other;
}

// The client run whole with ORVRC_CAMBAR: the bar opens at the edge named,
// and the close saves it there; a value naming no edge opens nothing.
TEST_F(CameraBarTest, TheSwitchOpensTheBarAtItsEdgeInAnUnattendedRun)
{
    const std::string errorFile = home.file("stderr.txt");
    {
        orvtest::ChildProcess client({orvtest::ClientProgram()},
                                     {{"ORVRC_CAMBAR", "middle"}, {"ORVRC_QUIT_AFTER_MS", "500"}}, errorFile);
        ASSERT_TRUE(client.started());
        const auto exit = client.waitForExit();
        ASSERT_TRUE(exit.has_value());
        EXPECT_TRUE(exit->exited && exit->code == 0) << orvtest::readFile(errorFile);
    }
    EXPECT_NE(orvtest::readFile(errorFile).find(
                  "orvrc: ORVRC_CAMBAR: \"middle\" is none of float, left, top, right, bottom\n"),
              std::string::npos)
        << orvtest::readFile(errorFile);
    media::CamBarData read(1, 1);
    EXPECT_FALSE(StoredRecord(read)) << "no bar, nothing saved";

    orvtest::ChildProcess client({orvtest::ClientProgram()},
                                 {{"ORVRC_CAMBAR", "left"}, {"ORVRC_QUIT_AFTER_MS", "120000"}}, errorFile);
    ASSERT_TRUE(client.started());
    ASSERT_TRUE(orvtest::waitUntil(
        [&] { return orvtest::readFile(errorFile).find("orvrc: camera bar opened: left\n") != std::string::npos; },
        120000))
        << orvtest::readFile(errorFile);
    client.signal(SIGTERM);
    const auto exit = client.waitForExit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_TRUE(exit->exited && exit->code == 0) << orvtest::readFile(errorFile);
    ASSERT_TRUE(StoredRecord(read)) << "saved as the window closed";
    EXPECT_EQ(read.Edge(), media::abeLeft);
    EXPECT_EQ(read.VertDockSize(), 100);
    tregconfig store;
    Extra1Record extra1;
    store.ReadExtra1(extra1);
    EXPECT_TRUE(extra1.CameraBarShown());
}
