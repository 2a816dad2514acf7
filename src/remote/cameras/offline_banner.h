// The "Camera Offline" banner the main window draws over a camera that sent
// no new picture.
#pragma once

#include <QImage>

namespace orv {

// A 300 x 32 picture filled red with "Camera Offline" written at (80, 5) in
// Arial (or its metric twin) of 16 points.
QImage DrawCameraOfflineBanner();

} // namespace orv
