// What the application bar's logic needs from outside, as three ports:
// - the shell, which reserves screen space for bars (the shell's
//   application-bar message);
// - the screen: its metrics, the keyboard, the pointer and the clock;
// - the bar's own window.
// The form supplies the real ones (X11 or float-only shell, Qt screen and
// window); tests supply fakes, so every rule runs without a display.
#pragma once

#include "media/appbar/appbar_types.h"

#include <cstdint>

namespace orv::media {

class AppBarShell {
public:
    virtual ~AppBarShell() = default;
    // One shell call; the rectangle of `data` comes back changed where the
    // message returns one.
    virtual uintptr_t Message(uint32_t msg, APPBARDATA& data) = 0;
};

struct ScreenMetrics {
    int32_t screenWidth = 0;  // the primary screen
    int32_t screenHeight = 0;
    gui::TRect workArea;      // the screen less the space bars keep
    int32_t cxVScroll = 17;   // a vertical scroll bar's width
    int32_t cyHScroll = 17;   // a horizontal scroll bar's height
    int32_t cxBorder = 1;
    int32_t cyBorder = 1;
    int32_t cxDoubleClick = 4; // the double-click rectangle
    int32_t cyDoubleClick = 4;
    bool dragFullWindows = true; // windows are shown whole while dragged
};

class AppBarScreen {
public:
    virtual ~AppBarScreen() = default;
    virtual ScreenMetrics Metrics() const = 0;
    virtual bool ControlDown() const = 0;
    // The pointer's screen position when the current event was sent.
    virtual gui::TPoint MessagePos() const = 0;
    // Milliseconds of a steady clock.
    virtual int64_t TickCount() const = 0;
};

enum class AppBarZOrder { Topmost, Bottom, NoTopmost };

class AppBarWindow {
public:
    virtual ~AppBarWindow() = default;
    virtual AppBarWindowId WindowId() const = 0;
    // The window with its frame, in screen coordinates.
    virtual gui::TRect WindowRect() const = 0;
    // Moves and sizes the window (frame included), keeping its z order.
    virtual void SetBounds(const gui::TRect& r) = 0;
    // Paints what is pending at once.
    virtual void UpdateWindow() = 0;
    virtual void SetZOrder(AppBarZOrder z) = 0;
    // The caption and system menu of a floating bar (named apart from the
    // form's SetCaption(text): "text" would convert to bool and be lost).
    virtual bool HasCaption() const = 0;
    virtual void SetCaptionShown(bool on) = 0;
    // The task bar's button for the program.
    virtual void SetTaskBarButton(bool shown) = 0;
    virtual bool IsActive() const = 0;
    // The auto-hide timer: interval in ms, 0 or less stops it.
    virtual void SetAutoHideTimer(int32_t ms) = 0;
    // Queues the start and the end of a size-move loop, in that order.
    virtual void PostSizeMoveBracket() = 0;
};

} // namespace orv::media
