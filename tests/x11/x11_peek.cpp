/*
 * Implements X11Peek over its own xcb connection to the default display, opened in the constructor
 * and closed in the destructor, with the first screen's root kept for comparisons. Each query
 * sends one request, waits for its reply at once, frees it and turns the result into text or a
 * vector, so a missing window or property reads as "none", "gone" or empty instead of failing.
 * Cardinals underlies both WorkArea and WindowTypes, and FrameRect climbs the window tree to the
 * root before it reads geometry.
 */
#include "x11_peek.h"

#include <cstdlib>
#include <cstring>

namespace orvtest {

X11Peek::X11Peek() : c_(xcb_connect(nullptr, nullptr))
{
    // The first screen's root, against which MapState and FrameRect test a window's parent and
    // from which WorkArea reads.
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
}

X11Peek::~X11Peek() { xcb_disconnect(c_); }

uint32_t X11Peek::Atom(const char* name)
{
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    // A failed reply yields 0 (XCB_ATOM_NONE), which Cardinals then passes on as the property to
    // read.
    const uint32_t atom = r ? r->atom : 0;
    free(r);
    return atom;
}

std::string X11Peek::AtomName(uint32_t atom)
{
    xcb_get_atom_name_reply_t* r = xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, atom), nullptr);
    std::string name = r ? std::string(xcb_get_atom_name_name(r), size_t(xcb_get_atom_name_name_length(r))) : "";
    free(r);
    return name;
}

std::vector<uint32_t> X11Peek::Cardinals(uint32_t window, const char* property, uint32_t type)
{
    // The length argument counts 4-byte units, so at most 64 values come back.
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, Atom(property), type, 0, 64), nullptr);
    std::vector<uint32_t> v;
    // Only 32-bit properties are read; any other format, or no reply, gives an empty vector.
    if (r && r->format == 32) {
        const auto* d = static_cast<const uint32_t*>(xcb_get_property_value(r));
        // The value length is in bytes, so dividing by 4 gives the count: a 16-byte _NET_WORKAREA
        // gives four values.
        v.assign(d, d + xcb_get_property_value_length(r) / 4);
    }
    free(r);
    return v;
}

std::vector<uint32_t> X11Peek::RootCardinals(const char* property, uint32_t type) { return Cardinals(root_, property, type); }

std::string X11Peek::WorkArea()
{
    const std::vector<uint32_t> v = RootCardinals("_NET_WORKAREA");
    // Fewer than four values, such as an absent property, reads "none"; beyond the first four,
    // values are ignored.
    if (v.size() < 4)
        return "none";
    return std::to_string(v[0]) + "," + std::to_string(v[1]) + "," + std::to_string(v[2]) + "," + std::to_string(v[3]);
}

std::string X11Peek::MapState(uint32_t window)
{
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
    std::string state = !a ? "gone" : a->map_state == XCB_MAP_STATE_VIEWABLE ? "viewable"
                                   : a->map_state == XCB_MAP_STATE_UNVIEWABLE ? "unviewable" : "unmapped";
    free(a);
    xcb_query_tree_reply_t* t = xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr);
    // If the tree query fails, only the map state is returned.
    if (t)
        state += t->parent == root_ ? ", on the root" : ", framed";
    free(t);
    return state;
}

std::string X11Peek::FrameRect(uint32_t window)
{
    xcb_window_t top = window;
    // Each step moves one parent up and stops at the child of the root, which is the manager's
    // outermost frame; a failed query on the way gives "none".
    for (;;) {
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c_, xcb_query_tree(c_, top), nullptr);
        if (!t)
            return "none";
        const xcb_window_t parent = t->parent;
        free(t);
        if (parent == root_ || parent == XCB_WINDOW_NONE)
            break;
        top = parent;
    }
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, top), nullptr);
    if (!g)
        return "none";
    // X geometry leaves the border out, so both sides are added: a 100x80 window with a 1-pixel
    // border reads 102x82. Its x,y are relative to the root, its parent.
    const int border = 2 * g->border_width;
    const QRect rect(g->x, g->y, g->width + border, g->height + border);
    free(g);
    return RectText(rect);
}

std::string RectText(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

std::vector<std::string> X11Peek::WindowTypes(uint32_t window)
{
    std::vector<std::string> names;
    // The property is read with type ATOM, and each atom becomes its name; an atom with no name
    // reads "".
    for (uint32_t a : Cardinals(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM))
        names.push_back(AtomName(a));
    return names;
}

} // namespace orvtest
