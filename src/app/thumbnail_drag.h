// The object a thumbnail drag of the main window carries: it stands for the
// current camera. The 2 x 2 grid and the camera bar take it.
#pragma once

#include "gui/drag.h"

#include <cstdint>

namespace orv {

class tdraggedwebcam : public gui::TDragObject {
public:
    explicit tdraggedwebcam(int32_t camera) : Camera(camera) {}
    int32_t Camera;
};

} // namespace orv
