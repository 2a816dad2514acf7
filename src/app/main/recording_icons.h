// The pictures of the recordings grid's cells: six icons "B1".."B6" of our
// own (a film strip around a small scene, one colour each), drawn on silver
// (192, 192, 192), the colour that stands for "transparent".
#pragma once

#include <QImage>

namespace orv {

inline constexpr int kRecordingIconWidth = 80;
inline constexpr int kRecordingIconHeight = 64;
inline constexpr QRgb kIconTransparent = 0xFFC0C0C0; // silver

// The icon resource "B<n>" (n = 1..6) as drawn, on silver; a null image for
// any other n.
QImage RecordingIconResource(int n);

// The icon as the grid shows it: copied onto the background colour, silver
// left out.
QImage PrepareIcon(const QImage& resource, QRgb background);

} // namespace orv
