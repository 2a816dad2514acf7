// The camera bar's side of the main window: the hidden "cambar" button that
// creates and releases the bar, and the three entries the bar calls: its
// "Restore Orvalen" (ShowTessaly1Click), its "Exit" (Exit2Click) and the
// notice that it closed itself (CameraBarClosed); and what else the bar
// asks of the window (QuickBarHost): Start All, Stop All, showing the
// window, the shift state.
#include "app/main/orvmain.h"

namespace orv {

using namespace gui;

void Torvmain::openCameraBar()
{
    // The bar shows itself as it is created.
    cambar_ = CreateForm<Tquickbar>(static_cast<QuickBarHost&>(*this));
}

void Torvmain::releaseCameraBar()
{
    // Only a bar that exists (the stored flag may say it was shown in an
    // earlier run). The bar frees itself once any call of its own into this
    // window has returned (its "Exit" closes the window and lands here).
    Tquickbar* bar = cambar_;
    if (!bar)
        return;
    cambar_ = nullptr;
    bar->SaveSettings();
    bar->Release();
}

void Torvmain::forgetCameraBar()
{
    EXTRA1.SetCameraBarShown(false);
    cambar_ = nullptr;
    Button2->SetDown(false);
}

void Torvmain::Button2Click(QObject*)
{
    beginCommand();
    // However the toggle ends, the button is usable again and down while
    // the bar is shown.
    struct Settle {
        Torvmain& w;
        ~Settle()
        {
            w.Button2->setEnabled(true);
            w.Button2->SetDown(w.EXTRA1.CameraBarShown());
        }
    } settle{*this};
    ConfirmActionPassword();
    Button2->setEnabled(false);
    if (cambar_) {
        releaseCameraBar();
        EXTRA1.SetCameraBarShown(false);
    } else {
        EXTRA1.SetCameraBarShown(true);
        openCameraBar();
    }
}

void Torvmain::ShowTessaly1Click(QObject*)
{
    beginCommand();
    ConfirmActionPassword();
    if (!cambar_)
        return;
    if (WindowState() == TWindowState::wsMinimized)
        SetWindowState(TWindowState::wsNormal);
    show();
    raise();
    activateWindow();
}

void Torvmain::Exit2Click(QObject*) { ExitProgram(); }

void Torvmain::CameraBarClosed()
{
    // The bar is gone whatever the password check says: forget it.
    struct Forget {
        Torvmain& w;
        ~Forget() { w.forgetCameraBar(); }
    } forget{*this};
    ConfirmActionPassword();
}

void Torvmain::QuickBarStartAll() { ToolButton8Click(nullptr); }
void Torvmain::QuickBarStopAll() { ToolButton9Click(nullptr); }
void Torvmain::QuickBarRestore() { ShowTessaly1Click(nullptr); }
void Torvmain::QuickBarClosed() { CameraBarClosed(); }
void Torvmain::QuickBarExit() { Exit2Click(nullptr); }

void Torvmain::QuickBarShowMain()
{
    show();
    raise();
    activateWindow();
}

void Torvmain::QuickBarShiftState(TShiftState shift) { lastShiftState_ = shift & (ssShift | ssAlt | ssCtrl); }

} // namespace orv
