/*
 * Test helpers around the AVI classes. Frame builds small fixed RGB32 pictures, and Rgb24Bytes
 * flattens them into the packed byte layout that a raw decoder gives. WriteMovie drives a whole
 * write through a file, a compressor whose dialog AnswerCompression answers, and a video worker.
 * LimitedSink wraps a real file sink so that writes past a byte limit, and optionally the close,
 * fail; it counts failed writes in a FullDisk the caller keeps and reads afterwards.
 */
#include "support/avi_test_support.h"

#include "media/mm_avi_compressor.h"
#include "media/mm_avi_error.h"
#include "media/mm_avi_file.h"
#include "media/mm_avi_worker.h"
#include "media/mm_dib.h"

#include <QFileInfo>

namespace avitest {

using namespace orv;
using namespace orv::media;

QImage Frame(int f, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A brightness of its own per pixel (on 5 x 3) in one tint, so that
            // JPEG's coarser colour keeps it close; red and blue apart.
            const int v = (30 + 25 * x + 40 * y + 6 * f) % 240;
            // Example: at f = 0 the top-left pixel has v = 30, so its colour is (38, 30, 24); the
            // bottom-right pixel of 5 x 3 has v = 30 + 100 + 80 = 210.
            image.setPixel(x, y, qRgb(v + 8, v, v - 6));
        }
    return image;
}

std::string Rgb24Bytes(const std::vector<QImage>& frames)
{
    std::string out;
    for (const QImage& frame : frames) {
        // QImage pads each scanline to a multiple of four bytes, so only width * 3 bytes of each
        // row are copied. A 5-pixel row has 15 bytes of pixels in a 16-byte scanline, which gives
        // 45 bytes a frame.
        const QImage rgb = frame.convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < rgb.height(); ++y)
            out.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), size_t(rgb.width()) * 3);
    }
    return out;
}

AviCompressionDialog AnswerCompression(uint32_t handler, uint32_t quality)
{
    return [handler, quality](AviCompressionRequest& request) {
        // Every stream in the request gets the same handler and quality, and returning true
        // accepts the dialog.
        for (avi::CompressOptions* options : request.options) {
            options->handler = handler;
            options->quality = quality;
        }
        return true;
    };
}

AviCompressionDialog CancelCompression()
{
    return [](AviCompressionRequest&) { return false; };
}

std::string WriteMovie(const std::string& path, const std::vector<QImage>& frames, int fps, uint32_t handler,
                       uint32_t quality, int direction)
{
    ScopedCompressionDialog dialog(AnswerCompression(handler, quality));
    try {
        TMMAVIFile file;
        file.SetFileName(path);
        file.Open();
        TMMAVIStream* stream = file.CreateVideoStream(fps, "ORV Stream");
        TMMAVICompressor compressor;
        compressor.AddStream(stream);
        stream->Release();
        // A false Execute means the dialog was cancelled, and the caller then sees "cancelled"
        // instead of an error message.
        if (!compressor.Execute())
            return "cancelled";
        {
            // The worker lives in its own block, so it is destroyed before the compressor is
            // cleared and the file is closed.
            TMMAVIVideoWorker worker(stream, *compressor.GetOptions(0));
            for (size_t i = 0; i < frames.size(); ++i)
                worker.WriteFrame(int32_t(i), BitmapToDIB(frames[i], nullptr, 24, direction));
        }
        compressor.Clear();
        file.Close();
    } catch (const EMMAVIError& e) {
        return e.what();
    }
    return {};
}

namespace {

class LimitedSink : public avi::AviSink {
public:
    LimitedSink(std::unique_ptr<avi::AviSink> inner, FullDisk& disk) : inner_(std::move(inner)), disk_(disk) {}

    bool WriteAt(uint64_t offset, std::initializer_list<std::span<const uint8_t>> pieces) override
    {
        std::vector<uint8_t> all;
        for (const auto& p : pieces)
            all.insert(all.end(), p.begin(), p.end());
        // The pieces are joined first so that one write is either whole or cut at the limit.
        // Example: with limit 100, offset 90 and 20 bytes, 110 > 100, so writesFailed goes up, the
        // first 10 bytes land and the call reports failure.
        if (offset + all.size() <= disk_.limit)
            return inner_->WriteAt(offset, {all});
        ++disk_.writesFailed;
        if (offset < disk_.limit)
            inner_->WriteAt(offset, {std::span(all).first(size_t(disk_.limit - offset))});
        return false;
    }
    bool Truncate(uint64_t size) override { return inner_->Truncate(size); }
    // A close that fails does not put the file in place.
    bool Close() override { return !disk_.failClose && inner_->Close(); }
    void Remove() override { inner_->Remove(); }

private:
    std::unique_ptr<avi::AviSink> inner_;
    FullDisk& disk_;
};

} // namespace

std::unique_ptr<avi::AviSink> OpenLimitedSink(const std::string& path, FullDisk& disk)
{
    std::unique_ptr<avi::AviSink> inner = avi::OpenFileSink(path);
    if (!inner)
        return nullptr;
    // Gives nullptr when the real file sink could not be opened. Otherwise the wrapper owns that
    // sink and keeps a reference to disk, which must outlive it.
    return std::make_unique<LimitedSink>(std::move(inner), disk);
}

bool FileExists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

} // namespace avitest
