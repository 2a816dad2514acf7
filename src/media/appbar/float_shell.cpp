/*
 * Answers the bar's shell messages without reserving any screen space, and keeps a process-wide
 * table with at most one auto-hide bar per edge. Each instance remembers the window from ABM_NEW
 * so that ABM_REMOVE or destruction can free its edges. NewAppBarShell falls back to it when no
 * X11 shell is available.
 */
#include "media/appbar/platform_shell.h"

#include <map>

namespace orv::media {

namespace {

class FloatOnlyShell : public AppBarPlatformShell {
public:
    ~FloatOnlyShell() override { release(registered_); }

    bool ReservesSpace() const override { return false; }

    uintptr_t Message(uint32_t msg, APPBARDATA& d) override
    {
        switch (msg) {
        case ABM_NEW: registered_ = d.hWnd; return 1;
        case ABM_REMOVE:
            release(d.hWnd);
            registered_ = 0;
            return 1;
        // Returns the window id holding that edge, or 0 when the edge is free.
        case ABM_GETAUTOHIDEBAR: {
            auto it = AutoHideBars().find(d.uEdge);
            return it == AutoHideBars().end() ? 0 : it->second;
        }
        case ABM_SETAUTOHIDEBAR: {
            auto it = AutoHideBars().find(d.uEdge);
            // A zero lParam unregisters, but only the holder can clear its own edge; the answer is
            // 1 either way.
            if (d.lParam == 0) {
                if (it != AutoHideBars().end() && it->second == d.hWnd)
                    AutoHideBars().erase(it);
                return 1;
            }
            // Another bar on that edge refuses with 0; the same bar asking again just succeeds.
            if (it != AutoHideBars().end() && it->second != d.hWnd)
                return 0;
            AutoHideBars()[d.uEdge] = d.hWnd;
            return 1;
        }
        default: return 1; // QUERYPOS leaves the whole screen, SETPOS keeps nothing
        }
    }

private:
    // Bars of this process that auto-hide, by edge.
    static std::map<uint32_t, AppBarWindowId>& AutoHideBars()
    {
        static std::map<uint32_t, AppBarWindowId> bars;
        return bars;
    }
    static void release(AppBarWindowId id)
    {
        // Clears every edge the id holds; erase returns the next iterator, so the loop stays
        // valid.
        for (auto it = AutoHideBars().begin(); it != AutoHideBars().end();)
            it = it->second == id ? AutoHideBars().erase(it) : std::next(it);
    }

    AppBarWindowId registered_ = 0;
};

} // namespace

std::unique_ptr<AppBarPlatformShell> NewFloatOnlyShell() { return std::make_unique<FloatOnlyShell>(); }

std::unique_ptr<AppBarPlatformShell> NewAppBarShell()
{
    if (auto x11 = NewX11Shell())
        return x11;
    return NewFloatOnlyShell();
}

} // namespace orv::media
