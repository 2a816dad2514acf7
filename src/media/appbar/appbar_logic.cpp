/*
 * Decides and applies a desktop bar's placement through three ports. The shell receives the
 * app-bar messages built by ShellMessage. The screen gives metrics, tick count, cursor position
 * and Ctrl state, and the window is moved, styled and ordered. Settings live in the CamBarData
 * record data_. WindowCreated registers the bar and places it through UpdateBar and SetEdge.
 * EnterSizeMove, Moving and ExitSizeMove track the dragged edge in edgeInUse_ and commit it with
 * SetEdge. NcMouseMove, Activated and the timer slide an auto-hide bar in or out. WindowDestroying
 * sets destroying_ and unregisters; after that the position, activation, mouse, timer and shell
 * handlers return early.
 */
#include "media/appbar/appbar_logic.h"

#include "gui/services.h"

#include <cstdlib>

namespace orv::media {

const char* const kAutoHideWarning =
    "There is already an auto hidden window on this edge.\n\rOnly one auto hidden window is allowed on each edge.";

AppBarLogic::AppBarLogic(AppBarShell& shell, AppBarScreen& screen, AppBarWindow& window)
    : shell_(shell), screen_(screen), window_(window),
      data_(screen.Metrics().screenWidth, screen.Metrics().screenHeight)
{
}

uintptr_t AppBarLogic::ShellMessage(uint32_t msg, TAppBarEdge edge, gui::TRect* r, intptr_t lParam)
{
    APPBARDATA abd;
    abd.hWnd = window_.WindowId();
    abd.uEdge = edge;
    if (r)
        abd.rc = *r;
    abd.lParam = lParam;
    const uintptr_t result = shell_.Message(msg, abd);
    // The rectangle is copied back because a message such as ABM_QUERYPOS returns the shell's
    // adjusted rectangle in it.
    if (r)
        *r = abd.rc;
    return result;
}

void AppBarLogic::SetSlideTime(int32_t ms)
{
    data_.SetSlideTime(ms);
    window_.SetAutoHideTimer(ms); // 0 or less: stopped
}

// ----- the overridable operations

void AppBarLogic::UpdateStyle(bool dragging, TAppBarEdge edge)
{
    // While dragging, the caption changes only when full-window dragging is on; only a floating
    // bar has a caption.
    if (dragging && !screen_.Metrics().dragFullWindows)
        return;
    const bool caption = edge == abeFloat;
    if (window_.HasCaption() != caption)
        window_.SetCaptionShown(caption);
}

void AppBarLogic::ShowAutoHideWarning()
{
    gui::MessageRequest box;
    box.text = kAutoHideWarning;
    box.type = gui::TMsgDlgType::mtInformation;
    box.buttons = gui::mbOK;
    gui::Services().messageBox(box);
}

void AppBarLogic::FullScreenAppChanged(bool open)
{
    fullScreen_ = open;
    // Rerunning SetEdge reapplies the z order, which depends on fullScreen_.
    UpdateBar();
}

void AppBarLogic::AppBarPosChanged()
{
    // Floating and auto-hidden bars reserve no space, so other bars moving does not affect them.
    if (Edge() == abeFloat || data_.AutoHide())
        return;
    UpdateBar();
}

void AppBarLogic::UpdateBar() { SetEdge(Edge()); }

bool AppBarLogic::LoadSettings() { return LoadCamBarData(data_); }

bool AppBarLogic::SaveSettings() { return SaveCamBarData(data_); }

// ----- the rules

TAppBarEdge AppBarLogic::EdgeForPoint(gui::TPoint pt) const
{
    const ScreenMetrics m = screen_.Metrics();
    const TAppBarFlags flags = data_.Flags();
    const bool allowFloat = (flags & abfAllowFloat) != 0;
    // The point travels as two 16-bit screen coordinates.
    const int16_t x = static_cast<int16_t>(pt.X), y = static_cast<int16_t>(pt.Y);
    if (allowFloat && screen_.ControlDown())
        return abeFloat;
    if (allowFloat) {
        const gui::TRect inner = gui::Rect(m.workArea.Left + m.cxVScroll, m.workArea.Top + m.cyHScroll,
                                           m.workArea.Right - m.cxVScroll, m.workArea.Bottom - m.cyHScroll);
        // A point that is inside the work area by more than a scroll bar's width on every side
        // floats. So does any point when the flags allow no dock edge.
        if (inner.Contains(x, y) || (flags & kAllowDockBits) == 0)
            return abeFloat;
    }
    const int32_t dx = static_cast<int16_t>(x - m.screenWidth / 2);
    const int32_t dy = static_cast<int16_t>(y - m.screenHeight / 2);
    TAppBarEdge edge;
    // Cross-multiplying compares |dy|/height with |dx|/width without dividing. On 1920x1080,
    // (100,540) gives dx -860 and dy 0, so left; (960,50) gives dx 0 and dy -490, so top. Ties go
    // to left or right.
    if (int64_t(std::abs(dy)) * m.screenWidth <= int64_t(std::abs(dx)) * m.screenHeight)
        edge = dx < 0 ? abeLeft : abeRight;
    else
        edge = dy < 0 ? abeTop : abeBottom;
    // Bit n of the flags allows edge n. A disallowed edge falls back to floating, or to the stored
    // edge when floating is not allowed.
    if ((flags & (1u << edge)) == 0)
        edge = allowFloat ? abeFloat : data_.Edge();
    return edge;
}

bool AppBarLogic::DockRect(TAppBarEdge edge, gui::TRect& r)
{
    if (!IsDockEdge(edge))
        return false;
    const ScreenMetrics m = screen_.Metrics();
    r = gui::Rect(0, 0, m.screenWidth, m.screenHeight);
    // Auto-hide bars skip the query and take the whole screen edge. Otherwise the shell shrinks r
    // around other bars.
    if (!data_.AutoHide())
        ShellMessage(ABM_QUERYPOS, edge, &r);
    // r is then cut to the bar's thickness on the docked side; left with VertDockSize 80 gives
    // r.Right = r.Left + 80.
    switch (edge) {
    case abeLeft: r.Right = r.Left + data_.VertDockSize(); break;
    case abeTop: r.Bottom = r.Top + data_.HorzDockSize(); break;
    case abeRight: r.Left = r.Right - data_.VertDockSize(); break;
    case abeBottom: r.Top = r.Bottom - data_.HorzDockSize(); break;
    default: break;
    }
    return true;
}

bool AppBarLogic::AutoHideRect(bool show, gui::TRect& r) const
{
    const TAppBarEdge edge = Edge();
    if (edge == abeUnknown || edge == abeFloat || !data_.AutoHide())
        return false;
    const ScreenMetrics m = screen_.Metrics();
    const int32_t w = r.Width(), h = r.Height();
    int32_t x = 0, y = 0;
    if (show) {
        if (edge == abeRight)
            x = m.screenWidth - w;
        else if (edge == abeBottom)
            y = m.screenHeight - h;
    } else {
        // A strip two borders wide stays on the screen.
        switch (edge) {
        // For left with w 100 and cxBorder 1, x = 2 - 100 = -98, so screen columns 0 and 1 stay
        // covered.
        case abeLeft: x = 2 * m.cxBorder - w; break;
        case abeTop: y = 2 * m.cyBorder - h; break;
        case abeRight: x = m.screenWidth - 2 * m.cxBorder; break;
        case abeBottom: y = m.screenHeight - 2 * m.cyBorder; break;
        default: break;
        }
    }
    r = gui::Bounds(x, y, w, h);
    return true;
}

void AppBarLogic::ShowHide(bool show)
{
    gui::TRect r = window_.WindowRect();
    // shown_ is set true first, so a bar that does not auto-hide always counts as shown.
    shown_ = true;
    if (!AutoHideRect(show, r))
        return;
    shown_ = show;
    SlideTo(r);
}

void AppBarLogic::SlideTo(const gui::TRect& target)
{
    const gui::TRect cur = window_.WindowRect();
    const int32_t slideTime = data_.SlideTime();
    if (data_.SlideEffect() && screen_.Metrics().dragFullWindows && !(target == cur)) {
        const int64_t start = screen_.TickCount();
        const int64_t end = start + slideTime;
        for (int64_t now = start; now < end; now = screen_.TickCount()) {
            const int64_t elapsed = now - start; // slideTime > 0 here: end > start
            // Linear interpolation: moving Left from 0 to -98 over 200 ms gives -49 at 100 ms.
            const int64_t left = cur.Left - (int64_t(cur.Left) - target.Left) * elapsed / slideTime;
            const int64_t top = cur.Top - (int64_t(cur.Top) - target.Top) * elapsed / slideTime;
            const int64_t width = cur.Width() - (int64_t(cur.Width()) - target.Width()) * elapsed / slideTime;
            const int64_t height = cur.Height() - (int64_t(cur.Height()) - target.Height()) * elapsed / slideTime;
            window_.SetBounds(gui::Bounds(int32_t(left), int32_t(top), int32_t(width), int32_t(height)));
            window_.UpdateWindow();
        }
    }
    // The loop stops before elapsed reaches slideTime, so this call lands exactly on target. It is
    // also the only move when no slide runs.
    window_.SetBounds(target);
}

void AppBarLogic::SetEdge(TAppBarEdge value)
{
    // 1. Leave the edge this bar auto-hides on.
    for (TAppBarEdge e : {abeLeft, abeTop, abeRight, abeBottom})
        if (window_.WindowId() != 0 && ShellMessage(ABM_GETAUTOHIDEBAR, e) == window_.WindowId()) {
            // lParam 0 gives up the edge. The WindowId check above keeps a window without an id
            // from matching the 0 that means no auto-hide bar.
            ShellMessage(ABM_SETAUTOHIDEBAR, e, nullptr, 0);
            break;
        }
    // 2.
    data_.SetEdge(value);
    // WindowDestroying sets destroying_ and passes abeUnknown, so this path sends ABM_REMOVE and
    // leaves the window alone.
    if (destroying_) { // the window goes: unregister and touch nothing more
        if (value == abeUnknown)
            ShellMessage(ABM_REMOVE, value);
        return;
    }
    if (value == abeFloat) { // 3. no space kept; the floating rectangle
        gui::TRect none;
        // An empty rectangle gives up any reserved space.
        ShellMessage(ABM_SETPOS, abeFloat, &none);
        window_.SetBounds(data_.FloatRect());
    } else if (IsDockEdge(value)) { // 4.
        // lParam 1 asks to become this edge's auto-hide bar. A 0 result means the shell refused,
        // so auto-hide is turned off and the bar docks normally.
        if (data_.AutoHide() && ShellMessage(ABM_SETAUTOHIDEBAR, value, nullptr, 1) == 0) {
            data_.SetAutoHide(false);
            ShowAutoHideWarning();
        }
        gui::TRect r;
        DockRect(value, r);
        if (data_.AutoHide()) {
            gui::TRect none;
            ShellMessage(ABM_SETPOS, abeLeft, &none);
        } else {
            // A copy is passed because the shell may adjust it; r keeps the DockRect result for
            // placing the window.
            gui::TRect reserved = r;
            ShellMessage(ABM_SETPOS, value, &reserved);
        }
        // This moves r to the shown or hidden place only when auto-hiding; otherwise r stays the
        // docked rectangle.
        AutoHideRect(shown_, r);
        SlideTo(r);
    } else { // 5.
        ShellMessage(ABM_REMOVE, value);
    }
    // 6.
    if (data_.AlwaysOnTop())
        window_.SetZOrder(fullScreen_ ? AppBarZOrder::Bottom : AppBarZOrder::Topmost);
    else
        window_.SetZOrder(AppBarZOrder::NoTopmost);
    // 7.
    ShellMessage(ABM_ACTIVATE, value);
    // 8.
    UpdateStyle(false, value);
    // 9.
    switch (data_.TaskEntry()) {
    case abtShow: window_.SetTaskBarButton(true); break;
    case abtHide: window_.SetTaskBarButton(false); break;
    // Float-dependent shows the button only while floating; abeUnknown leaves the button as it is.
    case abtFloatDependent:
        if (value != abeUnknown)
            window_.SetTaskBarButton(value == abeFloat);
        break;
    }
}

int AppBarLogic::NcHitTest(int hit, gui::TPoint pt, bool primaryButtonDown, bool overGraphicChild,
                           const gui::TRect& clientOnScreen) const
{
    // A press on the client area away from a graphic child reports the caption, so dragging the
    // background moves the bar.
    if (hit == HTCLIENT && primaryButtonDown && !overGraphicChild)
        return HTCAPTION;
    if (hit < HTLEFT || hit > HTBOTTOMRIGHT)
        return hit;
    const TAppBarEdge edge = Edge();
    const bool horz = data_.HorzSizeInc() != 0, vert = data_.VertSizeInc() != 0;
    if (edge == abeFloat) {
        switch (hit) {
        case HTLEFT:
        case HTRIGHT: return horz ? hit : HTBORDER;
        case HTTOP:
        case HTBOTTOM: return vert ? hit : HTBORDER;
        default: { // a corner
            // A size step of 0 forbids sizing in that direction, and a corner falls back to the
            // one side still allowed.
            if (!horz && !vert)
                return HTBORDER;
            const bool top = hit == HTTOPLEFT || hit == HTTOPRIGHT;
            const bool left = hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
            if (!horz)
                return top ? HTTOP : HTBOTTOM;
            if (!vert)
                return left ? HTLEFT : HTRIGHT;
            return hit;
        }
        }
    }
    if (!IsDockEdge(edge))
        return hit;
    // A docked bar sizes only across its thickness.
    if ((IsVerticalEdge(edge) && !horz) || (IsHorizontalEdge(edge) && !vert))
        return HTBORDER;
    switch (edge) {
    // Only the side facing the screen sizes. For a left bar whose client right is 80, x 82 gives
    // HTRIGHT and x 10 gives a border.
    case abeLeft: return pt.X >= clientOnScreen.Right ? HTRIGHT : HTBORDER;
    case abeTop: return pt.Y >= clientOnScreen.Bottom ? HTBOTTOM : HTBORDER;
    case abeRight: return pt.X < clientOnScreen.Left ? HTLEFT : HTBORDER;
    case abeBottom: return pt.Y < clientOnScreen.Top ? HTTOP : HTBORDER;
    default: return HTBORDER;
    }
}

void AppBarLogic::Sizing(int side, gui::TRect& r) const
{
    const bool floating = data_.Edge() == abeFloat;
    const int32_t baseW = floating ? data_.MinWidth() : data_.MinVertDockSize();
    const int32_t baseH = floating ? data_.MinHeight() : data_.MinHorzDockSize();
    int32_t w = r.Width(), h = r.Height();
    // Rounds to the nearest base + k*inc, then moves the dragged side so the opposite side stays
    // put. With base 40 and inc 20, w 75 gives (75-40+10)/20 = 2, so 80.
    if (const int32_t inc = data_.HorzSizeInc(); inc != 0)
        w = baseW + ((w - baseW + inc / 2) / inc) * inc;
    if (const int32_t inc = data_.VertSizeInc(); inc != 0)
        h = baseH + ((h - baseH + inc / 2) / inc) * inc;
    if (side == WMSZ_LEFT || side == WMSZ_TOPLEFT || side == WMSZ_BOTTOMLEFT)
        r.Left = r.Right - w;
    if (side == WMSZ_RIGHT || side == WMSZ_TOPRIGHT || side == WMSZ_BOTTOMRIGHT)
        r.Right = r.Left + w;
    if (side == WMSZ_TOP || side == WMSZ_TOPLEFT || side == WMSZ_TOPRIGHT)
        r.Top = r.Bottom - h;
    if (side == WMSZ_BOTTOM || side == WMSZ_BOTTOMLEFT || side == WMSZ_BOTTOMRIGHT)
        r.Bottom = r.Top + h;
}

AppBarTrackLimits AppBarLogic::TrackLimits() const
{
    const TAppBarEdge edge = Edge();
    if (edge == abeFloat)
        return {data_.MinWidth(), data_.MinHeight(), data_.MaxWidth(), data_.MaxHeight()};
    const ScreenMetrics m = screen_.Metrics();
    AppBarTrackLimits l{data_.MinVertDockSize(), data_.MinHorzDockSize(), m.screenWidth, m.screenHeight};
    // Left and right bars cap width at the vertical dock maximum, and top and bottom bars cap
    // height at the horizontal one. The other dimension may span the screen.
    if (!IsHorizontalEdge(edge))
        l.maxWidth = data_.MaxVertDockSize();
    if (!IsVerticalEdge(edge))
        l.maxHeight = data_.MaxHorzDockSize();
    return l;
}

// ----- the window's events

void AppBarLogic::WindowCreated(const gui::TRect& formBounds)
{
    window_.SetAutoHideTimer(data_.SlideTime());
    data_.SetFloatLeft(formBounds.Left);
    data_.SetFloatTop(formBounds.Top);
    // A record that has never floated has no floating size yet: the form's
    // own size stands in, so the first float is the form as designed.
    if (data_.FloatRight() <= data_.FloatLeft() || data_.FloatBottom() <= data_.FloatTop()) {
        data_.SetFloatRight(formBounds.Left + formBounds.Width());
        data_.SetFloatBottom(formBounds.Top + formBounds.Height());
    }
    // The bar is registered before UpdateBar so the shell messages sent by SetEdge refer to a
    // known bar.
    ShellMessage(ABM_NEW, abeUnknown);
    UpdateBar();
    window_.PostSizeMoveBracket();
}

void AppBarLogic::WindowDestroying()
{
    // The timer stops and destroying_ is set before SetEdge, so SetEdge takes its unregister
    // branch and later events return early.
    window_.SetAutoHideTimer(0);
    destroying_ = true;
    SetEdge(abeUnknown);
}

void AppBarLogic::WindowPosChanged()
{
    if (!destroying_)
        ShellMessage(ABM_WINDOWPOSCHANGED, Edge());
}

void AppBarLogic::Activated(bool active)
{
    if (destroying_)
        return;
    // Losing activation hides an auto-hide bar.
    if (!active)
        ShowHide(false);
    ShellMessage(ABM_ACTIVATE, Edge());
}

void AppBarLogic::NcMouseMove()
{
    if (!destroying_)
        ShowHide(true);
}

void AppBarLogic::AutoHideTimerTick()
{
    if (destroying_ || window_.IsActive())
        return;
    const ScreenMetrics m = screen_.Metrics();
    const gui::TPoint pt = screen_.MessagePos();
    gui::TRect r = window_.WindowRect();
    // The window rectangle grows by twice the double-click size on each side (8 pixels for
    // cxDoubleClick 4). The bar stays up while the cursor is that near.
    r = gui::Rect(r.Left - 2 * m.cxDoubleClick, r.Top - 2 * m.cyDoubleClick, r.Right + 2 * m.cxDoubleClick,
                  r.Bottom + 2 * m.cyDoubleClick);
    if (!r.Contains(pt.X, pt.Y))
        ShowHide(false);
}

void AppBarLogic::EnterSizeMove() { edgeInUse_ = data_.Edge(); }

void AppBarLogic::Moving(gui::TRect& r)
{
    const gui::TPoint pt = screen_.MessagePos();
    const TAppBarEdge edge = EdgeForPoint(pt);
    // When dragging from a dock into floating, the window takes its stored floating size, centred
    // horizontally on the cursor with its top at the cursor.
    if (edgeInUse_ != abeFloat && edge == abeFloat) {
        const gui::TRect f = data_.FloatRect();
        r = gui::Bounds(pt.X - f.Width() / 2, pt.Y, f.Width(), f.Height());
    }
    edgeInUse_ = edge;
    if (IsDockEdge(edge))
        DockRect(edge, r);
    UpdateStyle(true, edge);
}

void AppBarLogic::ExitSizeMove()
{
    const TAppBarEdge saved = edgeInUse_;
    edgeInUse_ = abeUnknown;
    const gui::TRect r = window_.WindowRect();
    // A resize that kept the edge stores the new thickness.
    if (saved == data_.Edge()) {
        if (IsVerticalEdge(saved))
            data_.SetVertDockSize(r.Width());
        else if (IsHorizontalEdge(saved))
            data_.SetHorzDockSize(r.Height());
    }
    if (saved == abeFloat) {
        if (data_.Edge() == abeFloat) {
            data_.SetFloatRect(r);
        } else {
            // When a docked bar was dragged to floating, its current size is kept if it is smaller
            // than the work area; otherwise the stored floating size is used.
            const ScreenMetrics m = screen_.Metrics();
            const gui::TRect f = data_.FloatRect();
            const bool fits = r.Width() < m.workArea.Width() && r.Height() < m.workArea.Height();
            const int32_t w = fits ? r.Width() : f.Width(), h = fits ? r.Height() : f.Height();
            data_.SetFloatRect(gui::Bounds(r.Left, r.Top, w, h));
        }
    }
    // SetEdge commits the dragged edge, with its space, position and style.
    SetEdge(saved);
}

void AppBarLogic::ShellNotification(uint32_t notification, intptr_t lParam)
{
    if (destroying_)
        return;
    switch (notification) {
    case ABN_POSCHANGED: AppBarPosChanged(); break;
    case ABN_FULLSCREENAPP: FullScreenAppChanged(lParam != 0); break;
    case ABN_WINDOWARRANGE: WindowArrange(); break;
    default: break; // ABN_STATECHANGE
    }
}

} // namespace orv::media
