// The application bar on a real X display with openbox: docking keeps the
// edge free in the work area, floating gives it back and comes back where
// it floated, and only one bar may auto-hide on an edge.
#include "gui/services.h"
#include "media/appbar/tappbar.h"
#include "support/test_support.h"
#include "x11_peek.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace orv::media;
using orvtest::RectText;
using orvtest::waitUntil;

namespace {

// A bar as the camera bar sets it up: 178 x 145 at (454, 512), docked 100
// wide; no slide, so that every step lands at once.
std::unique_ptr<TAppBar> NewBar()
{
    auto bar = std::make_unique<TAppBar>();
    bar->setGeometry(454, 512, 178, 145);
    bar->Settings().SetVertDockSize(100);
    bar->Settings().SetHorzDockSize(80);
    bar->Settings().SetSlideEffect(false);
    bar->CreateHandle();
    bar->show();
    return bar;
}

bool WorkAreaBecomes(orvtest::X11Peek& peek, const std::string& expected)
{
    return waitUntil([&] { return peek.WorkArea() == expected; }, 10000);
}

const std::vector<std::string> kDockType{"_NET_WM_WINDOW_TYPE_DOCK"};

// The end of a change of edge: the restyled bar is shown again, the window
// manager has it mapped in its frame with the window type of the edge, Qt
// has seen it exposed, and it stands where the rules put it. Until then a
// new change would meet the last one half done.
std::string Settled(TAppBar& bar, orvtest::X11Peek& peek, bool docked, const QRect& where)
{
    const auto id = static_cast<uint32_t>(bar.winId());
    const std::string map = peek.MapState(id);
    const bool dock = peek.WindowTypes(id) == kDockType;
    const bool exposed = bar.windowHandle() && bar.windowHandle()->isExposed();
    if (bar.isVisible() && exposed && map == "viewable, framed" && dock == docked && bar.geometry() == where)
        return {};
    return "visible " + std::to_string(bar.isVisible()) + ", exposed " + std::to_string(exposed) + ", " + map +
           (dock ? ", a dock" : "") + ", at " + RectText(bar.geometry());
}

bool BecomesSettled(TAppBar& bar, orvtest::X11Peek& peek, bool docked, const QRect& where)
{
    return waitUntil([&] { return Settled(bar, peek, docked, where).empty(); }, 10000);
}

} // namespace

TEST(AppBarX11, ShellReservesSpaceUnderAWindowManagerWithStruts)
{
    auto bar = NewBar();
    EXPECT_TRUE(bar->Shell().ReservesSpace());
    EXPECT_EQ(QGuiApplication::platformName(), "xcb");
}

TEST(AppBarX11, DockedLeftKeepsItsEdgeAndFloatingGivesItBack)
{
    orvtest::X11Peek peek;
    ASSERT_TRUE(WorkAreaBecomes(peek, "0,0,1024,768"));
    auto bar = NewBar();
    bar->SetEdge(abeLeft);
    const auto id = static_cast<uint32_t>(bar->winId());
    EXPECT_TRUE(WorkAreaBecomes(peek, "100,0,924,768")) << peek.WorkArea() << " " << peek.MapState(id);
    EXPECT_TRUE(waitUntil([&] { return peek.WindowTypes(id) == kDockType; }, 10000)) << peek.MapState(id);
    EXPECT_EQ(peek.Cardinals(id, "_NET_WM_STRUT_PARTIAL"),
              (std::vector<uint32_t>{100, 0, 0, 0, 0, 767, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(peek.Cardinals(id, "_NET_WM_STRUT"), (std::vector<uint32_t>{100, 0, 0, 0}));
    EXPECT_TRUE(waitUntil([&] { return bar->geometry() == QRect(0, 0, 100, 768); }, 10000))
        << RectText(bar->frameGeometry());

    bar->SetEdge(abeFloat);
    EXPECT_TRUE(WorkAreaBecomes(peek, "0,0,1024,768")) << peek.WorkArea();
    EXPECT_TRUE(peek.Cardinals(id, "_NET_WM_STRUT_PARTIAL").empty());
    EXPECT_TRUE(waitUntil([&] { return peek.WindowTypes(id) != kDockType; }, 10000));

    // A bar that goes gives its edge back too.
    bar->SetEdge(abeBottom);
    EXPECT_TRUE(WorkAreaBecomes(peek, "0,0,1024,688")) << peek.WorkArea();
    bar.reset();
    EXPECT_TRUE(WorkAreaBecomes(peek, "0,0,1024,768")) << peek.WorkArea();
}

// Docked and floated again, round after round, the bar comes back to the
// place and size it floated at, and its floating rectangle stays as it was.
TEST(AppBarX11, FloatingAgainAfterDockingComesBackWhereItFloated)
{
    orvtest::X11Peek peek;
    auto bar = NewBar();
    const QRect client(454, 512, 178, 145), docked(0, 0, 100, 768);
    ASSERT_TRUE(BecomesSettled(*bar, peek, false, client)) << Settled(*bar, peek, false, client);
    const QRect rect = bar->Settings().FloatRect().ToQRect();
    for (int round = 1; round <= 2; ++round) {
        bar->SetEdge(abeLeft);
        ASSERT_TRUE(BecomesSettled(*bar, peek, true, docked))
            << "round " << round << ": " << Settled(*bar, peek, true, docked);
        bar->SetEdge(abeFloat);
        EXPECT_TRUE(BecomesSettled(*bar, peek, false, client))
            << "round " << round << ": " << Settled(*bar, peek, false, client);
        EXPECT_EQ(RectText(bar->Settings().FloatRect().ToQRect()), RectText(rect)) << "round " << round;
        EXPECT_TRUE(bar->HasCaption());
    }
}

TEST(AppBarX11, ASecondAutoHideBarOnOneEdgeIsRefused)
{
    orvtest::X11Peek peek;
    std::vector<std::string> boxes;
    orv::gui::GuiServices answers;
    answers.messageBox = [&](const orv::gui::MessageRequest& r) {
        boxes.push_back(r.text);
        return int(orv::gui::mrOk);
    };
    orv::gui::ScopedServices scoped(answers);

    auto first = NewBar();
    first->Settings().SetAutoHide(true);
    first->SetEdge(abeTop);
    EXPECT_TRUE(first->Settings().AutoHide());
    EXPECT_EQ(peek.RootCardinals("_ORVRC_AUTOHIDE_BAR_TOP", XCB_ATOM_WINDOW),
              std::vector<uint32_t>{static_cast<uint32_t>(first->winId())});
    EXPECT_TRUE(peek.Cardinals(first->winId(), "_NET_WM_STRUT_PARTIAL").empty()) << "an auto-hide bar keeps no space";

    auto second = NewBar();
    second->Settings().SetAutoHide(true);
    second->SetEdge(abeTop);
    EXPECT_FALSE(second->Settings().AutoHide());
    EXPECT_EQ(boxes, std::vector<std::string>{kAutoHideWarning});
    EXPECT_TRUE(WorkAreaBecomes(peek, "0,80,1024,688")) << "the refused bar docks normally: " << peek.WorkArea();

    // Once the first goes, the edge is free for another auto-hide bar.
    first.reset();
    second->Settings().SetAutoHide(true);
    second->SetEdge(abeTop);
    EXPECT_TRUE(second->Settings().AutoHide());
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(WorkAreaBecomes(peek, "0,0,1024,768")) << peek.WorkArea();
}
