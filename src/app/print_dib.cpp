#include "app/print_dib.h"

#include "gui/services.h"
#include "platform/jpeg/jpeg_codec.h"

#include <QPainter>

namespace orv {

bool ScreenIsPaletteBased() { return gui::Services().colorDepth() <= 8; }

void PrintDIB(const QImage& bitmap, QPainter& device, int x, int y, int width, int height)
{
    if (bitmap.isNull() || width <= 0 || height <= 0)
        return;
    // A palette screen gives 256 colours at most: each pixel takes the
    // nearest of the table's, undithered.
    const QImage bits = ScreenIsPaletteBased()
        ? bitmap.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither)
        : bitmap.convertToFormat(kBitmapFormat);
    device.save();
    device.setRenderHint(QPainter::SmoothPixmapTransform, false);
    device.drawImage(QRect(x, y, width, height), bits);
    device.restore();
}

} // namespace orv
