// The Motion JPEG compressor: each 24-bit bitmap written becomes one JPEG
// picture (every one a key frame) in the stream under it, whose format says
// 'MJPG' with the bitmap's size.
#include "platform/avi/avi_file.h"

#include "platform/avi/bitmap_info.h"
#include "platform/jpeg/jpeg_codec.h"

#include <algorithm>
#include <string>

namespace orv::avi {

namespace {

// Used when the caller asks for the default quality; it is on the 1 to 100 scale the encoder
// takes.
inline constexpr int kDefaultJpegQuality = 75;

// Wraps a stream and turns each uncompressed frame written into a JPEG picture before passing it
// down. SetFormat must succeed before Write, which otherwise fails with kErrBadFormat.
class MjpegStream final : public Stream {
public:
    // The reference taken here keeps source alive for as long as this wrapper exists; the
    // destructor gives it back.
    MjpegStream(Stream* source, int quality) : source_(source), quality_(quality) { source_->AddRef(); }
    ~MjpegStream() override { source_->Release(); }

    AviResult Info(StreamInfo& info) override
    {
        // The source's result is returned even on failure, yet handler and quality are overwritten
        // either way.
        const AviResult r = source_->Info(info);
        info.handler = kHandlerMotionJpeg;
        // quality_ runs from 1 to 100 while the header counts hundredths, so 75 becomes 7500.
        info.quality = uint32_t(quality_ * 100);
        return r;
    }

    AviResult ReadFormat(int32_t position, void* format, int32_t& size) override
    {
        return source_->ReadFormat(position, format, size);
    }

    AviResult SetFormat(int32_t position, const void* format, int32_t size) override
    {
        if (!format || size < int32_t(BitmapInfoHeader::kSize))
            return kErrBadParam;
        const BitmapInfoHeader in = BitmapInfoHeader::Read(static_cast<const uint8_t*>(format));
        // Only 24-bit uncompressed bitmaps pass, top-down (negative height) or bottom-up, with
        // each side within the JPEG limit.
        if (in.bitCount != 24 || in.compression != kBiRgb || in.width <= 0 || in.height == 0
            || in.width > kJpegMaxSide || in.height > kJpegMaxSide || in.height < -kJpegMaxSide)
            return kErrBadFormat;
        BitmapInfoHeader out;
        out.width = in.width;
        // The header passed down describes the JPEG, so its height is positive whatever the
        // input's row order; sizeImage is the decoded size, for example 640 by 480 gives 921600.
        out.height = in.height < 0 ? -in.height : in.height;
        out.planes = 1;
        out.bitCount = 24;
        out.compression = kHandlerMotionJpeg;
        out.sizeImage = uint32_t(out.width) * uint32_t(out.height) * 3;
        uint8_t bytes[BitmapInfoHeader::kSize];
        out.Write(bytes);
        const AviResult r = source_->SetFormat(position, bytes, sizeof bytes);
        if (r == kAviOk) {
            // The signed height is kept because Write needs its sign to find the top row; both are
            // set only when the source accepted the format.
            width_ = in.width;
            height_ = in.height;
        }
        return r;
    }

    AviResult Write(int32_t start, int32_t, const void* buffer, int32_t size, uint32_t) override
    {
        if (width_ == 0)
            return kErrBadFormat;
        // Rows are padded to whole 32-bit words: width 10 has 30 bytes of pixels and (240 + 31) /
        // 32 * 4 = 32 bytes per row.
        const int64_t rowBytes = (int64_t(width_) * 24 + 31) / 32 * 4;
        const int32_t rows = height_ < 0 ? -height_ : height_;
        if (!buffer || size < rowBytes * rows)
            return kErrBadSize;
        // A bottom-up bitmap holds its top row last.
        const auto* bits = static_cast<const uint8_t*>(buffer);
        // For a bottom-up bitmap the picture starts at the last row in memory and steps back one
        // row at a time.
        const JpegBgrRows picture = height_ > 0
                                        ? JpegBgrRows{bits + rowBytes * (rows - 1), -rowBytes, width_, rows}
                                        : JpegBgrRows{bits, rowBytes, width_, rows};
        if (!EncodeJpegRows(picture, quality_, jpeg_))
            return kErrCompressor;
        // Each picture is one sample flagged as a key frame; the caller's sample count and flags
        // are not used.
        return source_->Write(start, 1, jpeg_.data(), int32_t(jpeg_.size()), kWriteKeyFrame);
    }

    int32_t Start() override { return source_->Start(); }

private:
    Stream* source_;
    int quality_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::string jpeg_; // kept between frames: one picture's worth of room
};

} // namespace

AviResult MakeCompressedStream(Stream* source, const CompressOptions& options, Stream*& stream)
{
    // stream is cleared first so that a caller sees null on every failure.
    stream = nullptr;
    if (!source)
        return kErrBadHandle;
    // With no compressor the source itself is returned with a reference added, so the caller
    // releases the result the same way in both cases.
    if (options.handler == 0) {
        source->AddRef();
        stream = source;
        return kAviOk;
    }
    // Four-character codes of compressors are matched without regard to case.
    const auto lower = [](uint32_t code) { return code | 0x20202020u; };
    // ORing 0x20 into each byte lowers ASCII letters, so 'mjpg' matches 'MJPG'.
    if (lower(options.handler) != lower(kHandlerMotionJpeg))
        return kErrNoCompressor;
    // Other values are hundredths: 5000 gives 50, 20000 is capped to 100, and 50 would give 0 and
    // is raised to 1.
    const int quality = options.quality == kDefaultQuality
                            ? kDefaultJpegQuality
                            : std::clamp(int(std::min<uint32_t>(options.quality, 10000) / 100), 1, 100);
    stream = new MjpegStream(source, quality);
    return kAviOk;
}

} // namespace orv::avi
