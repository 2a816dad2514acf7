/*
 * Builds the progress form: a status label, a 0..100 progress bar and a Cancel button whose click
 * only fires OnCancel. The form itself never moves the bar or sets the label's text.
 */
#include "app/dialogs/loadprog.h"

namespace orv {

using namespace gui;

void Tloadprog::BuildForm()
{
    setObjectName("loadprog");
    SetCaption("Adding Webcams from List");
    resize(320, 110);
    StatusLabel = Named(new TLabel(this), "StatusLabel");
    StatusLabel->setGeometry(12, 12, 296, 20);
    ProgressBar1 = Named(new TProgressBar(this, 0, 100), "ProgressBar1");
    ProgressBar1->setGeometry(12, 40, 296, 20);
    CancelBtn = Named(new TButton(this, "Cancel"), "CancelBtn");
    CancelBtn->SetCancel(true);
    CancelBtn->setGeometry(122, 74, 75, 25);
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };
}

void Tloadprog::CancelBtnClick(QObject*) { Fire(OnCancel, this); }

} // namespace orv
