// Pictures of the simulated cameras: what a camera shows at a frame.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <functional>
#include <string>

namespace orvfake {

struct FrameInfo {
    int camera = 0;         // camera number, from 1
    std::string cameraName;
    int sequence = 0;       // frame sequence of the camera, from 1
    QDateTime time;         // the time the frame shows; now when not valid
};

// Called from the host's connection threads (one call at a time).
using PictureSource = std::function<QImage(const FrameInfo&)>;

// The colour of camera `camera` at frame `sequence` in SolidColourPictures;
// neighbouring cameras and frames differ clearly even after JPEG coding.
QColor SolidColourFor(int camera, int sequence);

// One solid colour per frame (for tests).
PictureSource SolidColourPictures(QSize size = QSize(32, 24));

// A moving scene with the camera name, the frame counter and the time of day
// drawn in (for people watching the demo).
PictureSource MovingPictures(QSize size = QSize(320, 240));

} // namespace orvfake
