// The one JPEG codec of the project, over libjpeg. Pictures from the network
// are untrusted: any byte string gives either a picture or an error text,
// never a crash or an exit; no side may exceed kJpegMaxSide pixels and no
// picture kJpegMaxPixels, judged from the header before anything is allocated,
// and no picture may make the decoder walk more than kJpegMaxScanWork blocks,
// judged from its bytes before decoding.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orv {

// The project's 24-bit bitmaps: B,G,R bytes per pixel, rows 4-byte aligned.
inline constexpr QImage::Format kBitmapFormat = QImage::Format_BGR888;

// Largest width or height a JPEG may declare before it is refused.
inline constexpr int kJpegMaxSide = 16384;
// Largest number of pixels (8,192 x 4,096, about 33.5 million) a JPEG may
// declare before it is refused, whatever the scale it is decoded at.
inline constexpr int64_t kJpegMaxPixels = int64_t{8192} * 4096;

// Most scans a JPEG may hold.
inline constexpr int kJpegMaxScans = 256;
// Most block visits all the scans of a JPEG may make together (see
// jpeg_scan_work.h): 32 scans over every block of an 8,192 x 4,096 grey
// picture, so that an encoder's ordinary progressive colour picture of the
// largest size decodes (30 of them at full colour resolution, 18 at 4:2:0),
// and a hostile one costs less than such a picture does.
inline constexpr int64_t kJpegMaxScanWork = int64_t{1} << 24;

// A decode gives the picture at 1/1, 1/2, 1/4 or 1/8 of its size (rounded up).
enum class JpegScale { Full = 1, Half = 2, Quarter = 4, Eighth = 8 };

enum class JpegOutput {
    Colour,          // kBitmapFormat
    Colour32,        // QImage::Format_RGB32 (B,G,R,X bytes): what the screen takes without conversion
    Grayscale,       // QImage::Format_Grayscale8
    Quantised236,    // QImage::Format_Indexed8, a colour table of at most 236 entries
};

struct JpegDecodeOptions {
    JpegScale scale = JpegScale::Full;
    JpegOutput output = JpegOutput::Colour;
    // Told the percentage done (0..100, rising) while decoding; must not throw
    // (an exception stops the decode with an error).
    std::function<void(int percent)> progress;
    // The most bytes the decoded picture may take (QImage::sizeInBytes); a
    // picture that would take more is refused before it is allocated.
    int64_t maxPictureBytes = INT64_MAX;
    // When not empty, the scale is instead the smallest whose result still
    // covers this size (ScaleToCover), judged from the picture's header.
    QSize cover;
    // When given, set to the picture's own size once its header is read.
    QSize* pictureSize = nullptr;
};

// The smallest scale whose result (sides rounded up, as libjpeg rounds them)
// is at least `place` on both sides; Full when none is, or `place` is empty.
JpegScale ScaleToCover(QSize picture, QSize place);

// Decodes with the fast integer DCT. Returns a null image on failure, with
// *error (when given) set to the reason.
QImage DecodeJpeg(std::string_view data, const JpegDecodeOptions& options = {},
                  std::string* error = nullptr);

// Encodes any non-null image at quality 1..100 (values outside are clamped);
// a grayscale image stays grayscale. Returns false with *error on failure.
bool EncodeJpeg(const QImage& image, int quality, std::string& out, std::string* error = nullptr);

// 24-bit B,G,R rows lying in memory: the top row first, each next one
// stride bytes on (a negative stride walks a bottom-up bitmap upwards).
struct JpegBgrRows {
    const uint8_t* top = nullptr;
    ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
};

// As EncodeJpeg, from rows in memory (no copy of the picture is made).
bool EncodeJpegRows(const JpegBgrRows& rows, int quality, std::string& out, std::string* error = nullptr);

// As EncodeJpeg, written to a file; on failure no partial file is left.
bool SaveJpegFile(const QImage& image, int quality, const std::string& path,
                  std::string* error = nullptr);

} // namespace orv
