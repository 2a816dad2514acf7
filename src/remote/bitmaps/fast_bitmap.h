// Pixel access to a bitmap by scan lines. A 24-bit bitmap
// (QImage::Format_BGR888) holds blue, green, red per pixel; an 8-bit one
// (Grayscale8 or Indexed8) one byte taken as a grey level. Colours go in and
// out as colour values: red in the low byte, then green, then blue.
#pragma once

#include <QImage>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace orv {

class BitmapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int FastBitmapMaxRows = 1800;

constexpr uint32_t ColorValue(uint8_t red, uint8_t green, uint8_t blue)
{
    return uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16;
}
constexpr uint8_t RedOf(uint32_t color) { return static_cast<uint8_t>(color); }
constexpr uint8_t GreenOf(uint32_t color) { return static_cast<uint8_t>(color >> 8); }
constexpr uint8_t BlueOf(uint32_t color) { return static_cast<uint8_t>(color >> 16); }

// Borrows the bitmap (not owned); the bitmap must outlive it and must not be
// copied, resized or converted while it is in use.
class tfastbm {
public:
    // Raises BitmapError "Nil pointer to bitmap" for nullptr, "Not 24 bit
    // bitmap" for any format but 24-bit or 8-bit, and "Bitmap too big for
    // this operation" for more than 1,800 rows.
    explicit tfastbm(QImage* bitmap);

    int Width() const { return width_; }
    int Height() const { return static_cast<int>(rows_.size()); }
    int BytesPerPixel() const { return bytesPerPixel_; }

    // A pixel outside the bitmap raises std::out_of_range.
    uint32_t GetPixel(int x, int y) const;
    // 8-bit: writes the colour's blue component.
    void SetPixel(int x, int y, uint32_t color);

private:
    uchar* pixel(int x, int y) const;

    int width_ = 0;
    int bytesPerPixel_ = 0;
    std::vector<uchar*> rows_;
};

} // namespace orv
