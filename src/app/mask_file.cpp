#include "app/mask_file.h"

#include "platform/files/path_text.h"
#include "platform/jpeg/jpeg_codec.h"
#include "remote/bitmaps/rotate_bitmap.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

namespace orv {

namespace {

// A mask or picture file larger than this, or a mask declaring a side
// longer than kMaxMaskSide, is not read: it cannot be one the host wrote.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
constexpr int kMaxMaskSide = 8192;
constexpr int64_t kMaxPictureBytes = 256 * 1024 * 1024;

// The bitmap of a mask file, or a null image when it cannot be read.
QImage ReadMaskBitmap(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxFileBytes)
        return {};
    QImageReader reader(path, "bmp");
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxMaskSide || size.height() > kMaxMaskSide)
        return {};
    return reader.read();
}

// The decoded picture file, or a null image when it cannot be read.
QImage ReadPictureFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return {};
    const QByteArray bytes = file.readAll();
    JpegDecodeOptions options;
    options.maxPictureBytes = kMaxPictureBytes;
    return DecodeJpeg(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), options);
}

} // namespace

QImage WhiteMaskPicture()
{
    QImage image(kMaskWidth, kMaskHeight, kBitmapFormat);
    image.fill(kUnmaskedColour);
    return image;
}

QImage LoadMaskFile(const std::string& path)
{
    QImage mask = WhiteMaskPicture();
    const QImage file = ReadMaskBitmap(PathToQString(path));
    if (file.isNull())
        return mask;
    const QImage pixels = file.convertToFormat(kBitmapFormat);
    QPainter(&mask).drawImage(0, 0, pixels, 0, 0, std::min(kMaskWidth, pixels.width()),
                              std::min(kMaskHeight, pixels.height()));
    return mask;
}

QImage LoadMaskBackground(const std::string& pictureFile, bool halfTurn)
{
    QImage picture = ReadPictureFile(PathToQString(pictureFile));
    if (picture.isNull())
        return WhiteMaskPicture();
    if (halfTurn) {
        QImage turned;
        RotateBitmap(picture, turned, RotateHalfTurn);
        picture = turned;
    }
    return picture.convertToFormat(kBitmapFormat)
        .scaled(kMaskWidth, kMaskHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace orv
