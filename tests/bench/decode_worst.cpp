// The most a hostile picture within every limit makes one decode cost: a set
// of progressive pictures of the shapes an attacker would choose (many cheap
// scans that each walk every block of the picture: single-coefficient and
// whole-band refinements, colour and grey, restart markers, arithmetic
// coding), each just within the decoder's limits, against the decode at the
// same scale of an honest 8,192 x 4,096 camera picture (baseline, 4:2:0,
// quality 85).
// Each picture's decode is the fastest of five; details (and the same at
// 1/8, the scale of a thumbnail) go to stderr.
// Prints: decode-worst-ms <ms> ms ratio=<slowest hostile / honest>; fails when
// any of the pictures is refused.
#include "platform/jpeg/jpeg_codec.h"
#include "platform/jpeg/jpeg_scan_work.h"
#include "support/libjpeg_encode.h"
#include "support/progressive_jpeg.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using orvtest::JpegScan;
using orvtest::ProgressiveJpegShape;

constexpr int kWidth = 8192;
constexpr int kHeight = 4096;
// The most a live picture may take (a recording frame may take more, but the
// decoder's limits are the same on every path).
constexpr size_t kMaxBytes = 16 << 20;

// A camera's view at full size: light falling across a scene of outlines,
// with the sensor's noise on every pixel.
QImage CameraView()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    {
        QPainter p(&image);
        QLinearGradient g(0, 0, kWidth, kHeight);
        g.setColorAt(0, QColor(180, 170, 140));
        g.setColorAt(0.5, QColor(60, 90, 120));
        g.setColorAt(1, QColor(30, 40, 20));
        p.fillRect(image.rect(), g);
        for (int k = 0; k < 400; ++k) {
            p.setPen(QPen(QColor::fromHsv((k * 37) % 360, 120, 90 + k % 160), 2 + k % 9));
            p.setBrush(QColor::fromHsv((k * 53) % 360, 80, 60 + k % 190));
            p.drawEllipse(QPoint((k * 1531) % kWidth, (k * 977) % kHeight), 40 + k % 400, 30 + (k * 7) % 300);
        }
    }
    uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = image.scanLine(y);
        for (int x = 0; x < kWidth * 3; x += 3) {
            seed = seed * 1664525u + 1013904223u;
            const int n = int(seed >> 28) - 8; // -8..7
            for (int c = 0; c < 3; ++c)
                row[x + c] = uint8_t(std::clamp(row[x + c] + n, 0, 255));
        }
    }
    return image;
}

int64_t Visits(const ProgressiveJpegShape& shape)
{
    const std::vector<long long> blocks = orvtest::BlocksPerScan(shape);
    int64_t visits = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const JpegScan& s = shape.scans[i];
        visits += orv::JpegScanVisits(blocks[i], true, s.ss, s.se, s.ah);
    }
    return visits;
}

// As many of the scans as fit within the limits, after the fixed ones.
ProgressiveJpegShape Filled(ProgressiveJpegShape shape, const std::vector<JpegScan>& repeated)
{
    for (size_t i = 0;; ++i) {
        ProgressiveJpegShape more = shape;
        more.scans.push_back(repeated[i % repeated.size()]);
        if (int(more.scans.size()) > orv::kJpegMaxScans || Visits(more) > orv::kJpegMaxScanWork)
            return shape;
        shape = std::move(more);
    }
}

// A flat grey picture coded by libjpeg itself with arithmetic coding and the
// longest script it takes: every band refined down to its last bit.
std::string ArithmeticPicture(int width, int height)
{
    std::vector<jpeg_scan_info> script;
    script.push_back({1, {0}, 0, 0, 0, 10});
    for (int al = 9; al >= 0; --al)
        script.push_back({1, {0}, 0, 0, al + 1, al});
    script.push_back({1, {0}, 1, 63, 0, 10});
    for (int al = 9; al >= 0; --al)
        script.push_back({1, {0}, 1, 63, al + 1, al});
    const int64_t blocks = (width + 7) / 8 * int64_t((height + 7) / 8);
    const auto visits = [&] {
        int64_t sum = 0;
        for (const jpeg_scan_info& s : script)
            sum += orv::JpegScanVisits(blocks, true, s.Ss, s.Se, s.Ah);
        return sum;
    };
    while (!script.empty() && visits() > orv::kJpegMaxScanWork)
        script.pop_back();
    const std::vector<uint8_t> grey(size_t(width), 128);
    return orvtest::LibjpegEncode({width, height, 1, [&](int) { return grey.data(); }}, [&](jpeg_compress_struct& c) {
        c.arith_code = TRUE;
        c.scan_info = script.data();
        c.num_scans = int(script.size());
    });
}

struct Hostile {
    const char* name;
    std::string jpeg;
};

std::vector<Hostile> HostilePictures()
{
    std::vector<Hostile> set;
    const auto add = [&](const char* name, ProgressiveJpegShape shape) {
        std::string jpeg = orvtest::ZeroProgressiveJpeg(shape);
        while (jpeg.size() > kMaxBytes && shape.scans.size() > 1) {
            shape.scans.pop_back();
            jpeg = orvtest::ZeroProgressiveJpeg(shape);
        }
        set.push_back({name, std::move(jpeg)});
    };
    ProgressiveJpegShape grey{kWidth, kHeight, 1, 1, 0, {{{0}, 0, 0, 0, 0}}};
    std::vector<JpegScan> single; // one coefficient a band, each refined
    for (int k = 1; k <= 63; ++k)
        for (const JpegScan& s : orvtest::RefinementScans(0, k, k, 2))
            single.push_back(s);
    add("grey single-coefficient refinements", Filled(grey, single));
    add("grey whole-band refinements", Filled(grey, orvtest::RefinementScans(0, 1, 63, 2)));
    add("grey refinements of the first coefficient", Filled(grey, orvtest::RefinementScans(0, 1, 1, 2)));
    add("grey first passes", Filled(grey, {{{0}, 1, 63, 0, 0}}));
    add("grey DC refinements", Filled(grey, {{{0}, 0, 0, 1, 0}}));
    ProgressiveJpegShape restarts = grey;
    restarts.restartInterval = 1;
    add("grey whole-band refinements, a restart every block", Filled(restarts, orvtest::RefinementScans(0, 1, 63, 2)));
    ProgressiveJpegShape colour{kWidth, kHeight, 3, 1, 0, {{{0, 1, 2}, 0, 0, 0, 0}}};
    std::vector<JpegScan> each;
    for (int c = 0; c < 3; ++c)
        each.push_back({{c}, 1, 63, 1, 0});
    add("colour 4:4:4 whole-band refinements", Filled(colour, each));
    add("colour 4:4:4 interleaved DC", Filled(colour, {{{0, 1, 2}, 0, 0, 1, 0}}));
    ProgressiveJpegShape subsampled{kWidth, kHeight, 3, 2, 0, {{{0, 1, 2}, 0, 0, 0, 0}}};
    add("colour 4:2:0 interleaved DC", Filled(subsampled, {{{0, 1, 2}, 0, 0, 1, 0}}));
    ProgressiveJpegShape small{1024, 1024, 1, 1, 0, {{{0}, 0, 0, 0, 0}}};
    add("1,024 x 1,024 grey whole-band refinements", Filled(small, orvtest::RefinementScans(0, 1, 63, 2)));
    set.push_back({"grey arithmetic refinements", ArithmeticPicture(kWidth, kHeight)});
    return set;
}

// The fastest of a few decodes (what the decode itself costs, whatever else
// the machine does), in ms; -1 when the picture does not decode.
double DecodeMs(const std::string& jpeg, orv::JpegScale scale, std::string* error = nullptr)
{
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        orv::JpegDecodeOptions options;
        options.scale = scale;
        options.output = orv::JpegOutput::Colour32;
        QElapsedTimer clock;
        clock.start();
        const QImage picture = orv::DecodeJpeg(jpeg, options, error);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (picture.isNull())
            return -1;
        times.push_back(ms);
    }
    return *std::min_element(times.begin(), times.end());
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QImage view = CameraView();
    std::string honest;
    orv::EncodeJpeg(view, 85, honest);
    const orvtest::LibjpegSource viewRows{kWidth, kHeight, 3, [&](int y) { return view.constScanLine(y); }};
    const std::string progressive = orvtest::LibjpegEncode(viewRows, [](jpeg_compress_struct& c) {
        jpeg_set_quality(&c, 85, TRUE);
        for (int i = 0; i < c.num_components; ++i)
            c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
        jpeg_simple_progression(&c);
    });
    const std::vector<Hostile> hostile = HostilePictures();
    const double honestMs = DecodeMs(honest, orv::JpegScale::Full);
    const double honestEighthMs = DecodeMs(honest, orv::JpegScale::Eighth);
    std::fprintf(stderr, "decode-worst: honest %d x %d baseline of %zu bytes: %.1f ms (1/8: %.1f ms)\n", kWidth,
                 kHeight, honest.size(), honestMs, honestEighthMs);
    std::fprintf(stderr, "decode-worst: the same, progressive 4:4:4 of %zu bytes: %.1f ms (1/8: %.1f ms)\n",
                 progressive.size(), DecodeMs(progressive, orv::JpegScale::Full),
                 DecodeMs(progressive, orv::JpegScale::Eighth));
    // Every picture is within the limits: one refused means the counts here
    // and the decoder's differ, and the figure would leave it out.
    bool allDecoded = honestMs > 0 && honestEighthMs > 0;
    double worst = 0, worstEighth = 0;
    for (const Hostile& h : hostile) {
        std::string error;
        const double ms = DecodeMs(h.jpeg, orv::JpegScale::Full, &error);
        const double eighthMs = DecodeMs(h.jpeg, orv::JpegScale::Eighth);
        std::fprintf(stderr, "decode-worst: %s (%zu bytes): %.1f ms (1/8: %.1f ms)%s%s\n", h.name, h.jpeg.size(), ms,
                     eighthMs, ms < 0 ? " refused: " : "", error.c_str());
        allDecoded = allDecoded && ms > 0 && eighthMs > 0;
        worst = std::max(worst, ms);
        worstEighth = std::max(worstEighth, eighthMs);
    }
    std::fprintf(stderr, "decode-worst: at 1/8 %.1f ms ratio=%.2f\n", worstEighth,
                 honestEighthMs > 0 ? worstEighth / honestEighthMs : 0.0);
    std::printf("decode-worst-ms %.1f ms ratio=%.2f\n", worst, honestMs > 0 ? worst / honestMs : 0.0);
    std::fflush(stdout);
    if (!allDecoded)
        std::fprintf(stderr, "decode-worst: a picture within the limits was refused\n");
    return allDecoded ? 0 : 1;
}
