// The extra-function and pan/tilt/zoom panels as the main window wires
// them: what they read of the current camera and where their buttons go.
#include "app/dialogs/ptzctl.h"
#include "app/dialogs/userdefined.h"
#include "app/form_registry.h"
#include "app/main/orvmain.h"

#include <QPointer>

namespace orv {

Tuserdefined& Torvmain::userDefinedPanel()
{
    Tuserdefined& panel = FormRegistry::Instance().Get<Tuserdefined>();
    // The panels may outlive the window at the end.
    QPointer<Torvmain> self(this);
    panel.SendUserFunction = [self](int32_t function) {
        if (self)
            self->SendUserFunction(function);
    };
    panel.OnPanelClosed = [self] {
        if (self)
            self->udbutton->SetDown(false);
    };
    return panel;
}

Tptzctl& Torvmain::ptzPanel()
{
    Tptzctl& panel = FormRegistry::Instance().Get<Tptzctl>();
    QPointer<Torvmain> self(this);
    panel.CurrentCameraType = [self]() -> std::optional<std::string> {
        const tremotewebcam* camera = self ? self->currentCamera() : nullptr;
        if (!camera)
            return std::nullopt;
        return camera->Record().TypeName();
    };
    panel.CameraTypes = [self]() -> const CameraTypeList* {
        return self && self->manager_ ? &self->manager_->CameraTypes() : nullptr;
    };
    panel.SendPtzCommand = [self](int32_t code) {
        if (self)
            self->SendPtzCommand(code);
    };
    panel.SendPtzPreset = [self](int32_t preset) {
        if (self)
            self->SendPtzPreset(preset);
    };
    panel.OnPanelClosed = [self] {
        if (self)
            self->ptzbtn->SetDown(false);
    };
    return panel;
}

void Torvmain::showCameraInPanels(const tremotewebcam& camera)
{
    userDefinedPanel().Setup(camera.Record().UserFunctions());
    // Set up once the camera is current: it reads the current camera's type.
    Tptzctl& ptz = ptzPanel();
    if (ptz.isVisible())
        ptz.Setup();
}

} // namespace orv
