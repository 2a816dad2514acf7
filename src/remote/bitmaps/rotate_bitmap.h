// Turning pictures by quarter turns.
#pragma once

#include <QImage>

namespace orv {

enum RotationMode : int {
    RotateNone = 0,
    RotateClockwise = 1,        // 90 degrees clockwise
    RotateHalfTurn = 2,         // 180 degrees
    RotateCounterClockwise = 3, // 90 degrees counter-clockwise
};

// The destination becomes the (decoded) source turned by the mode; any other
// mode leaves the destination unchanged. Modes 1 and 3 give a 24-bit bitmap
// with width and height exchanged: source pixel (x, y) goes to (H-1-y, x)
// (mode 1) or (y, W-1-x) (mode 3); they raise BitmapError as tfastbm does for
// a source more than 1,800 pixels high or wide, and the destination is then
// unchanged. Mode 0 copies, mode 2 mirrors both ways; both keep the format.
void RotateBitmap(const QImage& source, QImage& destination, int mode);

// The destination becomes the source turned 180 degrees.
void RotateBitmap180(const QImage& source, QImage& destination);

} // namespace orv
