// Connect and Disconnect (the "Connect" tool button, whose caption tells the
// state). Each connect makes a fresh camera manager, logs in (731), fetches
// the camera list (705) and starts polling unless the settings ask to
// connect with monitoring off.
//
// The login and the list fetch wait while every other message runs: a
// second click on the button during that wait cancels the attempt (its
// request ends with the "Aborted" status and the usual failure message),
// and a close or a new manager during the wait leaves the attempt to end
// quietly without touching what is gone.
#include "app/main/orvmain.h"
#include "platform/application.h"
#include "gui/cursor.h"
#include "gui/services.h"
#include "remote/messages/messages.h"
#include "net/enet_base.h"
#include "remote/protocol/remote_error_text.h"

namespace orv {

using namespace gui;

namespace {
constexpr int32_t kStatusOk = 801;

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

void Torvmain::setConnectedButtonsEnabled(bool enabled)
{
    for (TToolButton* b : {stopbtn, monbtn, motionbtn, recordbtn, moncambtn, allmonbtn})
        b->setEnabled(enabled);
}

void Torvmain::showConnectFailure(int32_t status)
{
    ShowMessage(LoadResString(msg::ConnectFailureCodeWas) + std::to_string(status) + " : " + RemoteErrorText(status));
}

namespace {
// A request that cannot even start (an address that is no address, say)
// fails the connect like a refused one: its code and its text.
template <class F> int32_t StatusOrFailure(F&& request, std::string& failure)
{
    try {
        return request();
    } catch (const EnetBase& e) {
        std::string text = e.what();
        const std::string prefix = std::to_string(e.Code) + ": ";
        if (text.rfind(prefix, 0) == 0)
            text.erase(0, prefix.size());
        failure = LoadResString(msg::ConnectFailureCodeWas) + std::to_string(e.Code) + " : " + text;
        return -1;
    }
}
} // namespace

void Torvmain::ToolButton4Click(QObject*)
{
    if (connecting_) {
        if (manager_)
            manager_->AbortCommands();
        return;
    }

    const std::vector<TToolButton*> hostButtons = {alarmbtn,     ToolButton1,  ToolButton8, enhancebtn, ToolButton9,
                                                   ToolButton22, ToolButton25, udbutton,    ptzbtn,     patrolbtn};

    if (ToolButton4->Caption() != LoadResString(msg::Connect)) {
        if (manager_)
            manager_->DeactivateAll();
        ToolButton4->SetCaption(LoadResString(msg::Connect));
        ToolButton4->SetImageIndex(26);
        ToolButton4->SetDown(false);
        setConnectedButtonsEnabled(false);
        allmonbtn->SetCaption(LoadResString(msg::MonitoringOff));
        allmonbtn->SetImageIndex(35);
        allmonbtn->SetDown(false);
        for (TToolButton* b : hostButtons)
            b->setEnabled(false);
        DrawGrid11->Repaint();
        return;
    }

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

    std::string failure;
    int32_t status = StatusOrFailure([&] { return manager->Login(); }, failure);
    if (!stillCurrent())
        return;
    if (!failure.empty()) {
        ShowMessage(failure);
    } else if (status != kStatusOk) {
        showConnectFailure(status);
    } else {
        ToolButton4->SetCaption(LoadResString(msg::Connected));
        ToolButton4->SetImageIndex(27);
        status = StatusOrFailure([&] { return manager->FetchCameraDefs(); }, failure);
        if (!stillCurrent())
            return;
        if (!failure.empty() || status != kStatusOk) {
            if (!failure.empty())
                ShowMessage(failure);
            else
                showConnectFailure(status);
            if (!stillCurrent())
                return;
            // Without its camera list the connection is over.
            ToolButton4->SetCaption(LoadResString(msg::Connect));
            ToolButton4->SetImageIndex(26);
        } else {
            manager->LoadCameraList();
            UpdateGridRowCount();
            setConnectedButtonsEnabled(true);
            ToolButton4->SetDown(true);
            if (CONFIG.ConnectWithMonitoringOff()) {
                allmonbtn->SetCaption(LoadResString(msg::MonitoringOff));
                manager->DeactivateAll();
                allmonbtn->SetImageIndex(35);
                allmonbtn->SetDown(false);
                moncambtn->SetDown(false);
            } else {
                allmonbtn->SetCaption(LoadResString(msg::MonitoringOn));
                allmonbtn->SetImageIndex(34);
                manager->ActivateAll();
                allmonbtn->SetDown(true);
                moncambtn->SetDown(true);
            }
            for (TToolButton* b : hostButtons)
                b->setEnabled(true);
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
    if (const std::string& error = manager->CameraListWriteError(); !error.empty() && status == kStatusOk)
        ShowMessage(error);
}

ManagerPtr Torvmain::newCameraManager()
{
    return tremotewebcammanager::Create(programFolder_, CONFIG, EXTRA1,
                                        [this](const ReplyHeader& h, const std::vector<uint8_t>&) {
                                            CameraPictureChanged(h);
                                        });
}

} // namespace orv
