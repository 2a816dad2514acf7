// The picture object of the single-picture pane: the JPEG bytes as received,
// the picture's own size and the bitmap it is shown from, which may be a
// scaled decode (at least as large as the place it is drawn at).
#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <vector>

namespace orv {

class CurrentPicture {
public:
    CurrentPicture() = default;
    // Decodes the bytes at full size (fastest decoding, 24-bit output); bytes
    // that are no picture give an empty object.
    static CurrentPicture FromJpeg(const std::vector<uint8_t>& jpeg);
    // A picture decoded elsewhere: `shown` is the picture of `size` pixels,
    // decoded at that size or scaled down.
    static CurrentPicture FromDecoded(const std::vector<uint8_t>& jpeg, QImage shown, QSize size);

    // The picture's own size.
    int Width() const { return size_.width(); }
    int Height() const { return size_.height(); }
    bool Empty() const { return shown_.isNull() || size_.isEmpty(); }
    // What the pane draws, stretched to the picture's place.
    const QImage& Shown() const { return shown_; }
    // The full-size picture (print, copy, thumbnail size): decoded from the
    // JPEG once when the shown bitmap is a scaled decode.
    const QImage& Bitmap() const;
    const std::vector<uint8_t>& Jpeg() const { return jpeg_; }
    // Makes the shown bitmap cover `place` (empty: the picture's own size),
    // decoding the JPEG again at a larger scale when it does not.
    void Cover(QSize place);

    // The picture as 236 colours, as an 8-bit screen shows it: the bitmap
    // saved as JPEG and decoded again with quantised output.
    static QImage ToPalette(const QImage& bitmap);

private:
    std::vector<uint8_t> jpeg_;
    QSize size_;
    QImage shown_;
    mutable QImage full_; // Bitmap() of a scaled picture, once asked for
};

} // namespace orv
