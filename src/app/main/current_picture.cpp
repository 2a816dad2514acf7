/*
 * Holds the single-picture pane's picture as the received JPEG bytes, its own size and a shown
 * bitmap that may be a scaled decode. FromJpeg and FromDecoded fill all three. Bitmap decodes a
 * full-size copy once and caches it, and Cover decodes again at a larger scale as the place grows.
 * ToPalette encodes a bitmap to JPEG and decodes it back with quantised output.
 */
#include "app/main/current_picture.h"

#include "platform/jpeg/jpeg_codec.h"

#include <string_view>

namespace orv {

namespace {

QImage DecodeFull(const std::vector<uint8_t>& jpeg)
{
    return DecodeJpeg(std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()));
}

} // namespace

CurrentPicture CurrentPicture::FromJpeg(const std::vector<uint8_t>& jpeg)
{
    CurrentPicture p;
    p.jpeg_ = jpeg;
    p.shown_ = DecodeFull(jpeg);
    p.size_ = p.shown_.size();
    return p;
}

CurrentPicture CurrentPicture::FromDecoded(const std::vector<uint8_t>& jpeg, QImage shown, QSize size)
{
    CurrentPicture p;
    p.jpeg_ = jpeg;
    p.shown_ = std::move(shown);
    p.size_ = size;
    return p;
}

const QImage& CurrentPicture::Bitmap() const
{
    // The shown bitmap serves as the full picture only when it has full size and kBitmapFormat;
    // otherwise full_ is decoded once and reused.
    if (shown_.size() == size_ && shown_.format() == kBitmapFormat)
        return shown_;
    if (full_.isNull() && !Empty())
        full_ = DecodeFull(jpeg_);
    return full_;
}

void CurrentPicture::Cover(QSize place)
{
    if (Empty())
        return;
    // boundedTo never asks for more than the picture's own size: place 640x480 with size 320x240
    // needs only 320x240.
    const QSize needed = place.isEmpty() ? size_ : place.boundedTo(size_);
    if (shown_.width() >= needed.width() && shown_.height() >= needed.height())
        return;
    JpegDecodeOptions options;
    options.output = JpegOutput::Colour32;
    options.cover = place.isEmpty() ? size_ : place;
    QImage larger = DecodeJpeg(std::string_view(reinterpret_cast<const char*>(jpeg_.data()), jpeg_.size()), options);
    // A failed decode keeps the old shown bitmap.
    if (!larger.isNull())
        shown_ = std::move(larger);
}

QImage CurrentPicture::ToPalette(const QImage& bitmap)
{
    std::string stream;
    if (bitmap.isNull() || !EncodeJpeg(bitmap, 90, stream))
        return QImage();
    JpegDecodeOptions options;
    options.output = JpegOutput::Quantised236;
    return DecodeJpeg(stream, options);
}

} // namespace orv
