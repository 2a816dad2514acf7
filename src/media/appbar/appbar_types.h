// The desktop application bar's vocabulary: edges, flags, the task-bar entry
// rule, the shell's messages and notifications, and the hit-test and sizing
// codes its window handlers speak.
#pragma once

#include "gui/canvas.h"

#include <cstdint>

namespace orv::media {

enum TAppBarEdge : uint8_t { abeLeft = 0, abeTop = 1, abeRight = 2, abeBottom = 3, abeUnknown = 4, abeFloat = 5 };

// TAppBarFlags: a set in one byte.
enum TAppBarFlag : uint8_t {
    abfAllowLeft = 1, abfAllowTop = 2, abfAllowRight = 4, abfAllowBottom = 8, abfAllowFloat = 16,
};
using TAppBarFlags = uint8_t;
constexpr TAppBarFlags kAllowDockBits = abfAllowLeft | abfAllowTop | abfAllowRight | abfAllowBottom;

enum TAppBarTaskEntry : uint8_t { abtShow = 0, abtHide = 1, abtFloatDependent = 2 };

inline bool IsVerticalEdge(TAppBarEdge e) { return e == abeLeft || e == abeRight; }
inline bool IsHorizontalEdge(TAppBarEdge e) { return e == abeTop || e == abeBottom; }
inline bool IsDockEdge(TAppBarEdge e) { return e <= abeBottom; }

// The bar's callback message: the shell's notifications arrive on it.
constexpr uint32_t WM_APPBAR_CALLBACK = 1124; // WM_USER + 100

// The shell's application-bar messages.
enum AppBarMessage : uint32_t {
    ABM_NEW = 0, ABM_REMOVE = 1, ABM_QUERYPOS = 2, ABM_SETPOS = 3, ABM_GETSTATE = 4, ABM_GETTASKBARPOS = 5,
    ABM_ACTIVATE = 6, ABM_GETAUTOHIDEBAR = 7, ABM_SETAUTOHIDEBAR = 8, ABM_WINDOWPOSCHANGED = 9,
};

// The notifications (the callback message's word).
enum AppBarNotification : uint32_t {
    ABN_STATECHANGE = 0, ABN_POSCHANGED = 1, ABN_FULLSCREENAPP = 2, ABN_WINDOWARRANGE = 3,
};

// A window as the shell knows it (on X11, the window's id).
using AppBarWindowId = uint64_t;

// What every shell call carries.
struct APPBARDATA {
    uint32_t cbSize = 36;
    AppBarWindowId hWnd = 0;
    uint32_t uCallbackMessage = WM_APPBAR_CALLBACK;
    uint32_t uEdge = 0;
    gui::TRect rc;
    intptr_t lParam = 0;
};

// Hit-test results.
enum : int {
    HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTLEFT = 10, HTRIGHT = 11, HTTOP = 12, HTTOPLEFT = 13,
    HTTOPRIGHT = 14, HTBOTTOM = 15, HTBOTTOMLEFT = 16, HTBOTTOMRIGHT = 17, HTBORDER = 18,
};

// The side being dragged while sizing.
enum : int {
    WMSZ_LEFT = 1, WMSZ_RIGHT = 2, WMSZ_TOP = 3, WMSZ_TOPLEFT = 4, WMSZ_TOPRIGHT = 5, WMSZ_BOTTOM = 6,
    WMSZ_BOTTOMLEFT = 7, WMSZ_BOTTOMRIGHT = 8,
};

} // namespace orv::media
