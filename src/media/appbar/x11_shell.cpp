// The X11 shell: what the desktop's shell does for application bars, done
// through the window manager's extended hints on Qt's own connection.
// - ABM_SETPOS on a dock edge sets _NET_WM_STRUT_PARTIAL and _NET_WM_STRUT
//   on the bar's window (the window manager then keeps that edge free and
//   shrinks _NET_WORKAREA); floating or an empty rectangle deletes them.
// - ABM_QUERYPOS clips the rectangle to the work area, counting the bar's
//   own strut as free.
// - ABN_POSCHANGED comes from the screen's available geometry changing.
// - One auto-hide bar per edge, across programs: a property of the root
//   window per edge names the bar's window; a window that no longer exists
//   holds nothing.
#include "media/appbar/platform_shell.h"

#include "platform/guard.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace orv::media {

namespace {

// Implements the application-bar shell messages on X11 by reading and writing window properties
// through the xcb connection Qt already holds; XcbReply owns each reply so it is freed with free.
// NewX11Shell builds an X11Shell only when the window manager advertises strut support. The shell
// answers Message calls and remembers the strut it last set, so that PrepareWindow can restore it
// and freeArea can discount it. It reports back through WindowStateEvent and Notify. ABM_NEW arms
// the event filter and the screen watch; ABM_REMOVE or destruction clears the strut and any
// auto-hide claims.
template <class T> struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <class T> using XcbReply = std::unique_ptr<T, FreeDeleter<T>>;

// Looks up the atom, creating it if needed (only_if_exists is 0), and waits for the reply;
// XCB_ATOM_NONE when no reply arrives.
xcb_atom_t Intern(xcb_connection_t* c, const char* name)
{
    XcbReply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit values of a property (at most `max`).
std::vector<uint32_t> ReadCardinals(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type, uint32_t max)
{
    // max counts 32-bit units, so at most that many values come back. A missing property, a type
    // that does not match or an error gives an empty vector.
    XcbReply<xcb_get_property_reply_t> r(xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, max), nullptr));
    std::vector<uint32_t> values;
    if (!r || r->format != 32)
        return values;
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
    // The value length is in bytes, hence the division by 4: 16 bytes give 4 values.
    values.assign(data, data + xcb_get_property_value_length(r.get()) / 4);
    return values;
}

bool WindowExists(xcb_connection_t* c, xcb_window_t w)
{
    // No window has the id XCB_WINDOW_NONE. For any other id, an error reply because the window is
    // gone leaves r null and gives false.
    if (w == XCB_WINDOW_NONE)
        return false;
    XcbReply<xcb_get_window_attributes_reply_t> r(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    return static_cast<bool>(r);
}

class X11Shell : public AppBarPlatformShell, private QAbstractNativeEventFilter {
public:
    // Every atom is interned once, up front; the filter installed here acts only after ABM_NEW
    // sets registered_.
    X11Shell(xcb_connection_t* c, xcb_window_t root) : c_(c), root_(root)
    {
        wmState_ = Intern(c, "WM_STATE");
        QCoreApplication::instance()->installNativeEventFilter(this);
        strutPartial_ = Intern(c, "_NET_WM_STRUT_PARTIAL");
        strut_ = Intern(c, "_NET_WM_STRUT");
        workArea_ = Intern(c, "_NET_WORKAREA");
        windowType_ = Intern(c, "_NET_WM_WINDOW_TYPE");
        typeDock_ = Intern(c, "_NET_WM_WINDOW_TYPE_DOCK");
        typeUtility_ = Intern(c, "_NET_WM_WINDOW_TYPE_UTILITY");
        typeNormal_ = Intern(c, "_NET_WM_WINDOW_TYPE_NORMAL");
        // One root-window property per edge, indexed by the uEdge value the messages carry, in the
        // order left, top, right, bottom.
        const char* names[] = {"_ORVRC_AUTOHIDE_BAR_LEFT", "_ORVRC_AUTOHIDE_BAR_TOP", "_ORVRC_AUTOHIDE_BAR_RIGHT",
                               "_ORVRC_AUTOHIDE_BAR_BOTTOM"};
        for (size_t i = 0; i < autoHide_.size(); ++i)
            autoHide_[i] = Intern(c, names[i]);
    }

    ~X11Shell() override
    {
        // The application may already be gone when the shell is destroyed, and then there is no
        // filter left to remove.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
        // A bar that is still registered gives up its strut and every auto-hide edge it holds.
        if (registered_)
            remove(static_cast<xcb_window_t>(registered_));
    }

    bool ReservesSpace() const override { return true; }

    void PrepareWindow(QWidget& window, bool docked) override
    {
        const auto w = static_cast<xcb_window_t>(window.winId());
        if (docked) {
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, windowType_, XCB_ATOM_ATOM, 32, 1, &typeDock_);
            // The window manager reads the strut when it maps the window
            // again: give it the one in force (also to a window made anew).
            if (IsDockEdge(ownEdge_)) {
                xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, strutPartial_, XCB_ATOM_CARDINAL, 32, 12,
                                    ownPartial_.data());
                xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, strut_, XCB_ATOM_CARDINAL, 32, 4, ownPartial_.data());
            }
        } else {
            // A floating bar lists utility first, with normal as the fallback for managers that do
            // not know utility.
            const xcb_atom_t types[] = {typeUtility_, typeNormal_};
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, windowType_, XCB_ATOM_ATOM, 32, 2, types);
        }
        // Flushes so the manager has the properties before the window is mapped again.
        xcb_flush(c_);
    }

    // Let go: back on the root window and not in a managed state (ICCCM's
    // withdrawal, which a client waits for before mapping the window again).
    bool Withdrawn(QWidget& window) override
    {
        const auto w = static_cast<xcb_window_t>(window.winId());
        XcbReply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
        // A window still inside a frame made by the manager is not yet withdrawn; if the query
        // fails, the check goes on to WM_STATE.
        if (t && t->parent != root_)
            return false;
        // A missing WM_STATE counts as withdrawn, as does a first value of 0.
        const std::vector<uint32_t> state = ReadCardinals(c_, w, wmState_, wmState_, 2);
        return state.empty() || state[0] == 0; // WithdrawnState
    }

    uintptr_t Message(uint32_t msg, APPBARDATA& d) override
    {
        const auto w = static_cast<xcb_window_t>(d.hWnd);
        switch (msg) {
        case ABM_NEW:
            // Records the window that the event filter and a later removal refer to, then starts
            // following the screen's geometry.
            registered_ = d.hWnd;
            watchScreen();
            return 1;
        case ABM_REMOVE:
            // Removal undoes the strut and the auto-hide claims before forgetting the window.
            remove(w);
            registered_ = 0;
            return 1;
        // The asked rectangle is clipped to the free area; when they do not overlap it comes back
        // unchanged.
        case ABM_QUERYPOS: d.rc = intersect(d.rc, freeArea()); return 1;
        case ABM_SETPOS: setStrut(w, static_cast<TAppBarEdge>(d.uEdge), d.rc); return 1;
        case ABM_GETAUTOHIDEBAR:
            // An edge index beyond the four properties answers 0 for both auto-hide messages.
            return d.uEdge < autoHide_.size() ? autoHideBar(d.uEdge) : 0;
        case ABM_SETAUTOHIDEBAR: return d.uEdge < autoHide_.size() ? setAutoHideBar(d.uEdge, w, d.lParam != 0) : 0;
        default: return 1; // ACTIVATE, WINDOWPOSCHANGED: nothing to tell the window manager
        }
    }

private:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        // Events are looked at only while a bar is registered and a handler is set; returning
        // false always lets Qt handle the event as well.
        if (type != "xcb_generic_event_t" || !WindowStateEvent || !registered_)
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        // The mask drops the bit that marks events sent by another client, so those match too.
        const uint8_t kind = e->response_type & 0x7f;
        xcb_window_t w = XCB_WINDOW_NONE;
        if (kind == XCB_REPARENT_NOTIFY)
            w = reinterpret_cast<const xcb_reparent_notify_event_t*>(e)->window;
        else if (kind == XCB_UNMAP_NOTIFY)
            w = reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window;
        else if (kind == XCB_PROPERTY_NOTIFY && reinterpret_cast<const xcb_property_notify_event_t*>(e)->atom == wmState_)
            w = reinterpret_cast<const xcb_property_notify_event_t*>(e)->window;
        // Only reparenting, unmapping or a WM_STATE change on the bar's own window wakes the bar,
        // and these are the changes Withdrawn looks at.
        if (w != XCB_WINDOW_NONE && w == static_cast<xcb_window_t>(registered_)) {
            // Qt handles the event first; the bar looks once it has.
            auto notify = WindowStateEvent;
            // The handler is copied into the queued call, so a later change to WindowStateEvent
            // does not alter a call already posted; with context_ as the receiver, the call is
            // dropped if the shell is destroyed first.
            QMetaObject::invokeMethod(&context_, [notify] { RunGuarded(notify); }, Qt::QueuedConnection);
        }
        return false;
    }

    gui::TRect rootRect() const
    {
        // With no geometry reply the rectangle is empty.
        XcbReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, root_), nullptr));
        return g ? gui::Bounds(0, 0, g->width, g->height) : gui::TRect{};
    }

    // The work area with this bar's own strut counted as free.
    gui::TRect freeArea() const
    {
        const gui::TRect screen = rootRect();
        // Only the first four values are read, the first desktop's work area; without them the
        // whole screen is used.
        const std::vector<uint32_t> wa = ReadCardinals(c_, root_, workArea_, XCB_ATOM_CARDINAL, 4);
        gui::TRect area = wa.size() >= 4 ? gui::Bounds(int(wa[0]), int(wa[1]), int(wa[2]), int(wa[3])) : screen;
        // The bar's own strut shrinks the work area by its thickness; moving that edge back to the
        // screen's edge lets the bar ask for its own space again. E.g. on a 1920-wide screen with
        // a right bar 100 thick, a Right of 1820 becomes 1920. Only an exact match is undone, so a
        // work area trimmed further by other panels stays as it is.
        switch (ownEdge_) {
        case abeLeft: if (area.Left == ownThickness_) area.Left = screen.Left; break;
        case abeTop: if (area.Top == ownThickness_) area.Top = screen.Top; break;
        case abeRight: if (area.Right == screen.Right - ownThickness_) area.Right = screen.Right; break;
        case abeBottom: if (area.Bottom == screen.Bottom - ownThickness_) area.Bottom = screen.Bottom; break;
        default: break;
        }
        return area;
    }

    static gui::TRect intersect(const gui::TRect& a, const gui::TRect& b)
    {
        gui::TRect r = gui::Rect(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                                 std::min(a.Bottom, b.Bottom));
        // When there is no overlap the result is a itself, never an empty rectangle.
        return r.IsEmpty() ? a : r;
    }

    void setStrut(xcb_window_t w, TAppBarEdge edge, const gui::TRect& r)
    {
        // A floating or unknown edge, or an empty rectangle, deletes both properties and forgets
        // the edge, so freeArea discounts nothing.
        if (!IsDockEdge(edge) || r.IsEmpty()) {
            xcb_delete_property(c_, w, strutPartial_);
            xcb_delete_property(c_, w, strut_);
            xcb_flush(c_);
            ownEdge_ = abeUnknown;
            ownThickness_ = 0;
            return;
        }
        const gui::TRect screen = rootRect();
        std::array<uint32_t, 12> partial{}; // left, right, top, bottom, then each one's start and end
        int thickness = 0;
        // Thickness runs from the screen's edge to the far side of the bar; the span is the bar's
        // extent along that edge, with an inclusive end. E.g. a left bar with Right 80, Top 0 and
        // Bottom 1080 gives partial[0] = 80, partial[4] = 0, partial[5] = 1079.
        switch (edge) {
        case abeLeft:
            thickness = r.Right - screen.Left;
            partial[0] = uint32_t(thickness), partial[4] = uint32_t(r.Top), partial[5] = uint32_t(r.Bottom - 1);
            break;
        case abeRight:
            thickness = screen.Right - r.Left;
            partial[1] = uint32_t(thickness), partial[6] = uint32_t(r.Top), partial[7] = uint32_t(r.Bottom - 1);
            break;
        case abeTop:
            thickness = r.Bottom - screen.Top;
            partial[2] = uint32_t(thickness), partial[8] = uint32_t(r.Left), partial[9] = uint32_t(r.Right - 1);
            break;
        // Any edge not matched above is treated as the bottom.
        default:
            thickness = screen.Bottom - r.Top;
            partial[3] = uint32_t(thickness), partial[10] = uint32_t(r.Left), partial[11] = uint32_t(r.Right - 1);
            break;
        }
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, strutPartial_, XCB_ATOM_CARDINAL, 32, 12, partial.data());
        // _NET_WM_STRUT takes the first four values: the same thicknesses, without spans.
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, strut_, XCB_ATOM_CARDINAL, 32, 4, partial.data());
        xcb_flush(c_);
        ownEdge_ = edge;
        ownThickness_ = thickness;
        // Kept for PrepareWindow, which writes the same strut onto a window that is mapped again.
        ownPartial_ = partial;
    }

    uintptr_t autoHideBar(uint32_t edge) const
    {
        const std::vector<uint32_t> v = ReadCardinals(c_, root_, autoHide_[edge], XCB_ATOM_WINDOW, 1);
        // A holder window that no longer exists counts as no holder and answers 0.
        return !v.empty() && WindowExists(c_, v[0]) ? v[0] : 0;
    }

    uintptr_t setAutoHideBar(uint32_t edge, xcb_window_t w, bool on)
    {
        // Another program may ask at the same moment: read and write as one.
        xcb_grab_server(c_);
        const std::vector<uint32_t> v = ReadCardinals(c_, root_, autoHide_[edge], XCB_ATOM_WINDOW, 1);
        const xcb_window_t holder = v.empty() ? xcb_window_t(XCB_WINDOW_NONE) : v[0];
        uintptr_t result = 1;
        if (on) {
            // A claim fails only when a different window that still exists holds the edge. A
            // holder that is gone is overwritten, and a repeat claim by the same window just
            // rewrites the property.
            if (holder != w && WindowExists(c_, holder))
                result = 0;
            else
                xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, autoHide_[edge], XCB_ATOM_WINDOW, 32, 1, &w);
        } else if (holder == w) {
            xcb_delete_property(c_, root_, autoHide_[edge]);
        }
        xcb_ungrab_server(c_);
        xcb_flush(c_);
        return result;
    }

    void remove(xcb_window_t w)
    {
        // The empty rectangle takes setStrut's clearing path.
        setStrut(w, abeUnknown, {});
        for (uint32_t e = 0; e < autoHide_.size(); ++e)
            setAutoHideBar(e, w, false);
        QObject::disconnect(screenWatch_);
    }

    void watchScreen()
    {
        // Any earlier connection is dropped first, so a repeated ABM_NEW does not notify twice.
        QObject::disconnect(screenWatch_);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            screenWatch_ = QObject::connect(screen, &QScreen::availableGeometryChanged, &context_, [this] {
                if (Notify)
                    RunGuarded([this] { Notify(ABN_POSCHANGED, 0); });
            });
    }

    xcb_connection_t* c_;
    xcb_window_t root_;
    xcb_atom_t wmState_ = XCB_ATOM_NONE;
    xcb_atom_t strutPartial_, strut_, workArea_, windowType_, typeDock_, typeUtility_, typeNormal_;
    std::array<xcb_atom_t, 4> autoHide_{};
    AppBarWindowId registered_ = 0;
    TAppBarEdge ownEdge_ = abeUnknown;
    int ownThickness_ = 0;
    std::array<uint32_t, 12> ownPartial_{};
    QObject context_;
    QMetaObject::Connection screenWatch_;
};

} // namespace

std::unique_ptr<AppBarPlatformShell> NewX11Shell()
{
    // Needs Qt's X11 native interface with a connection and the xcb platform; if any of these is
    // missing, the result is nullptr.
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    // A display with no screen has no root window to work with.
    if (!it.rem)
        return nullptr;
    const xcb_window_t root = it.data->root;
    // Only a window manager that keeps edges for struts can dock the bar.
    const xcb_atom_t supported = Intern(c, "_NET_SUPPORTED");
    const xcb_atom_t partial = Intern(c, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t strut = Intern(c, "_NET_WM_STRUT");
    bool struts = false;
    // Up to 4096 atoms of _NET_SUPPORTED are scanned, and either strut atom is enough.
    for (uint32_t a : ReadCardinals(c, root, supported, XCB_ATOM_ATOM, 4096))
        struts = struts || a == partial || a == strut;
    if (!struts)
        return nullptr;
    return std::make_unique<X11Shell>(c, root);
}

} // namespace orv::media
