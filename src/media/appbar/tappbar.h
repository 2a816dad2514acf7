// TAppBar: a form that is a desktop application bar. It floats as a tool
// window with a caption, or docks at a screen edge as a frameless bar whose
// edge the shell keeps free (see platform_shell.h), and follows the rules of
// AppBarLogic. The form stands in for the window messages the rules were
// written for:
// - CreateHandle is the window's creation (call it before the first show;
//   the first show calls it otherwise), the destructor its destruction;
// - a press on the form's own background (not on a child control) starts
//   our own move loop, in which the bar docks at the edge under the pointer
//   and floats elsewhere; a press on the inner side of a docked bar starts
//   our own sizing loop; a floating bar is sized by the window manager, in
//   the size steps the bar gives it;
// - entering the window slides an auto-hidden bar out, losing the focus
//   hides it, a timer hides it when the pointer has gone.
#pragma once

#include "gui/form.h"
#include "media/appbar/appbar_logic.h"
#include "media/appbar/platform_shell.h"
#include "platform/registry/registry.h"
#include "platform/ttimer.h"

#include <QPoint>
#include <memory>
#include <optional>
#include <string>

namespace orv::media {

// The screen port over Qt: the primary screen, the keyboard, the pointer
// (or the position of the mouse event being handled) and a steady clock.
class QtAppBarScreen : public AppBarScreen {
public:
    ScreenMetrics Metrics() const override;
    bool ControlDown() const override;
    gui::TPoint MessagePos() const override;
    int64_t TickCount() const override;
    std::optional<QPoint> messagePos; // set while a mouse event is handled
};

namespace detail {
// Made before the form and the rules, which take references to them.
struct AppBarPorts {
    explicit AppBarPorts(std::unique_ptr<AppBarPlatformShell> s)
        : barShell(s ? std::move(s) : NewAppBarShell()), barScreen(std::make_unique<QtAppBarScreen>())
    {
    }
    std::unique_ptr<AppBarPlatformShell> barShell;
    std::unique_ptr<QtAppBarScreen> barScreen;
};
} // namespace detail

class TAppBar : private detail::AppBarPorts, public gui::TForm, public AppBarWindow, public AppBarLogic {
public:
    // With no shell given, the X11 one where it works, else float-only.
    explicit TAppBar(QWidget* parent = nullptr, std::unique_ptr<AppBarPlatformShell> shell = nullptr);
    ~TAppBar() override;

    // The window's creation: registers the bar with the shell and places it.
    void CreateHandle();
    bool HandleAllocated() const { return created_; }

    AppBarPlatformShell& Shell() { return *barShell; }

    // Published; the bar's own load and save do not use them.
    RegistryRoot RootKey = RegistryRoot::CurrentUser;
    std::string KeyName;

    // ----- the window port
    AppBarWindowId WindowId() const override;
    gui::TRect WindowRect() const override;
    void SetBounds(const gui::TRect& r) override;
    void UpdateWindow() override;
    void SetZOrder(AppBarZOrder z) override;
    bool HasCaption() const override { return caption_; }
    void SetCaptionShown(bool on) override;
    void SetTaskBarButton(bool shown) override { taskBarButton_ = shown; }
    bool IsActive() const override;
    void SetAutoHideTimer(int32_t ms) override;
    void PostSizeMoveBracket() override;

    AppBarZOrder ZOrder() const { return zOrder_; }
    bool TaskBarButton() const { return taskBarButton_; }

    // While the pointer drags a bar the window is not restyled: changing a
    // window's frame under a pointer grab would end the grab. The style
    // follows when the loop ends.
    void UpdateStyle(bool dragging, TAppBarEdge edge) override;

    // The move and sizing loops, as the mouse drives them (screen points).
    void BeginMoveLoop(QPoint global);
    void BeginSizeLoop(int hit, QPoint global);
    void LoopMoveTo(QPoint global);
    void EndLoop();
    bool InLoop() const { return loop_ != Loop::None; }

    // The band of a docked bar's edges that sizes it, in pixels.
    static constexpr int kSizingBand = 4;
    // The hit-test result of a point of the window (client coordinates)
    // before the bar's rules: a border of a docked bar, else the client.
    int RawHitTest(QPoint local) const;
    // The client area on the screen (a docked bar's less its sizing band).
    gui::TRect ClientOnScreen() const;

protected:
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum class Loop { None, Move, Size };
    void applyWindowFlags();
    void showWhenWithdrawn();
    void applyTrackLimits();
    // A floating bar moved or sized by the window manager (its floating
    // rectangle follows).
    bool movedByWindowManager() const;
    bool mouseEvent(QWidget* w, QMouseEvent* e);

    bool created_ = false;
    bool caption_ = true;
    bool flagsPending_ = false; // a style change waits for the window to be mapped
    bool showPending_ = false;  // hidden by a style change, shown once the manager let it go
    AppBarZOrder zOrder_ = AppBarZOrder::Topmost;
    bool taskBarButton_ = true;
    TTimer autoHideTimer_;
    Loop loop_ = Loop::None;
    int sizingSide_ = 0;
    QPoint pressGlobal_;
    gui::TRect startRect_;
    gui::TRect lastBounds_; // where the rules last placed the window
    QRect restyleGeometry_; // where a restyled window goes when it is shown again
};

} // namespace orv::media
