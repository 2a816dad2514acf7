// Closing the main window for a reason from outside it: the unattended quit
// timer, a termination signal (SIGTERM, SIGINT, SIGHUP), the display going
// away. Each is the window's own close, the path of its close button (the
// settings are written once however many requests come), so that whatever
// else comes to end the program unattended takes the same path.
#pragma once

#include "gui/form.h"

namespace orv {

enum class OutsideClose { QuitTimer, Signal, DisplayGone };

// Closes the window. Nobody is there to answer a message box the close
// would show (a newer version, settings that cannot be saved): its text goes
// to stderr instead ("orvrc: box: <text>"), and the box counts as answered
// with its default button.
void CloseMainWindowFromOutside(gui::TForm& window, OutsideClose why);

} // namespace orv
