/*
 * Gives per-pixel access to 24-bit and 8-bit images. The constructor checks the format and height,
 * then caches one address per scan line. Every access goes through pixel(), which checks bounds
 * and adds x times the pixel size.
 */
#include "remote/bitmaps/fast_bitmap.h"

namespace orv {

tfastbm::tfastbm(QImage* bitmap)
{
    if (!bitmap)
        throw BitmapError("Nil pointer to bitmap");
    switch (bitmap->format()) {
    case QImage::Format_BGR888:
        bytesPerPixel_ = 3;
        break;
    case QImage::Format_Grayscale8:
    case QImage::Format_Indexed8:
        bytesPerPixel_ = 1;
        break;
    default:
        throw BitmapError("Not 24 bit bitmap");
    }
    // Checked before any row address is taken, so a rejected bitmap is left untouched.
    if (bitmap->height() > FastBitmapMaxRows)
        throw BitmapError("Bitmap too big for this operation");
    width_ = bitmap->width();
    bitmap->bits(); // detach now, so that the row addresses stay valid
    rows_.reserve(static_cast<std::size_t>(bitmap->height()));
    for (int y = 0; y < bitmap->height(); ++y)
        rows_.push_back(bitmap->scanLine(y));
}

uchar* tfastbm::pixel(int x, int y) const
{
    if (x < 0 || x >= width_ || y < 0 || y >= Height())
        throw std::out_of_range("Pixel outside bitmap");
    // Example: x 5 on a 24-bit row starts 15 bytes into that row.
    return rows_[static_cast<std::size_t>(y)] + static_cast<std::ptrdiff_t>(x) * bytesPerPixel_;
}

uint32_t tfastbm::GetPixel(int x, int y) const
{
    const uchar* p = pixel(x, y);
    if (bytesPerPixel_ == 1)
        return ColorValue(p[0], p[0], p[0]);
    // The bytes are stored as blue, green, red, so p[2] holds red.
    return ColorValue(p[2], p[1], p[0]);
}

void tfastbm::SetPixel(int x, int y, uint32_t color)
{
    uchar* p = pixel(x, y);
    if (bytesPerPixel_ == 1) {
        p[0] = BlueOf(color);
        return;
    }
    p[0] = BlueOf(color);
    p[1] = GreenOf(color);
    p[2] = RedOf(color);
}

} // namespace orv
