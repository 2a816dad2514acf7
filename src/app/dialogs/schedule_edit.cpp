/*
 * Lays out the schedule editor: the grid, then its four letter buttons in one row 118 pixels
 * apart, then the file controls 35 pixels below that row.
 */
#include "app/dialogs/schedule_edit.h"

namespace orv {

void Tschedule_edit::BuildForm()
{
    buildGrid("schedule_edit", "Schedule Editor");
    const int y = StringGrid1->geometry().bottom() + 10;
    int x = 8;
    for (const ScheduleLetter& letter : kLetters) {
        addLetterButton(letter, x, y, 110);
        x += 118;
    }
    buildFileControls(y + 35);
}

} // namespace orv
