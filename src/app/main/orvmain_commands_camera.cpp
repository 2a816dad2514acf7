// Commands for the current camera: stop, the three modes, its picture
// polling, patrol, its web pages, the extra-function and pan/tilt/zoom
// windows and their requests, the image enhancer's settings; and the
// thumbnail grid's Select All and Copy Camera Picture.
//
// A camera runs one command at a time on its own port: one that arrives
// while another waits is ignored by the camera.
#include "app/dialogs/imageproc.h"
#include "app/dialogs/ptzctl.h"
#include "app/dialogs/userdefined.h"
#include "app/form_registry.h"
#include "app/launcher/launcher_thread.h"
#include "app/main/orvmain.h"
#include "gui/cursor.h"
#include "gui/services.h"
#include "remote/messages/messages.h"

#include <QClipboard>
#include <QGuiApplication>

namespace orv {

using namespace gui;

void Torvmain::stopbtnClick(QObject*)
{
    beginCommand();
    ConfirmActionPassword();
    if (tremotewebcam* camera = currentCamera())
        camera->Stop();
    UpdateCameraStatus();
}

void Torvmain::monbtnClick(QObject* sender)
{
    beginCommand();
    ConfirmActionPassword();
    const int mode = sender == monbtn ? 255 : sender == motionbtn ? 254 : 0;
    if (tremotewebcam* camera = currentCamera())
        camera->SetMonitorMode(mode);
    UpdateCameraStatus();
}

void Torvmain::moncambtnClick(QObject*)
{
    beginCommand();
    if (tremotewebcam* camera = currentCamera())
        camera->SetActive(moncambtn->Down());
}

void Torvmain::patrolbtnClick(QObject*)
{
    beginCommand();
    // The camera sends only when the state differs from its last reply.
    if (tremotewebcam* camera = currentCamera())
        camera->SetPatrol(patrolbtn->Down());
}

void Torvmain::openCameraLink(const std::string& url)
{
    // Opened by the desktop's own program for web addresses, on a launcher thread.
    tddestdthread::Start(url, &Torvmain::ShellOpen);
}

void Torvmain::ToolButton22Click(QObject*)
{
    beginCommand();
    if (tremotewebcam* camera = currentCamera())
        openCameraLink(camera->GetHomepageUrl());
}

void Torvmain::ToolButton25Click(QObject*)
{
    beginCommand();
    ConfirmAdminPassword();
    tremotewebcam* camera = manager_ && manager_->GetCount() > 0 ? currentCamera() : nullptr;
    if (!camera) {
        ShowMessage(LoadResString(msg::NoCamerasDefined));
        return;
    }
    openCameraLink(camera->GetConfigPageUrl());
}

void Torvmain::udbuttonClick(QObject*)
{
    beginCommand();
    Tuserdefined& panel = userDefinedPanel();
    const QPoint corner = udbutton->mapToGlobal(QPoint(udbutton->width(), udbutton->height()));
    panel.SetPlace(QPoint(corner.x() + 5, corner.y() - 270));
    if (udbutton->Down()) {
        panel.show();
        panel.raise();
    } else {
        panel.hide();
    }
}

void Torvmain::ptzbtnClick(QObject*)
{
    beginCommand();
    Tptzctl& panel = ptzPanel();
    if (!ptzPlaced_) {
        const QPoint corner = ptzbtn->mapToGlobal(QPoint(ptzbtn->width(), ptzbtn->height()));
        panel.SetPlace(QPoint(corner.x() + 5, corner.y() - 182));
        ptzPlaced_ = true;
    }
    if (ptzbtn->Down()) {
        panel.show();
        panel.raise();
    } else {
        panel.hide();
    }
}

void Torvmain::enhancebtnMouseDown(QObject*, TMouseButton button, TShiftState, int, int)
{
    if (button != TMouseButton::mbRight)
        return;
    // The settings window edits the window's two values in place and asks
    // for the picture again at each change.
    Timageproc& settings = FormRegistry::Instance().Get<Timageproc>();
    settings.OnChange = [this](QObject*) { RedisplayCurrentPicture(); };
    settings.Setup(enhancerValue1_, enhancerValue2_);
}

void Torvmain::sendCameraFunction(const std::function<void(tremotewebcam&)>& send)
{
    if (busy_)
        return;
    tremotewebcam* camera = currentCamera();
    if (!camera)
        return;
    busy_ = true;
    SetScreenCursor(TCursor::crHourGlass);
    bool failed = false;
    try {
        send(*camera); // the reply's status is not shown
    } catch (...) {
        failed = true; // whatever stopped the request, the user hears the one message
    }
    busy_ = false;
    SetScreenCursor(TCursor::crDefault);
    if (failed)
        ShowMessage(LoadResString(msg::ProblemActioningCommand));
}

void Torvmain::SendUserFunction(int32_t function)
{
    sendCameraFunction([function](tremotewebcam& camera) { camera.RunExtraFunction(function); });
}

void Torvmain::SendPtzPreset(int32_t preset)
{
    sendCameraFunction([preset](tremotewebcam& camera) { camera.GotoPreset(preset); });
}

void Torvmain::SendPtzCommand(int32_t code)
{
    sendCameraFunction([code](tremotewebcam& camera) { camera.SendPtzCommand(code); });
}

void Torvmain::CopyPicturetoClipboard1Click(QObject*)
{
    beginCommand();
    ConfirmActionPassword();
    if (currentPicture_ && !currentPicture_->Empty())
        QGuiApplication::clipboard()->setImage(currentPicture_->Bitmap());
}

void Torvmain::SelectAll1Click(QObject*)
{
    beginCommand();
    if (!manager_)
        return;
    for (int32_t n = 1; n <= manager_->GetCount(); ++n) {
        tremotewebcam* camera = manager_->GetCamera(n);
        if (camera && camera->Selected() == 0) {
            camera->SetSelected(1);
            InvalidateCameraCell(n);
        }
    }
    DrawGrid11->Update();
}

} // namespace orv
