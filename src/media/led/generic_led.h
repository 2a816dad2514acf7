// The lamp picture every LED control is drawn from ("GENERICLED"): 15 x 15
// pixels of the 16-colour palette. Olive pixels are the see-through
// background; maroon pixels inside the lamp rectangle (5, 5, 10, 10) are the
// lamp, which takes the lamp colour.
#pragma once

#include "gui/canvas.h"

#include <QImage>

namespace orv::media {

constexpr int kGenericLedSize = 15;
inline const gui::TRect kGenericLedLamp = gui::Rect(5, 5, 10, 10);

// The pristine picture (made once, never drawn on).
const QImage& GenericLed();

// Recolours the part r of the pristine picture onto target at r: with lamp
// false, olive becomes `color`; with lamp true, maroon becomes `color`.
// Pixels are always taken from the pristine picture, so a colour equal to a
// key colour (olive, maroon) never spoils a later drawing.
void DrawGenericLedPart(QImage& target, const gui::TRect& r, gui::TColor color, bool lamp);

// The whole lamp: the background in `background`, the lamp in `lamp`.
QImage RenderGenericLed(gui::TColor background, gui::TColor lamp);

} // namespace orv::media
