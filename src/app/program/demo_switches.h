// Two switches for running the client unattended (the demo, screenshots,
// steps files): ORVRC_QUIT_AFTER_MS=<ms> closes the main window after that
// long, and ORVRC_SCREENSHOT=<file> writes a PNG of the main window just
// before. In such a run nobody answers dialogs: every message box prints
// "orvrc: box: <text>" on stderr and is answered with its default button,
// and the file, folder, font and colour dialogs are cancelled (a steps
// file's "file" step answers the next file or folder dialog).
#pragma once

#include "gui/form.h"
#include "gui/services.h"

namespace orv {

// True when ORVRC_QUIT_AFTER_MS is set.
bool UnattendedRun();

// The services that answer the dialogs of an unattended run (the program's
// entry puts them in force for the whole run).
gui::GuiServices UnattendedAnswers();

void ArmDemoSwitches(gui::TForm& mainWindow);

} // namespace orv
