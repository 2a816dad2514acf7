#include "app/main/current_picture.h"

#include "platform/jpeg/jpeg_codec.h"

#include <string_view>

namespace orv {

CurrentPicture CurrentPicture::FromJpeg(const std::vector<uint8_t>& jpeg)
{
    CurrentPicture p;
    p.jpeg_ = jpeg;
    p.bitmap_ = DecodeJpeg(std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()));
    return p;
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
