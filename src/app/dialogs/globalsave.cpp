/*
 * Builds the "Global Save Settings" form. Its one button gets the motion detection settings form
 * from the form registry and calls GetSettings on it, and "Close" ends a modal run with mrCancel.
 */
#include "app/dialogs/globalsave.h"

#include "app/dialogs/motionsettings.h"
#include "app/form_registry.h"

namespace orv {

using namespace gui;

void TGlobalsave::BuildForm()
{
    setObjectName("globalsave");
    SetCaption("Global Save Settings");
    resize(280, 100);
    MotionBtn = Named(new TButton(this, "Motion Detection Settings"), "MotionBtn");
    MotionBtn->setGeometry(12, 14, 256, 25);
    MotionBtn->OnClick = [this](QObject* s) { MotionBtnClick(s); };
    CloseBtn = Named(new TButton(this, "Close"), "CloseBtn");
    CloseBtn->ModalResult = mrCancel;
    CloseBtn->SetCancel(true);
    CloseBtn->setGeometry(193, 64, 75, 25);
}

void TGlobalsave::MotionBtnClick(QObject*) { FormRegistry::Instance().Get<Tmotionsettings>().GetSettings(); }

} // namespace orv
