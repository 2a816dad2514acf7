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
// The movie is written under a temporary name beside the chosen file and
// takes its place only once finished with at least one frame: a cancelled
// dialog, a movie without frames or a failure leaves nothing of it, and an
// old file of that name as it was. (A stop or a cancel of the progress
// after some frames ends the movie there: those frames are the movie.)
//
// Returns true once the movie was written and put in place; false when the
// save or the compression dialog was cancelled, or when no frame came (the
// frame callback stopped at once). Every failure raises EMMAVIError
// (orv::media) or what a callback raised. Once the stream exists the
// clean-up runs on every path in its order: worker, compressor, stream,
// file put in place or dropped, then progress (0, "Ready"); a failure is
// raised after it.
bool ExportFramesToAvi(QObject* owner, QWidget* window, int32_t frameCount, QImage& bitmap,
                       int32_t framesPerSecond, const AviProgressCallback& progress,
                       const AviFrameCallback& frame);

// The error of an export whose recording gave no frame to put in the movie.
std::string NoFramesText(const std::string& recording);

} // namespace orv
