// Reads what the window manager and the bar left on the display, over a
// connection of the test's own (not Qt's): the work area, a window's type
// and struts, and the root's auto-hide names.
#pragma once

#include <xcb/xcb.h>

#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

namespace orvtest {

class X11Peek {
public:
    X11Peek();
    ~X11Peek();
    std::vector<uint32_t> Cardinals(uint32_t window, const char* property, uint32_t type = XCB_ATOM_CARDINAL);
    std::vector<uint32_t> RootCardinals(const char* property, uint32_t type = XCB_ATOM_CARDINAL);
    // "x,y,w,h" of _NET_WORKAREA (its first desktop).
    std::string WorkArea();
    // The names of a window's _NET_WM_WINDOW_TYPE atoms.
    std::vector<std::string> WindowTypes(uint32_t window);
    // "unmapped", "unviewable" or "viewable", and whether the window manager
    // framed it (its parent is not the root).
    std::string MapState(uint32_t window);
    // "x,y wxh" of the window's frame on the root: the window manager's
    // frame around it (its ancestor on the root), borders included; the
    // window itself when nobody framed it; "none" when it does not exist.
    std::string FrameRect(uint32_t window);
    uint32_t Atom(const char* name);
    std::string AtomName(uint32_t atom);

private:
    xcb_connection_t* c_;
    xcb_window_t root_;
};

// "x,y wxh", as FrameRect gives a frame.
std::string RectText(const QRect& r);

} // namespace orvtest
