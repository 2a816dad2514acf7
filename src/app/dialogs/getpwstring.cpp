/*
 * Asks for one masked text. AskPassword puts the prompt in the caption, clears and focuses the
 * edit, and runs the dialog modally. OK closes the dialog only when the text fits its stored size.
 * Cancel returns an empty string, the same as an empty entry.
 */
#include "app/dialogs/getpwstring.h"

#include "app/dialogs/stored_text_check.h"

namespace orv {

void Tgetpwstring::BuildForm()
{
    setObjectName("getpwstring");
    resize(280, 100);
    Edit1 = new gui::TEdit(this);
    Edit1->SetPasswordChar('*');
    Edit1->setGeometry(16, 16, 248, 24);
    OKBtn = new gui::TButton(this, "OK");
    OKBtn->OnClick = [this](QObject*) {
        // The caption holds the prompt set by AskPassword and names the field in the fit check.
        if (StoredTextsFit({{Edit1, Caption()}}))
            SetModalResult(gui::mrOk);
    };
    OKBtn->SetDefault(true);
    OKBtn->setGeometry(104, 60, 75, 25);
    CancelBtn = new gui::TButton(this, "Cancel");
    CancelBtn->ModalResult = gui::mrCancel;
    CancelBtn->SetCancel(true);
    CancelBtn->setGeometry(189, 60, 75, 25);
}

std::string Tgetpwstring::AskPassword(const std::string& prompt)
{
    SetCaption(prompt);
    // Clearing the edit keeps the last entered text from showing on the next run.
    Edit1->SetText("");
    Edit1->setFocus();
    if (ShowModal() != gui::mrOk)
        return "";
    return Edit1->Text();
}

} // namespace orv
