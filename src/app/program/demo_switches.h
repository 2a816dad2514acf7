// Two switches for running the client unattended (the demo, screenshots):
// ORVRC_QUIT_AFTER_MS=<ms> closes the main window after that long, and
// ORVRC_SCREENSHOT=<file> writes a PNG of the main window just before.
#pragma once

#include "gui/form.h"

namespace orv {

void ArmDemoSwitches(gui::TForm& mainWindow);

} // namespace orv
