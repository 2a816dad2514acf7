// The desktop application bar's rules, over the shell, screen and window
// ports: which edge a point asks for, the docked and auto-hidden rectangles,
// the slide, the Edge setter, hit tests, size steps, size limits and the
// size-move loop. TAppBar (the form) drives it from its window's events.
//
// Sound behaviour kept beyond the library's:
// - a SlideTime of 0 or less stops the auto-hide timer (it never ticks);
// - a stored record with an edge above 5 or a task-bar entry above 2 is not
//   loaded;
// - once the window is being destroyed, the Edge setter unregisters the bar
//   and calls neither the shell nor the window again.
#pragma once

#include "media/appbar/appbar_ports.h"
#include "media/appbar/cambar_data.h"

#include <string>

namespace orv::media {

// The warning shown when the shell refuses a second auto-hide bar on an edge.
extern const char* const kAutoHideWarning;

struct AppBarTrackLimits {
    int32_t minWidth, minHeight, maxWidth, maxHeight;
};

class AppBarLogic {
public:
    // The settings start at the defaults for the screen's size.
    AppBarLogic(AppBarShell& shell, AppBarScreen& screen, AppBarWindow& window);
    virtual ~AppBarLogic() = default;
    AppBarLogic(const AppBarLogic&) = delete;
    AppBarLogic& operator=(const AppBarLogic&) = delete;

    // The record: every published setting.
    CamBarData& Settings() { return data_; }
    const CamBarData& Settings() const { return data_; }

    // The edge in use during a size-move loop, else the stored edge.
    TAppBarEdge Edge() const { return edgeInUse_ != abeUnknown ? edgeInUse_ : data_.Edge(); }
    // Places the bar at the edge (the nine steps: auto-hide registration,
    // space, position, z order, style, task-bar button).
    void SetEdge(TAppBarEdge value);
    // Also gives the auto-hide timer the new interval.
    void SetSlideTime(int32_t ms);

    TAppBarEdge EdgeInUse() const { return edgeInUse_; }
    bool FullScreen() const { return fullScreen_; }
    bool Shown() const { return shown_; }

    // ----- the overridable operations, in the library's order
    virtual void UpdateStyle(bool dragging, TAppBarEdge edge);
    virtual void ShowAutoHideWarning();
    virtual void FullScreenAppChanged(bool open);
    virtual void AppBarPosChanged();
    virtual void WindowArrange() {}
    virtual void UpdateBar();
    virtual bool LoadSettings();
    virtual bool SaveSettings();

    // ----- the rules
    TAppBarEdge EdgeForPoint(gui::TPoint pt) const;
    // The rectangle docked at the edge (false for floating); asks the shell
    // where other bars leave room unless auto-hiding.
    bool DockRect(TAppBarEdge edge, gui::TRect& r);
    // r moved to where an auto-hidden bar shows or hides; false (r unchanged)
    // when the bar floats or does not auto-hide.
    bool AutoHideRect(bool show, gui::TRect& r) const;
    void ShowHide(bool show);
    void SlideTo(const gui::TRect& target);
    // The hit-test result for the window's own one (`hit`) at pt: a drag on
    // the background moves the bar, borders size only in steps the bar
    // allows and, docked, only on the side facing the screen.
    int NcHitTest(int hit, gui::TPoint pt, bool primaryButtonDown, bool overGraphicChild,
                  const gui::TRect& clientOnScreen) const;
    // The rectangle snapped to the size steps, the side opposite `side` kept.
    void Sizing(int side, gui::TRect& r) const;
    AppBarTrackLimits TrackLimits() const;

    // ----- the window's events
    void WindowCreated(const gui::TRect& formBounds);
    void WindowDestroying();
    void WindowPosChanged();
    void Activated(bool active);
    void NcMouseMove();
    void AutoHideTimerTick();
    void EnterSizeMove();
    void Moving(gui::TRect& r);
    void ExitSizeMove();
    void ShellNotification(uint32_t notification, intptr_t lParam);

protected:
    uintptr_t ShellMessage(uint32_t msg, TAppBarEdge edge, gui::TRect* r = nullptr, intptr_t lParam = 0);
    AppBarShell& shell_;
    AppBarScreen& screen_;
    AppBarWindow& window_;

private:
    CamBarData data_;
    TAppBarEdge edgeInUse_ = abeUnknown;
    bool fullScreen_ = false;
    bool shown_ = false;
    bool destroying_ = false;
};

} // namespace orv::media
