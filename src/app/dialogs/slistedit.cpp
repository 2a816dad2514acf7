/*
 * Edits two name lists by moving lines between two list boxes. MoveListItems walks the source
 * list, appends each moved line to the target and deletes it from the source, then selects a line
 * near where the first moved line was. BuildForm creates the four move buttons from a table that
 * binds each one to its handler. Execute loads both lists and writes them back only on OK.
 */
#include "app/dialogs/slistedit.h"

#include <algorithm>

namespace orv {

using namespace gui;

void MoveListItems(TListBox& from, TListBox& to, bool all)
{
    int first = -1;
    // There is no ++i after a delete, because the next line shifts into position i.
    for (int i = 0; i < from.Count();) {
        if (!all && !from.Selected(i)) {
            ++i;
            continue;
        }
        if (first < 0)
            first = i;
        // Lines are appended at the end of the target in their source order.
        to.AddItem(from.Item(i));
        from.DeleteItem(i);
    }
    // When nothing moved, the source's selection is left as it was.
    if (first < 0)
        return;
    from.SetItemIndex(from.Count() == 0 ? -1 : std::min(first, from.Count() - 1));
}

void Tslistedit::BuildForm()
{
    setObjectName("slistedit");
    SetCaption("Edit Screensaver Webcam List");
    resize(480, 340);
    auto* currentLabel = new TLabel(this, "Current Screensaver List :");
    currentLabel->setGeometry(8, 8, 200, 20);
    CurrentList = Named(new TListBox(this), "CurrentList");
    CurrentList->SetMultiSelect(true);
    CurrentList->setGeometry(8, 30, 200, 260);
    currentLabel->SetFocusControl(CurrentList);
    auto* availableLabel = new TLabel(this, "Available Webcams :");
    availableLabel->setGeometry(272, 8, 200, 20);
    AvailableList = Named(new TListBox(this), "AvailableList");
    AvailableList->SetMultiSelect(true);
    AvailableList->setGeometry(272, 30, 200, 260);
    availableLabel->SetFocusControl(AvailableList);

    struct Mover {
        TButton** button;
        const char* name;
        const char* caption;
        void (Tslistedit::*handler)(QObject*);
    };
    const Mover movers[] = {
        {&ToAvailableBtn, "ToAvailableBtn", ">", &Tslistedit::ToAvailableBtnClick},
        {&AllToAvailableBtn, "AllToAvailableBtn", ">>", &Tslistedit::AllToAvailableBtnClick},
        {&ToCurrentBtn, "ToCurrentBtn", "<", &Tslistedit::ToCurrentBtnClick},
        {&AllToCurrentBtn, "AllToCurrentBtn", "<<", &Tslistedit::AllToCurrentBtnClick},
    };
    int y = 80;
    for (const Mover& m : movers) {
        *m.button = Named(new TButton(this, m.caption), m.name);
        (*m.button)->setGeometry(216, y, 48, 25);
        (*m.button)->OnClick = [this, handler = m.handler](QObject* s) { (this->*handler)(s); };
        y += 34;
    }
    OKBtn = Named(new TButton(this, "OK"), "OKBtn");
    OKBtn->ModalResult = mrOk;
    // OK is the default button and Cancel the cancel button, so Enter and Escape close the form.
    OKBtn->SetDefault(true);
    OKBtn->setGeometry(316, 304, 75, 25);
    CancelBtn = Named(new TButton(this, "Cancel"), "CancelBtn");
    CancelBtn->ModalResult = mrCancel;
    CancelBtn->SetCancel(true);
    CancelBtn->setGeometry(397, 304, 75, 25);
}

bool Tslistedit::Execute(std::vector<std::string>& current, std::vector<std::string>& available)
{
    CurrentList->SetItems(current);
    AvailableList->SetItems(available);
    // On Cancel both vectors stay as they were passed in.
    if (ShowModal() != mrOk)
        return false;
    current = CurrentList->Items();
    available = AvailableList->Items();
    return true;
}

void Tslistedit::ToAvailableBtnClick(QObject*) { MoveListItems(*CurrentList, *AvailableList, false); }
void Tslistedit::AllToAvailableBtnClick(QObject*) { MoveListItems(*CurrentList, *AvailableList, true); }
void Tslistedit::ToCurrentBtnClick(QObject*) { MoveListItems(*AvailableList, *CurrentList, false); }
void Tslistedit::AllToCurrentBtnClick(QObject*) { MoveListItems(*AvailableList, *CurrentList, true); }

} // namespace orv
