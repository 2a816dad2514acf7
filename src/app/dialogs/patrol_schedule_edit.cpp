/*
 * Lays out the patrol schedule editor on top of the shared schedule form: the grid, one row of
 * letter buttons, then the "Go to Preset #" label with eight narrow preset buttons, then the file
 * controls.
 */
#include "app/dialogs/patrol_schedule_edit.h"

namespace orv {

void Tpatrol_schedule_edit::BuildForm()
{
    buildGrid("patrol_schedule_edit", "Patrol Schedule Editor");
    // The button row sits 10 pixels under the grid, so it follows the grid's height from
    // buildGrid.
    const int y = StringGrid1->geometry().bottom() + 10;
    int x = 8;
    for (const ScheduleLetter& letter : kLetters) {
        addLetterButton(letter, x, y, 110);
        x += 118;
    }
    PresetLabel = gui::Named(new gui::TLabel(this, "Go to Preset #"), "PresetLabel");
    PresetLabel->setGeometry(x + 8, y + 4, 96, 18);
    x += 108;
    for (const ScheduleLetter& preset : kPresets) {
        addLetterButton(preset, x, y, 25);
        x += 29;
    }
    buildFileControls(y + 35);
}

} // namespace orv
