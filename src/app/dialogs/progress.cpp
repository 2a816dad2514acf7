/*
 * Builds the export progress box and keeps its cancel state. BuildForm routes both the Cancel
 * button and closing the box to CancelBtnClick, which sets Cancelled and then fires OnCancel.
 * Reset must run before each export so that neither state carries over from the previous one.
 */
#include "app/dialogs/progress.h"

namespace orv {

using namespace gui;

void Tprogress::BuildForm()
{
    setObjectName("progress");
    SetCaption("Progress");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(340, 110);
    Label1 = Named(new TLabel(this), "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(12, 12, 316, 20);
    ProgressBar1 = Named(new TProgressBar(this, 0, 100), "ProgressBar1");
    ProgressBar1->setGeometry(12, 40, 316, 20);
    CancelBtn = Named(new TButton(this, "Cancel"), "CancelBtn");
    CancelBtn->SetCancel(true);
    CancelBtn->setGeometry(132, 74, 75, 25);
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };
    // Closing the box stops the export as "Cancel" does.
    OnClose = [this](QObject* s, TCloseAction&) { CancelBtnClick(s); };
}

void Tprogress::Reset(const std::string& caption)
{
    SetCaption(caption);
    Label1->SetCaption("");
    ProgressBar1->SetPosition(0);
    Cancelled = false;
    // Emptied so that a handler wired by an earlier export is not told when this export is
    // cancelled.
    OnCancel = {};
}

void Tprogress::CancelBtnClick(QObject*)
{
    // Set before firing, so a handler that reads Cancelled already sees true.
    Cancelled = true;
    Fire(OnCancel, this);
}

} // namespace orv
