// The pictures of the main window's tool buttons, by the image indexes the
// window switches between (the buttons' states: connected or not,
// monitoring, alarms and timer on or off, patrol, Stop All).
//
// Each picture comes from the program's icon theme (Breeze) by its
// freedesktop name where one fits, the same in every session; a picture is
// drawn only where no name fits (or no theme has the name).
#pragma once

#include "gui/toolbar.h"

namespace orv {

namespace ButtonImage {
enum : int {
    StopAllRunning = 0, // Stop All while a camera still runs
    StopAll = 1,
    Configure = 2,
    StartAll = 3,
    Connect = 26,       // not connected
    Connected = 27,
    MonitoringOn = 34,
    MonitoringOff = 35,
    Enhance = 40,
    Homepage = 44,
    ConfigPage = 45,
    UserControls = 46,
    PanTiltZoom = 47,
    CameraBar = 48,
    LogOff = 49,
    CameraOff = 50,
    MonitorMode = 51,
    MotionMode = 52,
    AlarmsOff = 53,
    RecordMode = 54,
    CameraPolling = 55,
    TimerOff = 58,
    TimerOn = 59,
    AlarmsOn = 67,
    PatrolOn = 71,
    PatrolOff = 72,
    Count = 73,
};
} // namespace ButtonImage

// The theme name of an image index, or nullptr where the picture is drawn.
const char* ButtonImageThemeName(int index);

// Fills the list with the ButtonImage::Count pictures, in index order.
void AddButtonImages(gui::TImageList& images);

} // namespace orv
