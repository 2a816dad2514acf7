// Saving a sequence of pictures as an AVI movie with one video stream named
// "ORV Stream": the user picks the file and the compressor, then the frames
// are pulled one by one from the caller's frame callback, each drawn into
// the caller's bitmap, with progress reported through the progress callback.
// The export knows nothing of where the pictures come from.
#pragma once

#include <QImage>
#include <QObject>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

namespace orv {

// Told before each frame: a percent, "Saving Frame i of n"; at the end (0,
// "Ready"). Setting cancel stops an export of a known frame count.
using AviProgressCallback = std::function<void(int32_t percent, const std::string& text, bool& cancel)>;
// Draws frame index into bitmap; setting stop (false on entry) ends the movie
// before this frame.
using AviFrameCallback = std::function<void(int32_t index, QImage& bitmap, bool& stop)>;

// Runs the save dialog ("Microsoft AVI Files|*.AVI"), opens (creates) the
// file, creates the stream at framesPerSecond, runs the compression dialog
// and writes the frames: exactly frameCount of them when it is above 0,
// else until the frame callback stops. bitmap is the caller's 24-bit
// picture of the movie's size. window owns the compression dialog; owner is
// not used.
//
// Returns false when the save dialog was cancelled (no file, no callback),
// true once the movie was written and closed; a cancelled compression dialog
// leaves the movie with its empty stream and gives true. Every failure raises
// EMMAVIError (orv::media), after the clean-up ran in its order: worker,
// compressor, stream, file closed (what was written kept as a valid movie,
// else the file removed), then progress (0, "Ready").
bool ExportFramesToAvi(QObject* owner, QWidget* window, int32_t frameCount, QImage& bitmap,
                       int32_t framesPerSecond, const AviProgressCallback& progress,
                       const AviFrameCallback& frame);

} // namespace orv
