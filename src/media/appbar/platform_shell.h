// The shell the bar talks to on this desktop. On X11 with a window manager
// that keeps screen edges for docks (struts in _NET_SUPPORTED), a docked bar
// is a dock window whose strut reserves its edge; anywhere else (Wayland,
// offscreen, no such window manager) the float-only shell answers every
// call as if the space were granted, but nothing is reserved and the window
// stays where the platform puts it.
#pragma once

#include "media/appbar/appbar_ports.h"

#include <functional>
#include <memory>

class QWidget;

namespace orv::media {

class AppBarPlatformShell : public AppBarShell {
public:
    // Whether a docked bar really keeps its edge free here.
    virtual bool ReservesSpace() const = 0;
    // Called with the bar's window after its window flags changed and before
    // it is shown again: a docked bar becomes a dock window.
    virtual void PrepareWindow(QWidget& window, bool docked)
    {
        (void)window;
        (void)docked;
    }
    // Whether a window hidden by a change of its flags may be shown again:
    // under an X11 window manager only once the manager has let it go.
    virtual bool Withdrawn(QWidget& window)
    {
        (void)window;
        return true;
    }
    // Called when something happened to the window that may have let it go.
    std::function<void()> WindowStateEvent;
    // Where the shell's notifications go (the bar's callback message).
    std::function<void(uint32_t notification, intptr_t lParam)> Notify;
};

// The float-only shell: one auto-hide bar per edge within this process.
std::unique_ptr<AppBarPlatformShell> NewFloatOnlyShell();
// The X11 shell on Qt's connection, or none when the platform is not X11 or
// its window manager keeps no edges.
std::unique_ptr<AppBarPlatformShell> NewX11Shell();
// The X11 shell where it works, else the float-only one.
std::unique_ptr<AppBarPlatformShell> NewAppBarShell();

} // namespace orv::media
