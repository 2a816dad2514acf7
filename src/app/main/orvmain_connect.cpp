// Connect and Disconnect (the "Connect" tool button; its caption shows the
// state, which the window keeps in connected_). Each connect makes a fresh
// camera manager, logs in (731), fetches the camera list (705) and starts
// polling unless the settings ask to connect with monitoring off.
//
// The login and the list fetch wait while every other message runs: a
// second click on the button during that wait cancels the attempt (its
// request ends with the "Aborted" status and the usual failure message),
// and a close or a new manager during the wait leaves the attempt to end
// quietly without touching what is gone.
#include "app/main/button_images.h"
#include "app/main/orvmain.h"
#include "gui/cursor.h"
#include "gui/services.h"
#include "platform/application.h"
#include "remote/messages/messages.h"

namespace orv {

using namespace gui;

namespace {
constexpr const char* kEveryCameraShown = "Every camera is shown.";

// Clears a flag and restores the cursor however the connect ends.
struct ConnectScope {
    bool& flag;
    explicit ConnectScope(bool& f) : flag(f) { flag = true; }
    ~ConnectScope()
    {
        flag = false;
        SetScreenCursor(TCursor::crDefault);
    }
};
} // namespace

void Torvmain::ToolButton4Click(QObject*)
{
    if (connecting_) {
        // A second click while the attempt waits cancels it.
        if (manager_)
            manager_->AbortCommands();
        return;
    }
    if (connected_)
        disconnectFromHost();
    else
        connectToHost();
}

void Torvmain::disconnectFromHost()
{
    // The manager stays until the next connect or the close.
    if (manager_)
        manager_->DeactivateAll();
    showConnectedState(false);
    ToolButton4->SetDown(false);
    setConnectedButtonsEnabled(false);
    setMonitoringShown(false);
    setHostButtonsEnabled(false);
    DrawGrid11->Repaint();
}

void Torvmain::connectToHost()
{
    ConnectScope scope(connecting_);
    SetScreenCursor(TCursor::crHourGlass);
    manager_.reset();
    manager_ = newCameraManager();
    tremotewebcammanager* const manager = manager_.get();
    // After each wait: the attempt goes on only while its manager is still
    // the window's and the program is not closing.
    const auto stillCurrent = [&] {
        return !closedOnce_ && manager_.get() == manager && !Application::instance().terminated();
    };

    CommandOutcome outcome = manager->TryLogin();
    if (!stillCurrent())
        return;
    if (!outcome.Succeeded()) {
        showConnectFailure(outcome);
    } else {
        showConnectedState(true);
        outcome = manager->TryFetchCameraDefs();
        if (!stillCurrent())
            return;
        if (!outcome.Succeeded()) {
            showConnectFailure(outcome);
            if (!stillCurrent())
                return;
            // Without its camera list the connection is over.
            showConnectedState(false);
        } else {
            startCameras(*manager);
        }
    }
    if (!stillCurrent())
        return;

    SelectCamera(manager->GetCameraNumber(0));
    UpdateGridRowCount();
    SetScreenCursor(TCursor::crDefault);
    DrawGrid11->Repaint();
    showCameraPicture(currentCamera_);
    // The cameras came from the list received; the file could not keep it.
    if (const std::string& error = manager->CameraListWriteError(); !error.empty() && outcome.Succeeded())
        ShowMessage(error);
    // Every camera is shown and polled; the list that would hide some is named.
    if (const std::string& error = manager->IgnoreListError(); !error.empty() && outcome.Succeeded())
        ShowMessage(error + "\n" + kEveryCameraShown);
}

void Torvmain::showConnectedState(bool connected)
{
    connected_ = connected;
    ToolButton4->SetCaption(LoadResString(connected ? msg::Connected : msg::Connect));
    ToolButton4->SetImageIndex(connected ? ButtonImage::Connected : ButtonImage::Connect);
}

void Torvmain::startCameras(tremotewebcammanager& manager)
{
    manager.LoadCameraList();
    UpdateGridRowCount();
    setConnectedButtonsEnabled(true);
    ToolButton4->SetDown(true);
    const bool monitoring = !CONFIG.ConnectWithMonitoringOff();
    setMonitoringShown(monitoring);
    if (monitoring)
        manager.ActivateAll();
    else
        manager.DeactivateAll();
    moncambtn->SetDown(monitoring);
    setHostButtonsEnabled(true);
}

void Torvmain::setMonitoringShown(bool on)
{
    allmonbtn->SetCaption(LoadResString(on ? msg::MonitoringOn : msg::MonitoringOff));
    allmonbtn->SetImageIndex(on ? ButtonImage::MonitoringOn : ButtonImage::MonitoringOff);
    allmonbtn->SetDown(on);
}

void Torvmain::setHostButtonsEnabled(bool enabled)
{
    for (TToolButton* b : {alarmbtn, ToolButton1, ToolButton8, enhancebtn, ToolButton9, ToolButton22, ToolButton25,
                           udbutton, ptzbtn, patrolbtn})
        b->setEnabled(enabled);
}

void Torvmain::setConnectedButtonsEnabled(bool enabled)
{
    for (TToolButton* b : {stopbtn, monbtn, motionbtn, recordbtn, moncambtn, allmonbtn})
        b->setEnabled(enabled);
}

void Torvmain::showConnectFailure(const CommandOutcome& outcome)
{
    ShowMessage(LoadResString(msg::ConnectFailureCodeWas) + std::to_string(outcome.code) + " : " + outcome.text);
}

ManagerPtr Torvmain::newCameraManager()
{
    return tremotewebcammanager::Create(programFolder_, CONFIG, EXTRA1,
                                        [this](const ReplyHeader& h, const std::vector<uint8_t>&) {
                                            CameraPictureChanged(h);
                                        });
}

} // namespace orv
