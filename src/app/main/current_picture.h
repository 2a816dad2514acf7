// The picture object of the single-picture pane: the JPEG bytes as received
// and their decoded bitmap (fastest decoding, 24-bit output).
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace orv {

class CurrentPicture {
public:
    CurrentPicture() = default;
    // Decodes the bytes; bytes that are no picture give an empty object.
    static CurrentPicture FromJpeg(const std::vector<uint8_t>& jpeg);

    int Width() const { return bitmap_.width(); }
    int Height() const { return bitmap_.height(); }
    bool Empty() const { return bitmap_.isNull() || Width() == 0 || Height() == 0; }
    const QImage& Bitmap() const { return bitmap_; }
    const std::vector<uint8_t>& Jpeg() const { return jpeg_; }

    // The picture as 236 colours, as an 8-bit screen shows it: the bitmap
    // saved as JPEG and decoded again with quantised output.
    static QImage ToPalette(const QImage& bitmap);

private:
    std::vector<uint8_t> jpeg_;
    QImage bitmap_;
};

} // namespace orv
