/*
 * Edits free header text in a memo: Execute loads the caller's text, and only OK writes the memo's
 * text back.
 */
#include "app/dialogs/addheadedit.h"

namespace orv {

using namespace gui;

void Taddheadedit::BuildForm()
{
    setObjectName("addheadedit");
    SetCaption("Additonal HTTP Headers");
    resize(400, 240);
    HeaderMemo = Named(new TMemo(this), "HeaderMemo");
    HeaderMemo->setGeometry(8, 8, 384, 184);
    ClearBtn = Named(new TButton(this, "Clear"), "ClearBtn");
    ClearBtn->setGeometry(8, 204, 75, 25);
    ClearBtn->OnClick = [this](QObject* s) { ClearBtnClick(s); };
    OKBtn = Named(new TButton(this, "OK"), "OKBtn");
    OKBtn->ModalResult = mrOk;
    OKBtn->setGeometry(236, 204, 75, 25);
    CancelBtn = Named(new TButton(this, "Cancel"), "CancelBtn");
    CancelBtn->ModalResult = mrCancel;
    CancelBtn->SetCancel(true);
    CancelBtn->setGeometry(317, 204, 75, 25);
}

bool Taddheadedit::Execute(std::string& headers)
{
    HeaderMemo->SetText(headers);
    // On Cancel the caller's string keeps its old text, even after Clear was pressed.
    if (ShowModal() != mrOk)
        return false;
    headers = HeaderMemo->Text();
    return true;
}

// Empties the memo only; nothing reaches the caller unless OK follows.
void Taddheadedit::ClearBtnClick(QObject*) { HeaderMemo->Clear(); }

} // namespace orv
