/*
 * Finds cameras by address text and lets the user pick some. FindWebcams lower-cases the query and
 * each address with Latin1LowerCase and returns the positions that match. Tselectwebcam keeps the
 * list passed to Execute. After each Find it holds the found positions in found_, line for line
 * with FoundList, so selected lines map back to positions in the caller's list.
 */
#include "app/dialogs/selectwebcam.h"

#include "platform/text/latin1_case.h"
#include "remote/messages/messages.h"

namespace orv {

using namespace gui;

std::vector<int> FindWebcams(const std::vector<WebcamListEntry>& entries, const std::string& text)
{
    // An empty text would match every entry, since finding "" succeeds at 0; FindBtnClick refuses
    // an empty text before calling.
    const std::string wanted = Latin1LowerCase(text);
    std::vector<int> found;
    for (size_t i = 0; i < entries.size(); ++i) {
        const WebcamListEntry& e = entries[i];
        // An entry that matches in both addresses is counted once, and positions come out in list
        // order.
        if (Latin1LowerCase(e.firstUrl).find(wanted) != std::string::npos
            || Latin1LowerCase(e.secondUrl).find(wanted) != std::string::npos)
            found.push_back(static_cast<int>(i));
    }
    return found;
}

void Tselectwebcam::BuildForm()
{
    setObjectName("selectwebcam");
    SetCaption("Select Webcam");
    resize(360, 360);
    FindEdit = Named(new TEdit(this), "FindEdit");
    FindEdit->setGeometry(8, 8, 258, 24);
    FindBtn = Named(new TButton(this, "Find"), "FindBtn");
    FindBtn->setGeometry(274, 8, 78, 25);
    FindBtn->OnClick = [this](QObject* s) { FindBtnClick(s); };
    FoundList = Named(new TListBox(this), "FoundList");
    // Several lines can be selected, so Execute can return several cameras.
    FoundList->SetMultiSelect(true);
    FoundList->setGeometry(8, 40, 344, 272);
    // A double click closes with OK, as OKBtn does.
    FoundList->OnDblClick = [this](QObject* s) { FoundListDblClick(s); };
    SelectAllBtn = Named(new TButton(this, "Select All"), "SelectAllBtn");
    SelectAllBtn->setGeometry(8, 324, 90, 25);
    SelectAllBtn->OnClick = [this](QObject* s) { SelectAllBtnClick(s); };
    OKBtn = Named(new TButton(this, "OK"), "OKBtn");
    OKBtn->ModalResult = mrOk;
    OKBtn->setGeometry(196, 324, 75, 25);
    CancelBtn = Named(new TButton(this, "Cancel"), "CancelBtn");
    CancelBtn->ModalResult = mrCancel;
    CancelBtn->SetCancel(true);
    CancelBtn->setGeometry(277, 324, 75, 25);
}

bool Tselectwebcam::Execute(const std::vector<WebcamListEntry>& entries, std::vector<int>& chosen)
{
    entries_ = entries;
    // Cleared on each run, so an earlier search does not carry over.
    found_.clear();
    FoundList->Clear();
    if (ShowModal() != mrOk)
        return false;
    // Reached only on OK; on Cancel, chosen keeps what the caller passed in.
    chosen.clear();
    for (int i = 0; i < FoundList->Count(); ++i)
        if (FoundList->Selected(i))
            chosen.push_back(found_[static_cast<size_t>(i)]);
    return true;
}

void Tselectwebcam::FindBtnClick(QObject*)
{
    if (FindEdit->Text().empty()) {
        ShowMessage(LoadResString(msg::EnterTextToFind));
        return;
    }
    found_ = FindWebcams(entries_, FindEdit->Text());
    // Cleared and refilled right after found_ is replaced, so the lines stay parallel to found_.
    FoundList->Clear();
    for (int i : found_)
        FoundList->AddItem(entries_[static_cast<size_t>(i)].name);
}

void Tselectwebcam::SelectAllBtnClick(QObject*) { FoundList->SelectAll(); }

void Tselectwebcam::FoundListDblClick(QObject*) { SetModalResult(mrOk); }

} // namespace orv
