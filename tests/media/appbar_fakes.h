// Fakes of the application bar's ports: a shell that logs every call and
// can refuse auto-hide bars or keep room for another bar, a screen with a
// clock that moves on at every reading, and a window that logs its moves.
#pragma once

#include "media/appbar/appbar_logic.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace orvtest {

using namespace orv::media;
using orv::gui::TRect;

// Rectangles are compared as "Left,Top,Right,Bottom" text, so a failing expectation prints
// readable coordinates.
inline std::string Str(const TRect& r)
{
    std::ostringstream s;
    s << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    return s.str();
}

// The indexes follow the shell message numbers ABM_NEW (0) through ABM_WINDOWPOSCHANGED (9). Any
// larger number prints as "?".
inline const char* MessageName(uint32_t m)
{
    static const char* names[] = {"NEW", "REMOVE", "QUERYPOS", "SETPOS", "GETSTATE", "GETTASKBARPOS",
                                  "ACTIVATE", "GETAUTOHIDEBAR", "SETAUTOHIDEBAR", "WINDOWPOSCHANGED"};
    return m < 10 ? names[m] : "?";
}

// Records each shell message as "NAME edge", plus the rectangle for QUERYPOS and SETPOS or the
// lParam for SETAUTOHIDEBAR. Keeps one registered auto-hide window per edge.
class FakeShell : public AppBarShell {
public:
    std::vector<std::string> log;
    bool refuseAutoHide = false;
    int queryLeftReserved = 0;             // another bar keeps this much of the left edge
    std::map<uint32_t, AppBarWindowId> autoHideBars;
    bool logQueries = false;               // GETAUTOHIDEBAR is asked often: off by default

    // Every call must carry the structure size and callback message the logic is expected to fill
    // in. QUERYPOS narrows only a left query, by queryLeftReserved. SETAUTOHIDEBAR with lParam 0
    // unregisters; otherwise it registers, unless refuseAutoHide is set, in which case it returns
    // 0 as the refusal. Messages without their own case return 1.
    uintptr_t Message(uint32_t msg, APPBARDATA& d) override
    {
        EXPECT_EQ(d.cbSize, 36u);
        EXPECT_EQ(d.uCallbackMessage, 1124u);
        if (msg != ABM_GETAUTOHIDEBAR || logQueries) {
            std::ostringstream s;
            s << MessageName(msg) << " " << d.uEdge;
            if (msg == ABM_SETPOS || msg == ABM_QUERYPOS)
                s << " " << Str(d.rc);
            if (msg == ABM_SETAUTOHIDEBAR)
                s << " " << d.lParam;
            log.push_back(s.str());
        }
        switch (msg) {
        case ABM_QUERYPOS:
            if (d.uEdge == abeLeft)
                d.rc.Left += queryLeftReserved;
            return 1;
        case ABM_GETAUTOHIDEBAR: {
            auto it = autoHideBars.find(d.uEdge);
            // Returns the window registered on that edge, or 0 when there is none.
            return it == autoHideBars.end() ? 0 : it->second;
        }
        case ABM_SETAUTOHIDEBAR:
            if (d.lParam == 0) {
                autoHideBars.erase(d.uEdge);
                return 1;
            }
            if (refuseAutoHide)
                return 0;
            autoHideBars[d.uEdge] = d.hWnd;
            return 1;
        default: return 1;
        }
    }
    // Every entry is followed by ";", so an empty log gives "".
    std::string Calls() const
    {
        std::string all;
        for (const auto& l : log)
            all += l + ";";
        return all;
    }
};

class FakeScreen : public AppBarScreen {
public:
    ScreenMetrics metrics;
    bool control = false;
    orv::gui::TPoint pos;
    // Mutable because TickCount is const yet must advance. With the defaults the readings are
    // 1000, 1100, 1200 and so on.
    mutable int64_t clock = 1000;
    int64_t clockStep = 100; // each reading moves the clock on this far

    // The work area starts as the whole screen, so docked rectangles in the tests span the full
    // height or width.
    FakeScreen(int w = 1920, int h = 1080)
    {
        metrics.screenWidth = w;
        metrics.screenHeight = h;
        metrics.workArea = orv::gui::Rect(0, 0, w, h);
    }
    ScreenMetrics Metrics() const override { return metrics; }
    bool ControlDown() const override { return control; }
    orv::gui::TPoint MessagePos() const override { return pos; }
    int64_t TickCount() const override
    {
        const int64_t now = clock;
        clock += clockStep;
        return now;
    }
};

class FakeWindow : public AppBarWindow {
public:
    // Bounds takes left, top, width and height, so this rectangle is 454,512,632,657.
    TRect rect = orv::gui::Bounds(454, 512, 178, 145);
    std::vector<std::string> moves;
    bool caption = true;
    bool active = false;
    // A timer or taskButton of -1 means the logic never set it; once set, taskButton holds 0 or 1.
    int timer = -1;
    std::vector<std::string> zorder;
    int taskButton = -1;
    int brackets = 0;

    // A fixed id, which FakeShell stores when an auto-hide bar registers.
    AppBarWindowId WindowId() const override { return 77; }
    TRect WindowRect() const override { return rect; }
    void SetBounds(const TRect& r) override
    {
        rect = r;
        moves.push_back(Str(r));
    }
    void UpdateWindow() override {}
    void SetZOrder(AppBarZOrder z) override
    {
        zorder.push_back(z == AppBarZOrder::Topmost ? "topmost" : z == AppBarZOrder::Bottom ? "bottom" : "notopmost");
    }
    bool HasCaption() const override { return caption; }
    void SetCaptionShown(bool on) override { caption = on; }
    void SetTaskBarButton(bool shown) override { taskButton = shown; }
    bool IsActive() const override { return active; }
    void SetAutoHideTimer(int32_t ms) override { timer = ms; }
    void PostSizeMoveBracket() override { ++brackets; }
};

// The logic over the three fakes, its warnings counted.
struct BarUnderTest : AppBarLogic {
    BarUnderTest(FakeShell& s, FakeScreen& sc, FakeWindow& w) : AppBarLogic(s, sc, w) {}
    int warnings = 0;
    // Counts warnings instead of showing them, so tests can check that a refused auto-hide warns
    // exactly once.
    void ShowAutoHideWarning() override { ++warnings; }
};

} // namespace orvtest
