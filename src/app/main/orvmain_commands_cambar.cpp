// The camera bar's side of the main window: the hidden "cambar" button that
// creates and releases the bar, and the three entries the bar calls: its
// "Restore Orvalen" (ShowTessaly1Click), its "Exit" (Exit2Click) and the
// notice that it closed itself (CameraBarClosed). Creating the bar and
// letting it save its position are the bar's own (the lines marked "bar:").
#include "app/main/orvmain.h"

namespace orv {

using namespace gui;

void Torvmain::openCameraBar()
{
    // bar: create the camera bar, show it and keep it in cambar_.
}

void Torvmain::closeCameraBar()
{
    // bar: let the bar save its position first.
    releaseCameraBar();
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
        closeCameraBar();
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

} // namespace orv
