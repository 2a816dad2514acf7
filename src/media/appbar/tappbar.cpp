#include "media/appbar/tappbar.h"

#include "platform/guard.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace orv::media {

// ----- the screen port

ScreenMetrics QtAppBarScreen::Metrics() const
{
    ScreenMetrics m;
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        m.screenWidth = s->geometry().width();
        m.screenHeight = s->geometry().height();
        m.workArea = gui::TRect::FromQRect(s->availableGeometry());
    }
    return m;
}

bool QtAppBarScreen::ControlDown() const
{
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
}

gui::TPoint QtAppBarScreen::MessagePos() const
{
    const QPoint p = messagePos ? *messagePos : QCursor::pos();
    return {p.x(), p.y()};
}

int64_t QtAppBarScreen::TickCount() const
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// ----- the form

namespace {
int SideOfHit(int hit)
{
    switch (hit) {
    case HTLEFT: return WMSZ_LEFT;
    case HTRIGHT: return WMSZ_RIGHT;
    case HTTOP: return WMSZ_TOP;
    case HTTOPLEFT: return WMSZ_TOPLEFT;
    case HTTOPRIGHT: return WMSZ_TOPRIGHT;
    case HTBOTTOM: return WMSZ_BOTTOM;
    case HTBOTTOMLEFT: return WMSZ_BOTTOMLEFT;
    case HTBOTTOMRIGHT: return WMSZ_BOTTOMRIGHT;
    default: return 0;
    }
}
} // namespace

TAppBar::TAppBar(QWidget* parent, std::unique_ptr<AppBarPlatformShell> s)
    : detail::AppBarPorts(std::move(s)), gui::TForm(parent), AppBarLogic(*barShell, *barScreen, *this)
{
    SetAutoPlace(false); // the rules place the bar
    barShell->Notify = [this](uint32_t n, intptr_t l) {
        if (created_)
            ShellNotification(n, l);
    };
    barShell->WindowStateEvent = [this] { showWhenWithdrawn(); };
    autoHideTimer_.SetEnabled(false);
    autoHideTimer_.SetOnTimer([this] { AutoHideTimerTick(); });
    applyWindowFlags(); // a tool window with a caption, on top (the settings' defaults)
    qApp->installEventFilter(this);
}

TAppBar::~TAppBar()
{
    qApp->removeEventFilter(this);
    barShell->WindowStateEvent = nullptr;
    if (InLoop())
        releaseMouse();
    if (created_)
        WindowDestroying();
    barShell->Notify = nullptr;
}

void TAppBar::CreateHandle()
{
    if (created_)
        return;
    created_ = true;
    (void)winId();
    WindowCreated(gui::TRect::FromQRect(geometry())); // the form's own place and size stand for its window
}

AppBarWindowId TAppBar::WindowId() const { return static_cast<AppBarWindowId>(const_cast<TAppBar*>(this)->winId()); }

gui::TRect TAppBar::WindowRect() const
{
    // The rules place and measure the window's client area. A docked bar has
    // no frame; the frame around a floating one is the window manager's (on
    // X11 a window of its own, whose size is known only once it is there,
    // and not always again after a restyle), so it lies around the rectangle.
    return gui::TRect::FromQRect(geometry());
}

void TAppBar::applyTrackLimits()
{
    const AppBarTrackLimits l = TrackLimits();
    setMinimumSize(std::max(0, l.minWidth), std::max(0, l.minHeight));
    setMaximumSize(std::max(std::max(0, l.minWidth), std::min(l.maxWidth, QWIDGETSIZE_MAX)),
                   std::max(std::max(0, l.minHeight), std::min(l.maxHeight, QWIDGETSIZE_MAX)));
    // A floating bar is sized by the window manager in the bar's steps; a
    // docked one takes its dock rectangle exactly (steps in its hints would
    // make the manager round its length down to whole steps).
    if (Edge() == abeFloat) {
        setSizeIncrement(std::max(0, Settings().HorzSizeInc()), std::max(0, Settings().VertSizeInc()));
        setBaseSize(std::max(0, l.minWidth), std::max(0, l.minHeight));
    } else {
        setSizeIncrement(0, 0);
        setBaseSize(0, 0);
    }
}

void TAppBar::SetBounds(const gui::TRect& r)
{
    applyTrackLimits(); // the limits of the edge in use, as the window asks for them while it moves
    lastBounds_ = r;
    setGeometry(r.ToQRect());
}

void TAppBar::UpdateWindow()
{
    if (isVisible())
        repaint();
}

void TAppBar::SetZOrder(AppBarZOrder z)
{
    zOrder_ = z;
    applyWindowFlags();
}

void TAppBar::SetCaptionShown(bool on)
{
    caption_ = on;
    applyWindowFlags();
}

void TAppBar::UpdateStyle(bool dragging, TAppBarEdge edge)
{
    if (dragging)
        return;
    AppBarLogic::UpdateStyle(dragging, edge);
}

void TAppBar::applyWindowFlags()
{
    Qt::WindowFlags f = Qt::Tool; // a tool window: no task-bar button of its own
    if (caption_)
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    else
        f |= Qt::FramelessWindowHint;
    if (zOrder_ == AppBarZOrder::Topmost)
        f |= Qt::WindowStaysOnTopHint;
    else if (zOrder_ == AppBarZOrder::Bottom)
        f |= Qt::WindowStaysOnBottomHint;
    if (f == windowFlags()) {
        flagsPending_ = false;
        return;
    }
    // A window the window manager has not mapped yet is not hidden and shown
    // again under it: the manager may lose the second map. The change waits
    // for the window to be exposed.
    if (isVisible() && barShell->ReservesSpace() && windowHandle() && !windowHandle()->isExposed()) {
        flagsPending_ = true;
        return;
    }
    flagsPending_ = false;
    const bool visible = isVisible();
    const QRect g = geometry();
    setWindowFlags(f); // hides the window
    restyleGeometry_ = !caption_ && !lastBounds_.IsEmpty() ? lastBounds_.ToQRect() : g;
    setGeometry(restyleGeometry_);
    if (visible) {
        showPending_ = true;
        showWhenWithdrawn();
    }
}

void TAppBar::showWhenWithdrawn()
{
    // Mapped again before the window manager let the window go, the window
    // may stay unmapped for good: wait for the withdrawal.
    if (!showPending_ || !barShell->Withdrawn(*this))
        return;
    showPending_ = false;
    // What the window system said of the window while it was being let go
    // (a dock window put back at its edge) is not where the rules place it.
    setGeometry(restyleGeometry_);
    show(); // showEvent prepares the window for the shell before it is mapped
}

bool TAppBar::IsActive() const { return isActiveWindow(); }

void TAppBar::SetAutoHideTimer(int32_t ms)
{
    if (ms <= 0) { // a zero interval would spin
        autoHideTimer_.SetEnabled(false);
        return;
    }
    autoHideTimer_.SetInterval(static_cast<uint32_t>(ms));
    autoHideTimer_.SetEnabled(true);
}

void TAppBar::PostSizeMoveBracket()
{
    QMetaObject::invokeMethod(this, [this] { RunGuarded([this] { EnterSizeMove(); }); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, [this] { RunGuarded([this] { ExitSizeMove(); }); }, Qt::QueuedConnection);
}

int TAppBar::RawHitTest(QPoint local) const
{
    if (!IsDockEdge(Edge()))
        return HTCLIENT; // a floating bar's borders belong to the window manager's frame
    const bool left = local.x() < kSizingBand, right = local.x() >= width() - kSizingBand;
    const bool top = local.y() < kSizingBand, bottom = local.y() >= height() - kSizingBand;
    if (top && left)
        return HTTOPLEFT;
    if (top && right)
        return HTTOPRIGHT;
    if (bottom && left)
        return HTBOTTOMLEFT;
    if (bottom && right)
        return HTBOTTOMRIGHT;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    if (top)
        return HTTOP;
    if (bottom)
        return HTBOTTOM;
    return HTCLIENT;
}

gui::TRect TAppBar::ClientOnScreen() const
{
    QRect client(mapToGlobal(QPoint(0, 0)), size());
    if (IsDockEdge(Edge()))
        client.adjust(kSizingBand, kSizingBand, -kSizingBand, -kSizingBand);
    return gui::TRect::FromQRect(client);
}

void TAppBar::BeginMoveLoop(QPoint global)
{
    EnterSizeMove();
    loop_ = Loop::Move;
    pressGlobal_ = global;
    startRect_ = WindowRect();
    grabMouse(Qt::ClosedHandCursor);
}

void TAppBar::BeginSizeLoop(int hit, QPoint global)
{
    EnterSizeMove();
    loop_ = Loop::Size;
    sizingSide_ = SideOfHit(hit);
    pressGlobal_ = global;
    startRect_ = WindowRect();
    grabMouse(hit == HTLEFT || hit == HTRIGHT ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

void TAppBar::LoopMoveTo(QPoint global)
{
    const int dx = global.x() - pressGlobal_.x(), dy = global.y() - pressGlobal_.y();
    gui::TRect r = startRect_;
    if (loop_ == Loop::Move) {
        r = gui::Bounds(r.Left + dx, r.Top + dy, r.Width(), r.Height());
        Moving(r);
    } else if (loop_ == Loop::Size) {
        const int s = sizingSide_;
        if (s == WMSZ_LEFT || s == WMSZ_TOPLEFT || s == WMSZ_BOTTOMLEFT)
            r.Left += dx;
        if (s == WMSZ_RIGHT || s == WMSZ_TOPRIGHT || s == WMSZ_BOTTOMRIGHT)
            r.Right += dx;
        if (s == WMSZ_TOP || s == WMSZ_TOPLEFT || s == WMSZ_TOPRIGHT)
            r.Top += dy;
        if (s == WMSZ_BOTTOM || s == WMSZ_BOTTOMLEFT || s == WMSZ_BOTTOMRIGHT)
            r.Bottom += dy;
        const AppBarTrackLimits l = TrackLimits();
        const int w = std::clamp(r.Width(), l.minWidth, std::max(l.minWidth, l.maxWidth));
        const int h = std::clamp(r.Height(), l.minHeight, std::max(l.minHeight, l.maxHeight));
        if (r.Left != startRect_.Left)
            r.Left = r.Right - w;
        else
            r.Right = r.Left + w;
        if (r.Top != startRect_.Top)
            r.Top = r.Bottom - h;
        else
            r.Bottom = r.Top + h;
        Sizing(s, r);
    } else {
        return;
    }
    SetBounds(r);
}

void TAppBar::EndLoop()
{
    if (loop_ == Loop::None)
        return;
    loop_ = Loop::None;
    releaseMouse();
    ExitSizeMove();
}

bool TAppBar::mouseEvent(QWidget* w, QMouseEvent* e)
{
    const QPoint global = e->globalPosition().toPoint();
    barScreen->messagePos = global;
    struct Clear {
        std::optional<QPoint>& p;
        ~Clear() { p.reset(); }
    } clear{barScreen->messagePos};
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        if (InLoop())
            return true;
        if (e->button() != Qt::LeftButton || !created_)
            return false;
        const int raw = RawHitTest(mapFromGlobal(global));
        // A child control takes its own presses, except on a docked bar's
        // sizing band; presses a child leaves reach the form itself.
        if (raw == HTCLIENT && w != this)
            return false;
        const int hit = NcHitTest(raw, {global.x(), global.y()}, true, false, ClientOnScreen());
        if (hit == HTCAPTION) {
            RunGuarded([&] { BeginMoveLoop(global); });
            return true;
        }
        if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
            RunGuarded([&] { BeginSizeLoop(hit, global); });
            return true;
        }
        return false;
    }
    case QEvent::MouseMove:
        if (!InLoop())
            return false;
        RunGuarded([&] { LoopMoveTo(global); });
        return true;
    case QEvent::MouseButtonRelease:
        if (!InLoop() || e->button() != Qt::LeftButton)
            return InLoop();
        RunGuarded([&] { EndLoop(); });
        return true;
    default: return false;
    }
}

bool TAppBar::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type t = e->type();
    if (t == QEvent::Expose && flagsPending_ && !showPending_ && watched == windowHandle() && windowHandle()->isExposed())
        QMetaObject::invokeMethod(this, [this] { applyWindowFlags(); }, Qt::QueuedConnection);
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseMove || t == QEvent::MouseButtonRelease) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this && mouseEvent(w, static_cast<QMouseEvent*>(e)))
            return true;
    }
    return gui::TForm::eventFilter(watched, e);
}

void TAppBar::showEvent(QShowEvent* e)
{
    if (!created_)
        CreateHandle();
    barShell->PrepareWindow(*this, !caption_);
    gui::TForm::showEvent(e);
}

void TAppBar::moveEvent(QMoveEvent* e)
{
    gui::TForm::moveEvent(e);
    if (!created_)
        return;
    // Moved by the window manager (a floating bar's caption): the floating
    // rectangle follows, as at the end of a move.
    if (e->spontaneous() && movedByWindowManager())
        Settings().SetFloatRect(WindowRect());
    WindowPosChanged();
}

void TAppBar::resizeEvent(QResizeEvent* e)
{
    gui::TForm::resizeEvent(e);
    if (!created_)
        return;
    if (e->spontaneous() && movedByWindowManager())
        Settings().SetFloatRect(WindowRect());
    WindowPosChanged();
}

bool TAppBar::movedByWindowManager() const
{
    // Not while the window is being restyled: what comes in then tells of
    // the window as it was (a dock window put back at its edge).
    return !InLoop() && Edge() == abeFloat && Settings().Edge() == abeFloat && isVisible() && !flagsPending_ &&
           !showPending_;
}

void TAppBar::changeEvent(QEvent* e)
{
    gui::TForm::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && created_)
        RunGuarded([this] { Activated(isActiveWindow()); });
}

void TAppBar::enterEvent(QEnterEvent* e)
{
    gui::TForm::enterEvent(e);
    if (created_)
        RunGuarded([this] { NcMouseMove(); });
}

} // namespace orv::media
