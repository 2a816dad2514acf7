// Throughput of ExportFramesToAvi: 200 frames of 640 x 480 (ten pictures in
// turn) into a movie in a scratch folder, each against a baseline measured
// in the same run on the same pictures:
//   avi-export-mjpeg <frames/s> frames/s ratio=<ours / a bare libjpeg encode>
//   avi-export-raw <MB/s> MB/s ratio=<ours / a plain write of the same bytes>
// The runs take turns, best of five each. MB/s counts the frames' pixel bytes.
#include "app/avi_export.h"
#include "gui/services.h"
#include "media/avi_compression_dialog.h"
#include "platform/jpeg/jpeg_codec.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 200;
constexpr int kWidth = 640, kHeight = 480;
constexpr int kQuality = 75; // the compressor's default

// Pictures of a camera's kind: gradients, a few shapes, a little noise.
std::vector<QImage> Pictures()
{
    std::vector<QImage> pictures;
    std::mt19937 gen(7);
    for (int p = 0; p < 10; ++p) {
        QImage image(kWidth, kHeight, orv::kBitmapFormat);
        for (int y = 0; y < kHeight; ++y) {
            uchar* row = image.scanLine(y);
            for (int x = 0; x < kWidth; ++x) {
                const int noise = int(gen() % 9) - 4;
                row[3 * x] = uchar(std::clamp(x * 255 / kWidth + noise, 0, 255));
                row[3 * x + 1] = uchar(std::clamp(y * 255 / kHeight + noise, 0, 255));
                row[3 * x + 2] = uchar(std::clamp((x + y + 40 * p) % 256 + noise, 0, 255));
            }
        }
        QPainter painter(&image);
        painter.fillRect(40 + 30 * p, 60, 120, 90, Qt::darkGreen);
        painter.drawEllipse(QPoint(400 - 10 * p, 300), 80, 50);
        pictures.push_back(image);
    }
    return pictures;
}

// Seconds of one export of every frame into path.
double Export(const std::vector<QImage>& pictures, const std::string& path, uint32_t handler)
{
    orv::gui::GuiServices answers;
    answers.saveFile = [&](const orv::gui::FileDialogRequest&, std::string& name) {
        name = path;
        return true;
    };
    orv::gui::ScopedServices services(answers);
    orv::media::ScopedCompressionDialog compression([handler](orv::media::AviCompressionRequest& r) {
        r.options[0]->handler = handler;
        return true;
    });
    QImage bitmap(kWidth, kHeight, orv::kBitmapFormat);
    const auto t0 = Clock::now();
    orv::ExportFramesToAvi(
        nullptr, nullptr, kFrames, bitmap, 5, [](int32_t, const std::string&, bool&) {},
        [&](int32_t i, QImage& picture, bool&) { picture = pictures[size_t(i) % pictures.size()]; });
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    ::unlink(path.c_str());
    return s;
}

// The same pictures straight through libjpeg, rows top-down, as the codec sets it up.
double BareEncode(const std::vector<QImage>& pictures)
{
    const auto t0 = Clock::now();
    size_t total = 0;
    for (int i = 0; i < kFrames; ++i) {
        const QImage& image = pictures[size_t(i) % pictures.size()];
        jpeg_compress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_compress(&cinfo);
        unsigned char* out = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&cinfo, &out, &size);
        cinfo.image_width = kWidth;
        cinfo.image_height = kHeight;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_EXT_BGR;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, kQuality, TRUE);
        cinfo.dct_method = JDCT_IFAST;
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        total += size;
        free(out);
    }
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (total == 0)
        std::fprintf(stderr, "bare encode wrote nothing\n");
    return s;
}

// The frames' pixel bytes written plainly, one write per frame.
double PlainWrite(const std::vector<QImage>& pictures, const std::string& path)
{
    const size_t frameBytes = size_t(pictures[0].bytesPerLine()) * kHeight;
    const auto t0 = Clock::now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    for (int i = 0; i < kFrames && fd >= 0; ++i)
        if (::write(fd, pictures[size_t(i) % pictures.size()].constBits(), frameBytes) != ssize_t(frameBytes))
            std::fprintf(stderr, "plain write failed\n");
    ::close(fd);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    ::unlink(path.c_str());
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string movie = dir.filePath("bench.avi").toStdString();
    const std::string plain = dir.filePath("plain.bin").toStdString();
    const std::vector<QImage> pictures = Pictures();
    double mjpeg = 1e9, encode = 1e9, raw = 1e9, write = 1e9;
    try {
        for (int run = 0; run < 5; ++run) {
            mjpeg = std::min(mjpeg, Export(pictures, movie, orv::avi::kHandlerMotionJpeg));
            encode = std::min(encode, BareEncode(pictures));
            raw = std::min(raw, Export(pictures, movie, 0));
            write = std::min(write, PlainWrite(pictures, plain));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "avi export failed: %s\n", e.what());
        return 1;
    }
    const double megabytes = double(kFrames) * kWidth * 3 * kHeight / 1e6;
    std::printf("avi-export-mjpeg %.1f frames/s ratio=%.2f\n", kFrames / mjpeg, encode / mjpeg);
    std::printf("avi-export-raw %.1f MB/s ratio=%.2f\n", megabytes / raw, write / raw);
    return 0;
}
