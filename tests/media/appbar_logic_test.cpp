// The application bar's rules over fake ports: the edge a point asks for,
// docked and auto-hidden rectangles, size steps, hit tests, the slide on a
// fake clock, the Edge setter's shell calls, and the size-move loop.
#include "appbar_fakes.h"

#include <gtest/gtest.h>

using namespace orvtest;
using namespace orv::media;
using orv::gui::Bounds;
using orv::gui::Rect;
using orv::gui::TPoint;

// The screen is 1024 by 768 and the stored edge is top, which is what a row gets back when no
// allowed edge and no floating fits.
TEST(AppBarRules, EdgeForPoint)
{
    struct Row {
        const char* what;
        TAppBarFlags flags;
        bool control;
        TPoint pt;
        TAppBarEdge expected;
    };
    // all stands for every flag allowed at once; rows that allow less use the named constants.
    constexpr TAppBarFlags all = 31;
    // Near a corner, the diagonal decides: (0,0) is left, and both (1024,768) and (1023,767) are
    // right. A point at 17,17 is far enough in to float, while x = 16 still counts as the left
    // edge. Control forces floating only when floating is allowed. An x of 65536 + 1023 is read as
    // 1023.
    const std::vector<Row> rows = {
        {"on the diagonal, left half", all, false, {0, 0}, abeLeft},
        {"on the diagonal, right half", all, false, {1024, 768}, abeRight},
        {"near the right edge", all, false, {1023, 767}, abeRight},
        {"top middle", all, false, {512, 2}, abeTop},
        {"bottom middle", all, false, {512, 766}, abeBottom},
        {"inside the work area less a scroll bar", all, false, {17, 17}, abeFloat},
        {"within a scroll bar of the left edge", all, false, {16, 300}, abeLeft},
        {"Control held", all, true, {0, 300}, abeFloat},
        {"Control held, floating not allowed", abfAllowLeft, true, {0, 300}, abeLeft},
        {"float only", abfAllowFloat, false, {0, 300}, abeFloat},
        {"nothing allowed keeps the stored edge", 0, false, {0, 300}, abeTop},
        {"right not allowed, no float: stored edge", abfAllowLeft, false, {1023, 300}, abeTop},
        {"right not allowed: float", abfAllowLeft | abfAllowFloat, false, {1023, 300}, abeFloat},
        {"coordinates are 16-bit", all, false, {65536 + 1023, 300}, abeRight},
    };
    // Fresh fakes per row, so no registration or setting carries over between rows.
    for (const Row& row : rows) {
        FakeShell shell;
        FakeScreen screen(1024, 768);
        FakeWindow window;
        BarUnderTest bar(shell, screen, window);
        bar.Settings().SetEdge(abeTop);
        bar.Settings().SetFlags(row.flags);
        screen.control = row.control;
        EXPECT_EQ(bar.EdgeForPoint(row.pt), row.expected) << row.what;
    }
}

TEST(AppBarRules, DockRectanglesAskTheShellUnlessAutoHiding)
{
    FakeShell shell;
    // The fake shell takes 30 pixels off the left of every left-edge query.
    shell.queryLeftReserved = 30;
    FakeScreen screen(1024, 768);
    FakeWindow window;
    BarUnderTest bar(shell, screen, window);
    bar.Settings().SetVertDockSize(100);
    bar.Settings().SetHorzDockSize(80);
    struct Row {
        TAppBarEdge edge;
        const char* rect;
    };
    // The left rectangle starts at the 30 the shell reserved and keeps the full 100 dock width, 30
    // to 130; the other edges are not narrowed. The bottom one is 768 - 80 = 688 to 768.
    for (const Row& row : {Row{abeLeft, "30,0,130,768"}, Row{abeTop, "0,0,1024,80"}, Row{abeRight, "924,0,1024,768"},
                           Row{abeBottom, "0,688,1024,768"}}) {
        orv::gui::TRect r;
        ASSERT_TRUE(bar.DockRect(row.edge, r));
        EXPECT_EQ(Str(r), row.rect) << int(row.edge);
    }
    // Each query proposes the full 1024 by 768 work area, tagged 0 to 3 in the order left, top,
    // right, bottom. The logic then trims the answer to the dock size.
    EXPECT_EQ(shell.Calls(), "QUERYPOS 0 0,0,1024,768;QUERYPOS 1 0,0,1024,768;QUERYPOS 2 0,0,1024,768;"
                             "QUERYPOS 3 0,0,1024,768;");
    orv::gui::TRect r;
    // A floating edge has no dock rectangle.
    EXPECT_FALSE(bar.DockRect(abeFloat, r));
    bar.Settings().SetAutoHide(true);
    shell.log.clear();
    // With auto-hide on, DockRect asks the shell nothing, so the reserved 30 is not applied and
    // the bar starts at 0.
    ASSERT_TRUE(bar.DockRect(abeLeft, r));
    EXPECT_EQ(Str(r), "0,0,100,768");
    EXPECT_TRUE(shell.log.empty());
}

TEST(AppBarRules, AutoHideRectangles)
{
    struct Row {
        TAppBarEdge edge;
        bool show;
        const char* rect;
    };
    // Each row starts from a 100 by 80 rectangle at 300,300. Shown, the bar is pushed flush to its
    // edge. Hidden, it is moved out so that 2 pixels stay on screen: left gives -98 to 2, and
    // right gives 1022 to 1122 on the 1024-wide screen.
    const std::vector<Row> rows = {
        {abeLeft, true, "0,0,100,80"},     {abeLeft, false, "-98,0,2,80"},
        {abeTop, true, "0,0,100,80"},      {abeTop, false, "0,-78,100,2"},
        {abeRight, true, "924,0,1024,80"}, {abeRight, false, "1022,0,1122,80"},
        {abeBottom, true, "0,688,100,768"}, {abeBottom, false, "0,766,100,846"},
    };
    for (const Row& row : rows) {
        FakeShell shell;
        FakeScreen screen(1024, 768);
        FakeWindow window;
        BarUnderTest bar(shell, screen, window);
        bar.Settings().SetEdge(row.edge);
        bar.Settings().SetAutoHide(true);
        orv::gui::TRect r = Bounds(300, 300, 100, 80);
        ASSERT_TRUE(bar.AutoHideRect(row.show, r));
        EXPECT_EQ(Str(r), row.rect) << int(row.edge) << " shown " << row.show;
    }
    FakeShell shell;
    FakeScreen screen(1024, 768);
    FakeWindow window;
    BarUnderTest bar(shell, screen, window);
    orv::gui::TRect r = Bounds(300, 300, 100, 80);
    bar.Settings().SetEdge(abeLeft);
    // Without auto-hide, or while floating, AutoHideRect returns false and leaves r unchanged, as
    // the final check shows.
    EXPECT_FALSE(bar.AutoHideRect(false, r)) << "no auto-hide";
    bar.Settings().SetAutoHide(true);
    bar.Settings().SetEdge(abeFloat);
    EXPECT_FALSE(bar.AutoHideRect(false, r)) << "floating";
    EXPECT_EQ(Str(r), "300,300,400,380");
}

TEST(AppBarRules, SizeStepsKeepTheSideOppositeTheDraggedOne)
{
    FakeShell shell;
    FakeScreen screen;
    FakeWindow window;
    BarUnderTest bar(shell, screen, window);
    bar.Settings().SetMinWidth(124);
    bar.Settings().SetMinHeight(104);
    bar.Settings().SetHorzSizeInc(92);
    bar.Settings().SetVertSizeInc(72);
    struct Row {
        int side;
        orv::gui::TRect in;
        const char* out;
    };
    // With a minimum width of 124 and a step of 92, width 170 is 46 over, and (46 + 46) div 92 = 1
    // step gives 216. Width 169 gives (45 + 46) div 92 = 0, so 124. Left drags keep the right
    // side: 270 - 216 = 54. For bottom-right 300 by 300, (176 + 46) div 92 = 2 gives 308 wide and
    // (196 + 36) div 72 = 3 gives 320 high, hence 318 and 330.
    const std::vector<Row> rows = {
        {WMSZ_RIGHT, Bounds(0, 0, 170, 104), "0,0,216,104"},       // 124 + ((46 + 46) div 92) * 92
        {WMSZ_RIGHT, Bounds(0, 0, 169, 104), "0,0,124,104"},
        {WMSZ_LEFT, Rect(100, 0, 270, 104), "54,0,270,104"},
        {WMSZ_BOTTOM, Bounds(0, 0, 124, 140), "0,0,124,176"},      // 104 + ((36 + 36) div 72) * 72
        {WMSZ_TOPLEFT, Rect(100, 100, 270, 240), "54,64,270,240"},
        {WMSZ_BOTTOMRIGHT, Bounds(10, 10, 300, 300), "10,10,318,330"},
        {WMSZ_TOPRIGHT, Rect(0, 100, 170, 240), "0,64,216,240"},
        {WMSZ_BOTTOMLEFT, Rect(100, 0, 270, 140), "54,0,270,176"},
    };
    for (const Row& row : rows) {
        orv::gui::TRect r = row.in;
        bar.Sizing(row.side, r);
        EXPECT_EQ(Str(r), row.out) << "side " << row.side;
    }
    // Docked, the steps count from the dock minimums.
    bar.Settings().SetEdge(abeLeft);
    // Width 150 is 50 over the dock minimum of 100, and (50 + 46) div 92 = 1 step gives 192.
    bar.Settings().SetMinVertDockSize(100);
    orv::gui::TRect r = Bounds(0, 0, 150, 768);
    bar.Sizing(WMSZ_RIGHT, r);
    EXPECT_EQ(r.Width(), 192);
    // A step of 0 leaves that direction alone.
    bar.Settings().SetHorzSizeInc(0);
    r = Bounds(0, 0, 150, 768);
    bar.Sizing(WMSZ_RIGHT, r);
    EXPECT_EQ(r.Width(), 150);
}

TEST(AppBarRules, HitTests)
{
    struct Row {
        const char* what;
        TAppBarEdge edge;
        int horz, vert;
        int hit;
        TPoint pt;
        bool down, overImage;
        int expected;
    };
    const orv::gui::TRect client = Rect(4, 4, 96, 764); // docked left, 100 wide
    // A button press on the client becomes a caption hit so the bar drags, except over the menu
    // image. An increment of 0 fixes that direction: its borders become HTBORDER, and a corner
    // keeps only the free direction. When docked, the outer side and the corners on it never size.
    const std::vector<Row> rows = {
        {"background drag moves", abeFloat, 1, 1, HTCLIENT, {50, 50}, true, false, HTCAPTION},
        {"press on the menu image stays a click", abeFloat, 1, 1, HTCLIENT, {50, 50}, true, true, HTCLIENT},
        {"no button: client", abeFloat, 1, 1, HTCLIENT, {50, 50}, false, false, HTCLIENT},
        {"floating, width fixed: left border", abeFloat, 0, 1, HTLEFT, {0, 50}, false, false, HTBORDER},
        {"floating, width fixed: bottom stays", abeFloat, 0, 1, HTBOTTOM, {50, 0}, false, false, HTBOTTOM},
        {"floating, height fixed: top border", abeFloat, 1, 0, HTTOP, {50, 0}, false, false, HTBORDER},
        {"floating, both fixed: corner", abeFloat, 0, 0, HTTOPLEFT, {0, 0}, false, false, HTBORDER},
        {"floating, width fixed: corner sizes height", abeFloat, 0, 1, HTBOTTOMRIGHT, {0, 0}, false, false, HTBOTTOM},
        {"floating, height fixed: corner sizes width", abeFloat, 1, 0, HTTOPLEFT, {0, 0}, false, false, HTLEFT},
        {"floating, both free: corner", abeFloat, 1, 1, HTTOPRIGHT, {0, 0}, false, false, HTTOPRIGHT},
        {"docked left: inner side sizes", abeLeft, 1, 1, HTRIGHT, {97, 50}, false, false, HTRIGHT},
        {"docked left: outer side does not", abeLeft, 1, 1, HTLEFT, {1, 50}, false, false, HTBORDER},
        {"docked left: corner on the outside", abeLeft, 1, 1, HTBOTTOMLEFT, {1, 766}, false, false, HTBORDER},
        {"docked left, width fixed", abeLeft, 0, 1, HTRIGHT, {97, 50}, false, false, HTBORDER},
        {"docked top: below the client", abeTop, 1, 1, HTBOTTOM, {50, 765}, false, false, HTBOTTOM},
        {"docked top, height fixed", abeTop, 1, 0, HTBOTTOM, {50, 765}, false, false, HTBORDER},
        {"docked right: left of the client", abeRight, 1, 1, HTLEFT, {2, 50}, false, false, HTLEFT},
        {"docked bottom: above the client", abeBottom, 1, 1, HTTOP, {50, 2}, false, false, HTTOP},
        {"docked bottom: inside", abeBottom, 1, 1, HTBOTTOM, {50, 765}, false, false, HTBORDER},
    };
    // Fresh fakes per row, so each row sees only its own edge and increments.
    for (const Row& row : rows) {
        FakeShell shell;
        FakeScreen screen(1024, 768);
        FakeWindow window;
        BarUnderTest bar(shell, screen, window);
        bar.Settings().SetEdge(row.edge);
        bar.Settings().SetHorzSizeInc(row.horz);
        bar.Settings().SetVertSizeInc(row.vert);
        EXPECT_EQ(bar.NcHitTest(row.hit, row.pt, row.down, row.overImage, client), row.expected) << row.what;
    }
}

TEST(AppBarRules, TrackLimits)
{
    FakeShell shell;
    FakeScreen screen(1024, 768);
    FakeWindow window;
    BarUnderTest bar(shell, screen, window);
    auto& s = bar.Settings();
    s.SetMinWidth(124);
    s.SetMinHeight(104);
    s.SetMinVertDockSize(100);
    s.SetMinHorzDockSize(80);
    auto str = [](AppBarTrackLimits l) {
        return std::to_string(l.minWidth) + "," + std::to_string(l.minHeight) + "," + std::to_string(l.maxWidth) + "," +
               std::to_string(l.maxHeight);
    };
    // Floating, the limits run from the minimum size up to the whole 1024 by 768 screen. Docked
    // left, the dock minimums apply and the width may reach half the screen, 512. Docked at the
    // bottom, the height may reach half, 384.
    EXPECT_EQ(str(bar.TrackLimits()), "124,104,1024,768");
    s.SetEdge(abeLeft);
    EXPECT_EQ(str(bar.TrackLimits()), "100,80,512,768");
    s.SetEdge(abeBottom);
    EXPECT_EQ(str(bar.TrackLimits()), "100,80,1024,384");
}

TEST(AppBarRules, SlideStepsOnTheClockAndJumpsWithoutTime)
{
    FakeShell shell;
    FakeScreen screen(1024, 768);
    FakeWindow window;
    BarUnderTest bar(shell, screen, window);
    window.rect = Bounds(0, 0, 100, 100);
    // Each frame is the start plus the distance times the elapsed time over 400. The first reading
    // gives 0, then 400 * 100 / 400 = 100, and so on until the target.
    bar.SlideTo(Bounds(400, 0, 100, 100)); // 400 ms, the clock moving 100 ms a reading
    EXPECT_EQ(window.moves, (std::vector<std::string>{"0,0,100,100", "100,0,200,100", "200,0,300,100", "300,0,400,100",
                                                      "400,0,500,100"}));
    window.rect = Bounds(0, 0, 100, 100);
    window.moves.clear();
    bar.SlideTo(Bounds(-98, 0, 100, 100)); // divisions truncate toward zero
    // -98 * 100 / 400 = -24.5 becomes -24, and -98 * 300 / 400 = -73.5 becomes -73.
    EXPECT_EQ(window.moves, (std::vector<std::string>{"0,0,100,100", "-24,0,76,100", "-49,0,51,100", "-73,0,27,100",
                                                      "-98,0,2,100"}));
    // A slide time of zero or less makes a single jump straight to the target, as a switched-off
    // slide effect does below.
    for (int32_t time : {0, -5}) {
        window.rect = Bounds(0, 0, 100, 100);
        window.moves.clear();
        bar.Settings().SetSlideTime(time);
        bar.SlideTo(Bounds(400, 0, 100, 100));
        EXPECT_EQ(window.moves, std::vector<std::string>{"400,0,500,100"}) << "slide time " << time;
    }
    bar.Settings().SetSlideTime(400);
    bar.Settings().SetSlideEffect(false);
    window.rect = Bounds(0, 0, 100, 100);
    window.moves.clear();
    bar.SlideTo(Bounds(400, 0, 100, 100));
    EXPECT_EQ(window.moves, std::vector<std::string>{"400,0,500,100"});
}

TEST(AppBarRules, SlideTimeOfZeroOrLessStopsTheAutoHideTimer)
{
    FakeShell shell;
    FakeScreen screen;
    FakeWindow window;
    BarUnderTest bar(shell, screen, window);
    // Setting the slide time through the logic also sets the auto-hide timer to the same value. 0
    // stops the timer and is stored as it is.
    bar.SetSlideTime(250);
    EXPECT_EQ(window.timer, 250);
    bar.SetSlideTime(0);
    EXPECT_EQ(window.timer, 0);
    EXPECT_EQ(bar.Settings().SlideTime(), 0);
}

TEST(AppBarEdgeSetter, FloatingKeepsNoSpaceAndTakesTheFloatingRectangle)
{
    FakeShell shell;
    FakeScreen screen(1024, 768);
    FakeWindow window;
    window.caption = false;
    BarUnderTest bar(shell, screen, window);
    bar.Settings().SetFloatRect(Rect(454, 512, 632, 657));
    // Floating gives back the reserved space with a SETPOS of an empty rectangle on edge 5, then
    // ACTIVATE; no QUERYPOS is sent.
    bar.SetEdge(abeFloat);
    EXPECT_EQ(shell.Calls(), "SETPOS 5 0,0,0,0;ACTIVATE 5;");
    EXPECT_EQ(Str(window.rect), "454,512,632,657");
    EXPECT_TRUE(window.caption) << "a floating bar has a caption and system menu";
    // With the settings left at their defaults, the floating bar is placed topmost.
    EXPECT_EQ(window.zorder, std::vector<std::string>{"topmost"});
    EXPECT_EQ(window.taskButton, 1) << "float-dependent: shown while floating";
}

TEST(AppBarEdgeSetter, DockingKeepsTheSpaceAndDropsTheCaption)
{
    FakeShell shell;
    FakeScreen screen(1024, 768);
    FakeWindow window;
    BarUnderTest bar(shell, screen, window);
    bar.Settings().SetVertDockSize(100);
    bar.Settings().SetSlideEffect(false);
    // Docking left queries the full work area, reserves 0 to 100 across the full height with
    // SETPOS, then activates.
    bar.SetEdge(abeLeft);
    EXPECT_EQ(shell.Calls(), "QUERYPOS 0 0,0,1024,768;SETPOS 0 0,0,100,768;ACTIVATE 0;");
    EXPECT_EQ(Str(window.rect), "0,0,100,768");
    EXPECT_FALSE(window.caption);
    EXPECT_EQ(window.taskButton, 0);

    // UpdateBar applies the z-order from the settings. A full-screen program sends the bar to the
    // bottom even while always-on-top is set.
    bar.Settings().SetAlwaysOnTop(false);
    bar.UpdateBar();
    EXPECT_EQ(window.zorder.back(), "notopmost");
    bar.Settings().SetAlwaysOnTop(true);
    bar.FullScreenAppChanged(true);
    EXPECT_EQ(window.zorder.back(), "bottom") << "a full-screen program covers the bar";
}

TEST(AppBarEdgeSetter, ARefusedAutoHideClearsAutoHideWarnsOnceAndDocks)
{
    FakeShell shell;
    shell.refuseAutoHide = true;
    FakeScreen screen(1024, 768);
    FakeWindow window;
    BarUnderTest bar(shell, screen, window);
    bar.Settings().SetVertDockSize(100);
    bar.Settings().SetSlideEffect(false);
    bar.Settings().SetAutoHide(true);
    // The shell refuses the registration on edge 2, so the logic turns auto-hide off, warns, and
    // docks normally with a query and a reservation.
    bar.SetEdge(abeRight);
    EXPECT_FALSE(bar.Settings().AutoHide());
    EXPECT_EQ(bar.warnings, 1);
    EXPECT_EQ(shell.Calls(), "SETAUTOHIDEBAR 2 1;QUERYPOS 2 0,0,1024,768;SETPOS 2 924,0,1024,768;ACTIVATE 2;");
    EXPECT_EQ(Str(window.rect), "924,0,1024,768");
    // The setting is already off, so a later update does not warn again.
    bar.UpdateBar();
    EXPECT_EQ(bar.warnings, 1);
}

TEST(AppBarEdgeSetter, AnAutoHiddenBarKeepsNoSpaceHidesToAStripAndMovesEdges)
{
    FakeShell shell;
    FakeScreen screen(1024, 768);
    FakeWindow window;
    BarUnderTest bar(shell, screen, window);
    bar.Settings().SetVertDockSize(100);
    bar.Settings().SetSlideEffect(false);
    bar.Settings().SetAutoHide(true);
    // An auto-hide bar registers on its edge and reserves nothing, then sits hidden with 2 pixels
    // showing.
    bar.SetEdge(abeLeft);
    EXPECT_EQ(shell.Calls(), "SETAUTOHIDEBAR 0 1;SETPOS 0 0,0,0,0;ACTIVATE 0;");
    EXPECT_EQ(Str(window.rect), "-98,0,2,768");
    bar.NcMouseMove();
    EXPECT_EQ(Str(window.rect), "0,0,100,768") << "slides out";
    EXPECT_TRUE(bar.Shown());

    // The timer hides it once the pointer is well away, not while it is near.
    screen.pos = {107, 300};
    // At x 107 the pointer is 7 pixels past the shown bar's right side at 100, and the bar stays
    // out. At 108 it hides, unless the bar is active.
    bar.AutoHideTimerTick();
    EXPECT_EQ(Str(window.rect), "0,0,100,768");
    screen.pos = {108, 300};
    window.active = true;
    bar.AutoHideTimerTick();
    EXPECT_EQ(Str(window.rect), "0,0,100,768") << "the active bar stays out";
    window.active = false;
    bar.AutoHideTimerTick();
    EXPECT_EQ(Str(window.rect), "-98,0,2,768");

    shell.log.clear();
    bar.SetEdge(abeTop); // leaves its auto-hide place on the left first
    // The left registration is dropped before the top one is made. The release still goes out on
    // edge 0, and the activation on the new edge 1.
    EXPECT_EQ(shell.Calls(), "SETAUTOHIDEBAR 0 0;SETAUTOHIDEBAR 1 1;SETPOS 0 0,0,0,0;ACTIVATE 1;");
}

TEST(AppBarEdgeSetter, NoShellCallOrWindowChangeOnceTheWindowGoes)
{
    FakeShell shell;
    FakeScreen screen(1024, 768);
    FakeWindow window;
    BarUnderTest bar(shell, screen, window);
    bar.Settings().SetSlideEffect(false);
    bar.Settings().SetAutoHide(true);
    bar.SetEdge(abeBottom);
    shell.log.clear();
    window.zorder.clear();
    window.taskButton = -1;
    // Destroying unregisters the bottom auto-hide bar, removes the bar from the shell and sets the
    // timer to 0. It leaves the z-order and the task button untouched.
    bar.WindowDestroying();
    EXPECT_EQ(shell.Calls(), "SETAUTOHIDEBAR 3 0;REMOVE 4;");
    EXPECT_TRUE(window.zorder.empty());
    EXPECT_EQ(window.taskButton, -1);
    EXPECT_EQ(window.timer, 0);
    // After destruction, activation, shell notices and position changes produce no further shell
    // calls.
    bar.Activated(false);
    bar.ShellNotification(ABN_POSCHANGED, 0);
    bar.WindowPosChanged();
    EXPECT_EQ(shell.Calls(), "SETAUTOHIDEBAR 3 0;REMOVE 4;");
}

TEST(AppBarEdgeSetter, CreationRegistersPlacesAndBracketsASizeMove)
{
    FakeShell shell;
    FakeScreen screen(1024, 768);
    FakeWindow window;
    BarUnderTest bar(shell, screen, window);
    // Creation registers with NEW, then floats at the given form size, which becomes the float
    // rectangle. It also posts one size-move bracket and sets the auto-hide timer to the default
    // 400.
    bar.WindowCreated(Bounds(454, 512, 178, 145));
    EXPECT_EQ(shell.Calls(), "NEW 4;SETPOS 5 0,0,0,0;ACTIVATE 5;");
    EXPECT_EQ(Str(bar.Settings().FloatRect()), "454,512,632,657") << "a fresh record floats at the form's size";
    EXPECT_EQ(Str(window.rect), "454,512,632,657");
    EXPECT_EQ(window.timer, 400);
    EXPECT_EQ(window.brackets, 1);
}

TEST(AppBarSizeMove, MovingToAnEdgeDocksAndBackFloatsAtThePointer)
{
    FakeShell shell;
    FakeScreen screen(1024, 768);
    FakeWindow window;
    BarUnderTest bar(shell, screen, window);
    bar.Settings().SetSlideEffect(false);
    bar.Settings().SetVertDockSize(100);
    bar.Settings().SetFloatRect(Rect(454, 512, 632, 657));
    bar.SetEdge(abeFloat);

    // EnterSizeMove records the current edge as the edge in use. Moving changes only that, and
    // ExitSizeMove writes it to the settings and resets it to abeUnknown.
    bar.EnterSizeMove();
    EXPECT_EQ(bar.EdgeInUse(), abeFloat);
    // The pointer at 3,300 is near the left edge, so Moving turns the rectangle into the 100-wide
    // left dock.
    screen.pos = {3, 300};
    orv::gui::TRect r = window.rect;
    bar.Moving(r);
    EXPECT_EQ(bar.Edge(), abeLeft) << "the edge in use during the loop";
    EXPECT_EQ(Str(r), "0,0,100,768");
    window.rect = r;
    bar.ExitSizeMove();
    EXPECT_EQ(bar.Settings().Edge(), abeLeft);
    EXPECT_EQ(bar.EdgeInUse(), abeUnknown);
    EXPECT_EQ(Str(window.rect), "0,0,100,768");

    // Dragged off the edge: the floating size, centred under the pointer.
    bar.EnterSizeMove();
    // The 178 by 145 float size is centred across the pointer and hangs from it: 500 - 89 = 411 to
    // 589, and 400 to 545.
    screen.pos = {500, 400};
    r = window.rect;
    bar.Moving(r);
    EXPECT_EQ(Str(r), "411,400,589,545");
    window.rect = r;
    bar.ExitSizeMove();
    EXPECT_EQ(bar.Settings().Edge(), abeFloat);
    EXPECT_EQ(Str(bar.Settings().FloatRect()), "411,400,589,545");
    EXPECT_EQ(Str(window.rect), "411,400,589,545");
}

TEST(AppBarSizeMove, ResizingDockedKeepsTheNewDockSize)
{
    FakeShell shell;
    FakeScreen screen(1024, 768);
    FakeWindow window;
    BarUnderTest bar(shell, screen, window);
    bar.Settings().SetSlideEffect(false);
    bar.Settings().SetVertDockSize(100);
    bar.SetEdge(abeRight);
    bar.EnterSizeMove();
    // The right dock is widened to 192, and on exit that width becomes the vertical dock size.
    window.rect = Rect(832, 0, 1024, 768);
    bar.ExitSizeMove();
    EXPECT_EQ(bar.Settings().VertDockSize(), 192);
    EXPECT_EQ(Str(window.rect), "832,0,1024,768");
}

TEST(AppBarSizeMove, FromADockEdgeATooLargeRectangleTakesThePreviousFloatingSize)
{
    FakeShell shell;
    FakeScreen screen(1024, 768);
    FakeWindow window;
    BarUnderTest bar(shell, screen, window);
    bar.Settings().SetSlideEffect(false);
    bar.Settings().SetFloatRect(Bounds(10, 10, 178, 145));
    bar.SetEdge(abeTop);
    bar.EnterSizeMove();
    screen.control = true; // Control keeps it floating wherever the pointer is
    screen.pos = {0, 0};
    orv::gui::TRect r = window.rect;
    bar.Moving(r);
    // A rectangle as wide as the work area is not taken as a float size. The previous 178 by 145
    // is kept at the new corner: 5 + 178 = 183 and 6 + 145 = 151.
    window.rect = Bounds(5, 6, 1024, 80); // as wide as the work area
    bar.ExitSizeMove();
    EXPECT_EQ(Str(bar.Settings().FloatRect()), "5,6,183,151");
}

TEST(AppBarNotifications, PositionChangesRedockOnlyADockedBarThatDoesNotAutoHide)
{
    FakeShell shell;
    FakeScreen screen(1024, 768);
    FakeWindow window;
    BarUnderTest bar(shell, screen, window);
    bar.Settings().SetSlideEffect(false);
    bar.SetEdge(abeFloat);
    shell.log.clear();
    // A floating bar ignores position, state and window-arrange notices, so no shell call goes
    // out.
    bar.ShellNotification(ABN_POSCHANGED, 0);
    bar.ShellNotification(ABN_STATECHANGE, 0);
    bar.ShellNotification(ABN_WINDOWARRANGE, 1);
    EXPECT_EQ(shell.Calls(), "");
    bar.SetEdge(abeLeft);
    shell.log.clear();
    shell.queryLeftReserved = 20; // another bar arrived
    // A docked bar without auto-hide redocks on ABN_POSCHANGED, so it now starts at the 20 pixels
    // the other bar keeps.
    bar.ShellNotification(ABN_POSCHANGED, 0);
    EXPECT_EQ(Str(window.rect), "20,0,92,768");
    // A full-screen notice sets the flag and sends the bar to the bottom.
    bar.ShellNotification(ABN_FULLSCREENAPP, 1);
    EXPECT_TRUE(bar.FullScreen());
    EXPECT_EQ(window.zorder.back(), "bottom");
}

TEST(AppBarWarning, TextIsJoinedByLineFeedThenCarriageReturn)
{
    // The two lines are joined by "\n\r", line feed first, and the test pins that order.
    EXPECT_STREQ(kAutoHideWarning, "There is already an auto hidden window on this edge.\n\r"
                                   "Only one auto hidden window is allowed on each edge.");
}
