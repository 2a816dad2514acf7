// Decoding: libjpeg writes its output rows straight into the QImage's scan
// lines (B,G,R order for the 24-bit format).
#include "platform/jpeg/jpeg_codec.h"
#include "platform/jpeg/jpeg_decode_count.h"
#include "platform/jpeg/jpeg_glue.h"
#include "platform/jpeg/jpeg_scan_work.h"

#include <QColor>
#include <QList>

namespace orv {
namespace {

using namespace jpeg_detail;

// Passed as desired_number_of_colors; libjpeg may build fewer, and takeColourTable reads the
// actual count.
constexpr int kQuantisedColours = 236;
// libjpeg's own working memory (whole-picture buffers of progressive data).
constexpr long kMaxLibraryMemory = 512L * 1024 * 1024;

// Runs one decode. The destructor calls jpeg_destroy_decompress whenever creation happened, so
// libjpeg's memory is released on success, on an early return and after a longjmp back into run.
class Decoder {
public:
    Decoder(std::string_view data, const JpegDecodeOptions& options, const DecodeLimits& limits)
        : data_(data), options_(options), limits_(limits)
    {
    }
    ~Decoder()
    {
        if (created_)
            jpeg_destroy_decompress(&cinfo_);
    }
    // Not copyable because cinfo_ holds pointers into errors_, source_ and progress_ of this same
    // object.
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    bool run();
    unsigned scaleDenominator() const { return cinfo_.scale_denom; }
    QImage image;
    std::string error;

private:
    bool start();
    bool readRows();
    void takeColourTable();

    std::string_view data_;
    // Held by reference, so options and limits must outlive the decoder; progress_ keeps pointers
    // into both.
    const JpegDecodeOptions& options_;
    const DecodeLimits& limits_;
    jpeg_decompress_struct cinfo_{};
    ErrorManager errors_;
    ByteSource source_{};
    Progress progress_{};
    bool created_ = false;
};

// Only trivially destructible locals below each setjmp (see jpeg_glue.h).
bool Decoder::run()
{
    if (data_.empty()) {
        error = "Empty JPEG data";
        return false;
    }
    // When both limits are passed, the error names the scan count.
    if (limits_.countFirst) {
        // Refused before anything is decoded: the work, not only the size.
        const JpegScanCount count = CountJpegScans(data_);
        if (count.scans > limits_.maxScans || count.visits > limits_.maxVisits) {
            error = count.scans > limits_.maxScans ? kTooManyScans : kTooMuchWork;
            return false;
        }
    }
    cinfo_.err = InstallErrorManager(errors_);
    // setjmp returns non-zero when ErrorExit jumps back here. The image is reset because libjpeg
    // may already have written part of it.
    if (setjmp(errors_.jump)) {
        error = errors_.message;
        image = QImage();
        return false;
    }
    jpeg_create_decompress(&cinfo_);
    created_ = true;
    cinfo_.mem->max_memory_to_use = kMaxLibraryMemory;
    InstallByteSource(&cinfo_, source_, data_);
    // The limits go to the monitor as well, so scans are counted while decoding even when
    // countFirst is off.
    InstallProgress(reinterpret_cast<j_common_ptr>(&cinfo_), progress_, &options_.progress, &limits_);
    if (!start())
        return false;
    if (!readRows())
        return false;
    // Reads on up to the end marker; an error there still jumps back to the setjmp.
    jpeg_finish_decompress(&cinfo_);
    // Makes sure the callback sees 100 even when the monitor's last report was lower.
    if (options_.progress && progress_.lastPercent < 100)
        options_.progress(100);
    return true;
}

bool Decoder::start()
{
    jpeg_read_header(&cinfo_, TRUE);
    if (cinfo_.image_width == 0 || cinfo_.image_height == 0) {
        error = "JPEG picture has no pixels";
        return false;
    }
    // The side check comes first, then the pixel product: 16384 x 16384 passes the side check but
    // its 268,435,456 pixels exceed kJpegMaxPixels.
    if (cinfo_.image_width > unsigned(kJpegMaxSide) || cinfo_.image_height > unsigned(kJpegMaxSide)) {
        error = "JPEG picture too large: " + std::to_string(cinfo_.image_width) + " x "
              + std::to_string(cinfo_.image_height) + " pixels (at most "
              + std::to_string(kJpegMaxSide) + " a side)";
        return false;
    }
    if (int64_t(cinfo_.image_width) * cinfo_.image_height > kJpegMaxPixels) {
        error = "JPEG picture too large: " + std::to_string(cinfo_.image_width) + " x "
              + std::to_string(cinfo_.image_height) + " pixels (at most "
              + std::to_string(kJpegMaxPixels) + " pixels)";
        return false;
    }
    // Each side is at most 16384 here, so the int casts keep the values.
    const QSize pictureSize(int(cinfo_.image_width), int(cinfo_.image_height));
    if (options_.pictureSize)
        *options_.pictureSize = pictureSize;
    cinfo_.scale_num = 1;
    // A non-empty cover replaces the requested scale.
    cinfo_.scale_denom = unsigned(options_.cover.isEmpty() ? options_.scale
                                                           : ScaleToCover(pictureSize, options_.cover));
    cinfo_.dct_method = JDCT_IFAST;
    switch (options_.output) {
    case JpegOutput::Colour:
        cinfo_.out_color_space = JCS_EXT_BGR;
        break;
    case JpegOutput::Colour32:
        cinfo_.out_color_space = JCS_EXT_BGRX;
        break;
    case JpegOutput::Grayscale:
        cinfo_.out_color_space = JCS_GRAYSCALE;
        break;
    case JpegOutput::Quantised236:
        // A one-component source stays grey, so its colour table is made of greys.
        cinfo_.out_color_space = cinfo_.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
        cinfo_.quantize_colors = TRUE;
        cinfo_.desired_number_of_colors = kQuantisedColours;
        break;
    }
    // Works out output_width, output_height and output_components for the chosen scale and colour
    // space, so the size checks below run before anything is allocated.
    jpeg_calc_output_dimensions(&cinfo_);
    // With quantize_colors libjpeg gives one component per pixel, an index into the colour table.
    const QImage::Format format = cinfo_.quantize_colors ? QImage::Format_Indexed8
                                : cinfo_.output_components == 1 ? QImage::Format_Grayscale8
                                : cinfo_.output_components == 4 ? QImage::Format_RGB32
                                                                : kBitmapFormat;
    // A QImage row is 4-byte aligned.
    const int64_t rowBytes = (int64_t(cinfo_.output_width) * cinfo_.output_components + 3) / 4 * 4;
    // For example, 1001 colour pixels take 3003 bytes, padded to 3004 per row, times
    // output_height.
    const int64_t pictureBytes = rowBytes * cinfo_.output_height;
    if (pictureBytes > options_.maxPictureBytes) {
        error = "JPEG picture of " + std::to_string(cinfo_.output_width) + " x "
              + std::to_string(cinfo_.output_height) + " pixels would pass the memory left for pictures";
        return false;
    }
    // Runs only after all size checks have passed; for progressive data this may read the whole
    // input, during which the monitor counts scans.
    jpeg_start_decompress(&cinfo_);

    // QImage gives a null image when it cannot allocate.
    image = QImage(int(cinfo_.output_width), int(cinfo_.output_height), format);
    if (image.isNull()) {
        error = "Not enough memory for a JPEG picture of " + std::to_string(cinfo_.output_width)
              + " x " + std::to_string(cinfo_.output_height) + " pixels";
        return false;
    }
    // libjpeg builds the colormap in jpeg_start_decompress, so the table can only be copied after
    // it.
    if (cinfo_.quantize_colors)
        takeColourTable();
    return true;
}

bool Decoder::readRows()
{
    while (cinfo_.output_scanline < cinfo_.output_height) {
        // libjpeg writes each row straight into the image's scan line; the format chosen in start
        // gives the same bytes per pixel as the output.
        JSAMPROW row = image.scanLine(int(cinfo_.output_scanline));
        if (jpeg_read_scanlines(&cinfo_, &row, 1) != 1) {
            error = "JPEG data ended early";
            return false;
        }
    }
    return true;
}

void Decoder::takeColourTable()
{
    // The colormap is indexed by component first and then by entry.
    QList<QRgb> table;
    const int count = cinfo_.actual_number_of_colors;
    table.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (cinfo_.out_color_components == 1) {
            const int v = cinfo_.colormap[0][i];
            table.append(qRgb(v, v, v));
        } else {
            table.append(qRgb(cinfo_.colormap[0][i], cinfo_.colormap[1][i], cinfo_.colormap[2][i]));
        }
    }
    image.setColorTable(table);
}

} // namespace

// Scales are tried from the smallest result up, so the first that covers is the answer. A 1920 x
// 1080 picture for a 500 x 300 place gives 240 x 135 at 1/8 and 480 x 270 at 1/4 (too narrow),
// then 960 x 540 at 1/2: Half.
JpegScale ScaleToCover(QSize picture, QSize place)
{
    if (place.isEmpty())
        return JpegScale::Full;
    for (JpegScale scale : {JpegScale::Eighth, JpegScale::Quarter, JpegScale::Half}) {
        const int d = int(scale);
        if ((picture.width() + d - 1) / d >= place.width() && (picture.height() + d - 1) / d >= place.height())
            return scale;
    }
    return JpegScale::Full;
}

QImage jpeg_detail::DecodeJpegWithin(std::string_view data, const JpegDecodeOptions& options,
                                     const DecodeLimits& limits, std::string* error)
{
    Decoder decoder(data, options, limits);
    if (decoder.run()) {
        // Counted with the denominator libjpeg actually used, which cover may have chosen.
        jpeg_detail::CountDecode(decoder.scaleDenominator());
        return std::move(decoder.image);
    }
    if (error)
        *error = decoder.error;
    return {};
}

// Uses the default limits, which count the scans before decoding.
QImage DecodeJpeg(std::string_view data, const JpegDecodeOptions& options, std::string* error)
{
    return jpeg_detail::DecodeJpegWithin(data, options, jpeg_detail::DecodeLimits{}, error);
}

} // namespace orv
