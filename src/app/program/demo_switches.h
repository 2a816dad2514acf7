// Switches for running the client unattended (the demo, screenshots,
// steps files, outside checks):
// - ORVRC_QUIT_AFTER_MS=<ms> closes the main window after that long (the
//   MJPEG player first, when it is open);
// - ORVRC_SCREENSHOT=<file>.png writes a PNG of the main window just before,
//   and of the player as <file>-player.png when it is open;
// - ORVRC_OPEN_RECORDING=<n>: once connected, the Recordings page is shown
//   and its n-th recording (from 1, in the grid's order) opens in the player
//   as a double click on its cell would open it.
// In such a run nobody answers dialogs: every message box prints
// "orvrc: box: <text>" on stderr and is answered with its default button,
// and the file, folder, font and colour dialogs are cancelled (a steps
// file's "file" step answers the next file or folder dialog).
#pragma once

#include "gui/services.h"

#include <string>

namespace orv {

class Torvmain;

// True when ORVRC_QUIT_AFTER_MS is set.
bool UnattendedRun();

// The services that answer the dialogs of an unattended run (the program's
// entry puts them in force for the whole run).
gui::GuiServices UnattendedAnswers();

void ArmDemoSwitches(Torvmain& mainWindow);

// The name of the player's screenshot beside the main window's:
// "shot.png" -> "shot-player.png" (a name without ".png" gets the suffix).
std::string PlayerScreenshotName(const std::string& mainShot);

} // namespace orv
