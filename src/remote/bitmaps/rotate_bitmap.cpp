/*
 * Turns images by quarter turns pixel by pixel through tfastbm, and by half turns through QImage
 * mirroring.
 */
#include "remote/bitmaps/rotate_bitmap.h"

#include "remote/bitmaps/fast_bitmap.h"

namespace orv {
namespace {

QImage QuarterTurn(const QImage& source, int mode)
{
    // tfastbm accepts only 24-bit or 8-bit images, so any other format is first converted to a
    // 24-bit copy.
    QImage from = source.format() == QImage::Format_BGR888 ? source : source.convertToFormat(QImage::Format_BGR888);
    const int w = from.width();
    const int h = from.height();
    // The width and height are swapped.
    QImage turned(h, w, QImage::Format_BGR888);
    tfastbm in(&from);
    tfastbm out(&turned);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (mode == RotateClockwise)
                out.SetPixel(h - 1 - y, x, in.GetPixel(x, y));
            else
                out.SetPixel(y, w - 1 - x, in.GetPixel(x, y));
        }
    return turned;
}

} // namespace

void RotateBitmap(const QImage& source, QImage& destination, int mode)
{
    switch (mode) {
    case RotateNone:
        destination = source;
        break;
    case RotateClockwise:
    case RotateCounterClockwise:
        // The result is assigned only after QuarterTurn returns, so a BitmapError leaves the
        // destination as it was.
        destination = source.isNull() ? QImage() : QuarterTurn(source, mode);
        break;
    case RotateHalfTurn:
        RotateBitmap180(source, destination);
        break;
    default:
        break;
    }
}

void RotateBitmap180(const QImage& source, QImage& destination)
{
    destination = source.mirrored(true, true);
}

} // namespace orv
