// The camera bar offscreen (the float-only shell): a fresh bar at its design
// place, its size steps, its layout and grip per edge, where its menu opens,
// what its menu and keys ask of the main window, thumbnail drags, text
// dragged over it, closing, and what it saves.
#include "app/dialogs/quickbar.h"
#include "app/thumbnail_drag.h"
#include "gui/draw_grid.h"
#include "gui/form.h"
#include "media/appbar/cambar_data.h"
#include "platform/registry/registry.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QFileInfo>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::media;

namespace {

struct FakeHost : QuickBarHost {
    std::string log;
    gui::TShiftState shift = 0;
    std::function<void()> onExit;
    void QuickBarStartAll() override { log += "start;"; }
    void QuickBarStopAll() override { log += "stop;"; }
    void QuickBarRestore() override { log += "restore;"; }
    void QuickBarClosed() override { log += "closed;"; }
    void QuickBarExit() override
    {
        log += "exit;";
        if (onExit)
            onExit();
    }
    void QuickBarShowMain() override { log += "show;"; }
    void QuickBarShiftState(gui::TShiftState s) override { shift = s; }
};

class QuickBarTest : public ::testing::Test {
protected:
    Tquickbar* NewBar()
    {
        bar = gui::CreateForm<Tquickbar>(host, NewFloatOnlyShell());
        bar->Settings().SetSlideEffect(false); // every step lands at once
        return bar;
    }
    void TearDown() override { delete bar.data(); }
    static QSize Screen() { return QGuiApplication::primaryScreen()->geometry().size(); }

    orvtest::ScratchHome home;
    FakeHost host;
    QPointer<Tquickbar> bar;
};

std::string Str(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

} // namespace

TEST_F(QuickBarTest, AFreshBarFloatsAtItsDesignPlaceWhateverWasStored)
{
    CamBarData stored(1024, 768);
    stored.SetEdge(abeLeft);
    stored.SetFloatRect(gui::Rect(1, 2, 300, 400));
    ASSERT_TRUE(SaveCamBarData(stored));

    NewBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->Caption(), "CamBar");
    EXPECT_EQ(bar->Settings().Edge(), abeFloat);
    EXPECT_EQ(Str(bar->WindowRect().ToQRect()), "454,512 178x145");
    const gui::TRect f = bar->Settings().FloatRect();
    EXPECT_EQ(Str(f.ToQRect()), "454,512 178x145");
    EXPECT_EQ(bar->Settings().TaskEntry(), abtShow);
    EXPECT_TRUE(bar->Settings().AlwaysOnTop());
    EXPECT_EQ(bar->ZOrder(), AppBarZOrder::Topmost);
    EXPECT_TRUE(bar->HasCaption());
}

TEST_F(QuickBarTest, SizesInStepsOfOneButtonAboveItsMinimum)
{
    NewBar();
    EXPECT_EQ(bar->minimumSize(), QSize(124, 104));
    EXPECT_EQ(bar->sizeIncrement(), QSize(92, 72));
    gui::TRect r = gui::Bounds(454, 512, 170, 150);
    bar->Sizing(WMSZ_BOTTOMRIGHT, r);
    EXPECT_EQ(Str(r.ToQRect()), "454,512 216x176");
    r = gui::Bounds(454, 512, 300, 200);
    bar->Sizing(WMSZ_BOTTOMRIGHT, r);
    EXPECT_EQ(Str(r.ToQRect()), "454,512 308x176");
    // The window system sizes only a floating bar in steps: docked, the bar
    // takes its dock rectangle whole.
    for (const TAppBarEdge edge : {abeTop, abeLeft}) {
        bar->SetEdge(edge);
        EXPECT_EQ(bar->sizeIncrement(), QSize(0, 0)) << edge;
        EXPECT_EQ(bar->baseSize(), QSize(0, 0)) << edge;
    }
    bar->SetEdge(abeFloat);
    EXPECT_EQ(bar->sizeIncrement(), QSize(92, 72));
    EXPECT_EQ(bar->baseSize(), QSize(124, 104));
}

TEST_F(QuickBarTest, LayoutGripAndMenuPlacePerEdge)
{
    NewBar();
    const int w = Screen().width(), h = Screen().height();
    struct Row {
        TAppBarEdge edge;
        QRect bar, toolbar;
        QPoint menu;
    };
    const std::vector<Row> rows = {
        {abeLeft, QRect(0, 0, 100, h), QRect(0, 18, 100, h - 18), QPoint(100, 0)},
        {abeTop, QRect(0, 0, w, 80), QRect(18, 0, w - 18, 80), QPoint(0, 80)},
        {abeRight, QRect(w - 100, 0, 100, h), QRect(0, 18, 100, h - 18), QPoint(w - 100, 0)},
        {abeBottom, QRect(0, h - 80, w, 80), QRect(18, 0, w - 18, 80), QPoint(0, h - 80 - 12 * 15)},
        {abeFloat, QRect(454, 512, 178, 145), QRect(18, 0, 160, 145), QPoint(454, 512)},
    };
    for (const Row& row : rows) {
        bar->SetEdge(row.edge);
        QCoreApplication::processEvents();
        EXPECT_EQ(Str(bar->geometry()), Str(row.bar)) << int(row.edge);
        EXPECT_EQ(Str(bar->tbrQuickBar->geometry()), Str(row.toolbar)) << int(row.edge);
        EXPECT_EQ(bar->imgmenu->geometry(), QRect(0, 0, 16, 16));
        EXPECT_EQ(bar->MenuPoint(), row.menu) << int(row.edge) << ": the menu opens above a bar at the bottom";

        // The grip: lines in face, highlight and shadow by their index mod 3.
        const QImage shot = bar->grab().toImage();
        const bool vertical = IsVerticalEdge(row.edge);
        for (int i = 0; i < 3; ++i) {
            const QPoint at = vertical ? QPoint(30, i) : QPoint(i, 30);
            const gui::TColor expected = i == 0 ? gui::clBtnFace : i == 1 ? gui::clBtnHighlight : gui::clBtnShadow;
            EXPECT_EQ(gui::FromQColor(shot.pixelColor(at)), gui::ColorToRGB(expected)) << int(row.edge) << " line " << i;
        }
    }
}

TEST_F(QuickBarTest, MenuImageAndMenuItemsDriveTheMainWindow)
{
    NewBar();
    ASSERT_EQ(bar->popMenu.Items().Count(), 12);
    for (int i = 0; i < 12; ++i)
        if (!bar->popMenu.Items().Items(i)->IsSeparator())
            bar->popMenu.Items().Items(i)->Click();
    EXPECT_EQ(host.log, "start;stop;restore;closed;exit;");
    EXPECT_EQ(bar->butpopup.Items().Count(), 6);
    // Its four "-" items are lines, with no text to show.
    int lines = 0;
    for (QAction* a : bar->popMenu.Menu()->actions()) {
        EXPECT_NE(a->text(), "-");
        lines += a->isSeparator() && a->text().isEmpty();
    }
    EXPECT_EQ(lines, 4);

    host.log.clear();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), bar->imgmenu->mapToGlobal(QPointF(5, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar->imgmenu, &dbl);
    EXPECT_EQ(host.log, "show;");
}

TEST_F(QuickBarTest, ClosingFromItsMenuTellsTheMainWindowAndFreesTheBar)
{
    NewBar();
    bar->popMenu.Items().Items(9)->Click(); // "&Close Cambar"
    EXPECT_EQ(host.log, "closed;");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(bar.isNull());
}

// "Exit" closes the main window, which releases the bar while the bar's
// menu item still runs: the bar goes once the item has returned.
TEST_F(QuickBarTest, ReleasedFromItsOwnMenuItIsFreedOnceTheItemHasReturned)
{
    NewBar();
    host.onExit = [&] { bar->Release(); };
    bar->popMenu.Items().Items(11)->Action()->trigger(); // "Exit", as the menu chooses it
    EXPECT_EQ(host.log, "exit;");
    ASSERT_FALSE(bar.isNull()) << "not freed under its own menu";
    EXPECT_FALSE(bar->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(bar.isNull());

    NewBar();
    bar->Release(); // from the main window's own command: at once
    EXPECT_TRUE(bar.isNull());
}

TEST_F(QuickBarTest, KeysGiveTheMainWindowTheShiftState)
{
    NewBar();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QCoreApplication::sendEvent(bar, &down);
    EXPECT_EQ(host.shift, gui::ssShift);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &up);
    EXPECT_EQ(host.shift, 0u);
}

TEST_F(QuickBarTest, ThumbnailDragsAreTakenButAddNothing)
{
    NewBar();
    bar->SetEdge(abeTop);
    QCoreApplication::processEvents();
    // A grid that drags a camera, as the thumbnail grid does, dragged onto
    // the camera toolbar through the application's drag controller.
    gui::TForm source;
    auto* grid = new gui::TDrawGrid(&source);
    grid->setGeometry(0, 0, 100, 100);
    source.setGeometry(300, 300, 120, 120);
    source.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&source));
    grid->OnMouseDown = [&](QObject*, gui::TMouseButton, gui::TShiftState, int, int) { grid->BeginDrag(false); };
    grid->OnStartDrag = [](QObject*, std::unique_ptr<gui::TDragObject>& object) {
        object = std::make_unique<tdraggedwebcam>(2);
    };
    std::vector<bool> ends;
    grid->OnEndDrag = [&](QObject*, bool dropped) { ends.push_back(dropped); };
    const QPoint overToolbar =
        grid->viewport()->mapFromGlobal(bar->tbrQuickBar->mapToGlobal(QPoint(40, 20)));
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(grid->viewport(), QPoint(20, 12));
    QTest::mouseMove(grid->viewport(), overToolbar);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, overToolbar);
    EXPECT_EQ(ends, (std::vector<bool>{true})) << "accepted over the toolbar";
    EXPECT_EQ(bar->tbrQuickBar->Drops, 1);
    EXPECT_TRUE(bar->tbrQuickBar->findChildren<gui::TToolButton*>().isEmpty()) << "no camera is added";

    gui::TDragObject other;
    EXPECT_TRUE(bar->tbrQuickBar->SinkDragOver(*std::make_unique<tdraggedwebcam>(0), QPoint(5, 5)));
    EXPECT_FALSE(bar->tbrQuickBar->SinkDragOver(other, QPoint(5, 5))) << "only thumbnails";
}

// The bar's own move and sizing loops as the mouse drives them: its
// background dragged to an edge docks it there, the inner side of a docked
// bar sizes it in whole buttons, and dragged off the edge it floats again
// under the pointer at its floating size.
TEST_F(QuickBarTest, DraggedByItsBackgroundItDocksAndFloatsAndItsInnerSideSizesIt)
{
    NewBar();
    const int h = Screen().height();
    const auto mouse = [&](QEvent::Type type, QPoint global) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(bar->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &e);
    };
    const auto drag = [&](QPoint from, QPoint to) {
        mouse(QEvent::MouseButtonPress, from);
        EXPECT_TRUE(bar->InLoop());
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to);
        EXPECT_FALSE(bar->InLoop());
    };

    // Floating, the grip band beside the camera toolbar is the form's own.
    drag(bar->mapToGlobal(QPoint(8, 60)), QPoint(2, h / 2));
    EXPECT_EQ(bar->Settings().Edge(), abeLeft);
    EXPECT_EQ(Str(bar->WindowRect().ToQRect()), Str(QRect(0, 0, 100, h)));
    EXPECT_FALSE(bar->HasCaption());

    // The right side of a bar at the left: 100 + 180 snaps to 100 + 2 x 92.
    drag(QPoint(98, h / 2), QPoint(98 + 180, h / 2));
    EXPECT_EQ(bar->Settings().VertDockSize(), 284);
    EXPECT_EQ(Str(bar->WindowRect().ToQRect()), Str(QRect(0, 0, 284, h)));

    // Docked at the left, the grip band runs across the top.
    const QPoint middle(Screen().width() / 2, h / 2);
    drag(QPoint(150, 8), middle);
    EXPECT_EQ(bar->Settings().Edge(), abeFloat);
    const QRect floating(middle.x() - 178 / 2, middle.y(), 178, 145);
    EXPECT_EQ(Str(bar->Settings().FloatRect().ToQRect()), Str(floating));
    EXPECT_EQ(Str(bar->geometry()), Str(floating)) << "the frame, if any, lies around it";
    EXPECT_TRUE(bar->HasCaption());
    EXPECT_EQ(host.log, "");
}

// Text dragged over an auto-hidden bar slides it out (the bar's drop
// target); what is dropped reaches the bar, which asks nothing of the main
// window.
TEST_F(QuickBarTest, TextDraggedOverAnAutoHiddenBarSlidesItOutAndItsDropAsksNothing)
{
    NewBar();
    bar->SetSlideTime(0); // no auto-hide timer hides it again while the test looks
    bar->Settings().SetAutoHide(true);
    bar->SetEdge(abeLeft);
    ASSERT_TRUE(bar->Settings().AutoHide());
    ASSERT_FALSE(bar->Shown());
    ASSERT_LT(bar->WindowRect().Left, 0) << "hidden to a strip at the left edge";

    QMimeData data;
    data.setText("http://cam/1");
    const QPoint onToolbar = bar->mapFromGlobal(bar->tbrQuickBar->mapToGlobal(QPoint(20, 20)));
    QDragEnterEvent enter(onToolbar, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    ASSERT_TRUE(orvtest::waitUntil([&] { return bar->Shown(); }, 60000)) << "slid out once the drag entered";
    EXPECT_EQ(bar->WindowRect().Left, 0);

    QDropEvent drop(QPointF(onToolbar), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(bar->LastDroppedText, "http://cam/1");
    EXPECT_EQ(host.log, "");
}

TEST_F(QuickBarTest, SavingEmptiesItsOwnKeyAndWritesTheRecordUnderTheBarsKey)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(std::string(kQuickBarKey) + "\\Old", true));
        const char junk[] = "x";
        reg.WriteBinaryData("Stale", junk, 1);
    }
    NewBar();
    bar->SetEdge(abeTop);
    ASSERT_TRUE(bar->SaveSettings());
    EXPECT_EQ(bar->KeyName, kQuickBarKey);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kQuickBarKey, false)) << "made again";
    EXPECT_TRUE(QDir(QString::fromStdString(reg.CurrentFolder())).isEmpty());
    CamBarData read(1, 1);
    ASSERT_TRUE(LoadCamBarData(read));
    EXPECT_EQ(read.Edge(), abeTop);
    EXPECT_EQ(read.MinWidth(), 124);
}
