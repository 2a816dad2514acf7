// The pictures of the mask editor, read from files a camera host writes:
// the motion mask "mask.bmp" (320 x 240 at 24 bits, white where motion
// counts, pure red where it is masked) and the camera's last picture under it.
#pragma once

#include <QImage>
#include <QRgb>
#include <string>

namespace orv {

inline constexpr int kMaskWidth = 320;
inline constexpr int kMaskHeight = 240;
inline constexpr QRgb kMaskedColour = qRgb(255, 0, 0);
inline constexpr QRgb kUnmaskedColour = qRgb(255, 255, 255);

// A 320 x 240 picture all white (kBitmapFormat).
QImage WhiteMaskPicture();

// The mask of a mask file: all white, then the file's pixels inside
// 320 x 240 (a file of another size or depth gives what it has there). A file
// that cannot be read (over 64 MB, a side over 8,192 pixels, not a BMP)
// leaves it white.
QImage LoadMaskFile(const std::string& path);

// The picture file decoded, turned half a turn when asked and stretched to
// 320 x 240; white when it cannot be read or decoded.
QImage LoadMaskBackground(const std::string& pictureFile, bool halfTurn);

} // namespace orv
