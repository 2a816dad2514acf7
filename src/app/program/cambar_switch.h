// ORVRC_CAMBAR=<float|left|top|right|bottom>: an unattended run opens the
// camera bar once the main window runs, as its hidden "cambar" button
// would, and puts it at that edge (or floating), for checks from outside
// (the desktop's work area, the bar's window).
#pragma once

#include "media/appbar/appbar_types.h"

#include <optional>
#include <string>

namespace orv {

class Torvmain;

// The edge a switch value names; none for any other value.
std::optional<media::TAppBarEdge> CameraBarEdgeOf(const std::string& value);

// Queues the opening when ORVRC_CAMBAR is set in an unattended run
// (ORVRC_QUIT_AFTER_MS set); a value naming no edge, or the switch outside
// such a run, is reported on stderr and opens nothing. Once the bar is
// open, "orvrc: camera bar opened: <value>" goes to stderr.
void ArmCameraBarSwitch(Torvmain& mainWindow);

} // namespace orv
