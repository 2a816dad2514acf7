// Tquickbar: the camera bar "CamBar", a desktop application bar that floats
// or docks at a screen edge. Its menu image pops up the bar's menu (start or
// stop all cameras, restore the main window, close the bar, exit); its
// camera toolbar takes thumbnail drags from the main window (adding
// nothing) and is the area where dragged text and files may be dropped.
// The bar reaches the main window only through QuickBarHost.
#pragma once

#include "gui/drag.h"
#include "gui/events.h"
#include "gui/menu.h"
#include "gui/toolbar.h"
#include "media/appbar/tappbar.h"
#include "media/drop/ole_drag_drop.h"

#include <QLabel>
#include <functional>
#include <memory>
#include <string>

namespace orv {

// What the bar asks of the main window.
class QuickBarHost {
public:
    virtual ~QuickBarHost() = default;
    virtual void QuickBarStartAll() = 0;    // the main window's Start All
    virtual void QuickBarStopAll() = 0;     // the main window's Stop All
    virtual void QuickBarRestore() = 0;     // restore, with its password check
    virtual void QuickBarClosed() = 0;      // the bar closed itself: forget it
    virtual void QuickBarExit() = 0;        // close the main window
    virtual void QuickBarShowMain() = 0;    // show and bring the main window up
    virtual void QuickBarShiftState(gui::TShiftState shift) = 0;
};

// The camera toolbar: drops of thumbnails land here.
class TQuickBarToolBar : public gui::TToolBar, public gui::TDragSink {
public:
    explicit TQuickBarToolBar(QWidget* parent) : gui::TToolBar(parent) {}
    bool SinkDragOver(gui::TDragObject& object, QPoint local) override;
    void SinkDragDrop(gui::TDragObject& object, QPoint local) override;
    QWidget* SinkClientWidget() override { return this; }
    int Drops = 0; // thumbnails dropped (none adds a camera)
};

class Tquickbar : public media::TAppBar, public media::TDropTargetHost {
public:
    // The design place and size of the form.
    static constexpr int kLeft = 454, kTop = 512, kWidth = 178, kHeight = 145;
    // How far the menu opens above a bar docked at the bottom, per item.
    static constexpr int kMenuItemHeight = 15;

    explicit Tquickbar(QuickBarHost& host, std::unique_ptr<media::AppBarPlatformShell> shell = nullptr);
    ~Tquickbar() override;
    void BuildForm() override;

    void FormCreate(QObject* sender);
    void FormResize(QObject* sender);
    void FormClose(QObject* sender, gui::TCloseAction& action);
    void FormKeyDown(QObject* sender, int& key, gui::TShiftState shift);
    void FormKeyUp(QObject* sender, int& key, gui::TShiftState shift);
    void imgmenuClick();
    void imgmenuDblClick();

    // Hides and frees the bar (the main window releasing it). While one of
    // the bar's own calls to the main window runs (its "Exit" closes the
    // main window, which releases the bar; Start All waits for the host),
    // the bar is freed only once that call has returned.
    void Release();
    // Where the menu pops up (screen coordinates).
    QPoint MenuPoint() const;

    // The bar's own settings are not read back: the bar starts from the defaults.
    bool LoadSettings() override { return false; }
    // Empties "Software\QuenDral\TessalyviewPro\QuickBar", then saves the
    // settings record under the bar's own key.
    bool SaveSettings() override;

    // The drop target's entries.
    void DropTargetEntered() override;
    bool OverDropArea(QPoint global) const override;
    void DroppedText(const std::string& text) override { LastDroppedText = text; } // no action taken

    // The main window showed a camera: the bar takes no action on it.
    void CameraShown(int32_t camera) { shownCamera_ = camera; }
    int32_t ShownCamera() const { return shownCamera_; }

    // Would add a camera button for a dragged camera above 0. The bar keeps
    // no camera buttons, so nothing is added and butpopup is never shown.
    void AddCamera(int32_t camera) { (void)camera; }

    QLabel* imgmenu = nullptr;
    TQuickBarToolBar* tbrQuickBar = nullptr;
    gui::TPopupMenu popMenu;
    gui::TPopupMenu butpopup;
    gui::TImageList ImageList1{92, 72};
    std::string LastDroppedText;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Runs a call to the main window, counted for Release.
    void callHost(const std::function<void()>& call);

    QuickBarHost& host_;
    int hostCalls_ = 0;
    int32_t shownCamera_ = 0;
    bool releasePending_ = false;
    media::TOleDragDrop* dropTarget_ = nullptr;
};

// The key the bar empties before it saves.
inline constexpr const char* kQuickBarKey = "Software\\QuenDral\\TessalyviewPro\\QuickBar";

} // namespace orv
