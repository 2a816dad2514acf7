/*
 * Lays out the alarm schedule grid, with one button per alarm letter below it and OK and Cancel at
 * the grid's right edge.
 */
#include "app/dialogs/alarm_schedule.h"

namespace orv {

void Talarm_schedule::BuildForm()
{
    buildGrid("alarm_schedule", "Alarm Schedule Editor");
    int y = StringGrid1->geometry().bottom() + 10;
    int x = 8;
    for (const ScheduleLetter& letter : kLetters) {
        addLetterButton(letter, x, y, 110);
        // Each button is 110 wide with an 8-pixel gap, so each one starts 118 to the right of the
        // last.
        x += 118;
    }
    y += 35;
    const int right = StringGrid1->geometry().right();
    OKBtn = gui::Named(new gui::TButton(this, "OK"), "OKBtn");
    OKBtn->ModalResult = gui::mrOk;
    OKBtn->SetDefault(true);
    OKBtn->setGeometry(right - 158, y, 75, 25);
    CancelBtn = gui::Named(new gui::TButton(this, "Cancel"), "CancelBtn");
    CancelBtn->ModalResult = gui::mrCancel;
    CancelBtn->SetCancel(true);
    CancelBtn->setGeometry(right - 75, y, 75, 25);
    resize(right + 9, y + 33);
}

bool Talarm_schedule::Execute() { return ShowModal() == gui::mrOk; }

} // namespace orv
