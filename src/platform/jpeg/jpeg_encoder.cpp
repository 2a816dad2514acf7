// Encoding: grayscale pictures stay one-component; every other format is
// brought to the project's 24-bit bitmap format and fed in B,G,R order.
// Rows in memory (a device-independent bitmap, say) are fed as they lie.
#include "platform/jpeg/jpeg_codec.h"
#include "platform/files/path_text.h"
#include "platform/jpeg/jpeg_glue.h"

#include <QSaveFile>
#include <algorithm>

namespace orv {
namespace {

using namespace jpeg_detail;

// In the QImage constructor rows_ points into image_, a copy of the source or a converted one; in
// the rows constructor it points into the caller's memory, which must outlive run.
class Encoder {
public:
    Encoder(const QImage& source, int quality, std::string& out) : quality_(std::clamp(quality, 1, 100)), out_(out)
    {
        // Grayscale8 and kBitmapFormat are used as they are, and every other format is converted;
        // from a null source rows_ stays empty, and run reports that there is no picture.
        image_ = source.format() == QImage::Format_Grayscale8 || source.format() == kBitmapFormat
                     ? source
                     : source.convertToFormat(kBitmapFormat);
        if (!image_.isNull())
            rows_ = {image_.constBits(), image_.bytesPerLine(), image_.width(), image_.height()};
        // Only the QImage path can be grey; rows in memory are always treated as B,G,R.
        gray_ = image_.format() == QImage::Format_Grayscale8;
    }
    Encoder(const JpegBgrRows& rows, int quality, std::string& out)
        : quality_(std::clamp(quality, 1, 100)), out_(out), rows_(rows)
    {
    }
    ~Encoder()
    {
        if (created_)
            jpeg_destroy_compress(&cinfo_);
    }
    // Not copyable because cinfo_ holds pointers into errors_ and dest_.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool run();
    std::string error;

private:
    QImage image_;
    int quality_;
    std::string& out_;
    JpegBgrRows rows_{};
    bool gray_ = false;
    jpeg_compress_struct cinfo_{};
    ErrorManager errors_;
    StringDestination dest_{};
    bool created_ = false;
};

// Only trivially destructible locals below the setjmp (see jpeg_glue.h).
bool Encoder::run()
{
    // Checked before the setjmp, so libjpeg is never set up for an empty picture.
    if (!rows_.top || rows_.width <= 0 || rows_.height <= 0) {
        error = "No picture to encode";
        return false;
    }
    cinfo_.err = InstallErrorManager(errors_);
    if (setjmp(errors_.jump)) {
        error = errors_.message;
        // Clears out so that no partial JPEG is left behind after an error.
        out_.clear();
        return false;
    }
    jpeg_create_compress(&cinfo_);
    created_ = true;
    InstallStringDestination(&cinfo_, dest_, out_);
    cinfo_.image_width = JDIMENSION(rows_.width);
    cinfo_.image_height = JDIMENSION(rows_.height);
    cinfo_.input_components = gray_ ? 1 : 3;
    cinfo_.in_color_space = gray_ ? JCS_GRAYSCALE : JCS_EXT_BGR;
    // jpeg_set_defaults reads in_color_space, so the colour fields must be set before it.
    jpeg_set_defaults(&cinfo_);
    // TRUE limits the quantisation table values to the baseline range.
    jpeg_set_quality(&cinfo_, quality_, TRUE);
    cinfo_.dct_method = JDCT_IFAST;
    // TRUE writes a complete set of tables.
    jpeg_start_compress(&cinfo_, TRUE);
    // Row n lies at top + n x stride: for a bottom-up bitmap whose top is its last row in memory,
    // the stride is minus the row size, so row 2 sits two rows lower in memory.
    while (cinfo_.next_scanline < cinfo_.image_height) {
        // libjpeg does not write through the row pointer; constBits keeps the
        // shared image from being detached and copied.
        JSAMPROW row = const_cast<JSAMPROW>(rows_.top + rows_.stride * ptrdiff_t(cinfo_.next_scanline));
        jpeg_write_scanlines(&cinfo_, &row, 1);
    }
    jpeg_finish_compress(&cinfo_);
    return true;
}

} // namespace

bool EncodeJpeg(const QImage& image, int quality, std::string& out, std::string* error)
{
    Encoder encoder(image, quality, out);
    if (encoder.run())
        return true;
    if (error)
        *error = encoder.error;
    return false;
}

bool EncodeJpegRows(const JpegBgrRows& rows, int quality, std::string& out, std::string* error)
{
    Encoder encoder(rows, quality, out);
    if (encoder.run())
        return true;
    if (error)
        *error = encoder.error;
    return false;
}

bool SaveJpegFile(const QImage& image, int quality, const std::string& path, std::string* error)
{
    std::string bytes;
    // Encoding to memory first means a failed encode never touches the file.
    if (!EncodeJpeg(image, quality, bytes, error))
        return false;
    QSaveFile file(PathToQString(path));
    // QSaveFile writes to a temporary file and replaces the target only on commit; without a
    // commit the temporary file is discarded.
    const bool written = file.open(QIODevice::WriteOnly)
                         && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size())
                         && file.commit();
    if (!written && error)
        *error = "Cannot write " + path + ": " + file.errorString().toStdString();
    return written;
}

} // namespace orv
