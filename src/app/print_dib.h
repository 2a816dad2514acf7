// Drawing a bitmap onto a printer's page the way a device-independent bitmap
// goes there: its bits taken at the screen's kind of colour (24 bits per
// pixel, or on a palette-based screen 8 bits through a 256-colour table),
// then stretched into the rectangle by plain copying.
#pragma once

#include <QImage>

class QPainter;

namespace orv {

// True when the screen shows colours through a palette: 8 bits per pixel or
// fewer (the screen colour-depth service).
bool ScreenIsPaletteBased();

// Stretches the whole bitmap into (x, y, width, height) of the device.
// Nothing is drawn for an empty bitmap or rectangle.
void PrintDIB(const QImage& bitmap, QPainter& device, int x, int y, int width, int height);

} // namespace orv
