// The work of one decode: the scans of a picture are counted from its bytes
// before decoding and again by the decoder as it reads them; a picture whose
// scans would walk too many blocks is refused, while ordinary progressive
// pictures of the largest size decode.
#include "platform/jpeg/jpeg_codec.h"
#include "platform/jpeg/jpeg_glue.h"
#include "platform/jpeg/jpeg_scan_work.h"
#include "support/libjpeg_encode.h"
#include "support/progressive_jpeg.h"

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>

namespace orv {
namespace {

using orvtest::JpegScan;
using orvtest::ProgressiveJpegShape;
using orvtest::ZeroProgressiveJpeg;

ProgressiveJpegShape Shape(int width, int height, int components, int lumaSampling, std::vector<JpegScan> scans)
{
    ProgressiveJpegShape shape;
    shape.width = width;
    shape.height = height;
    shape.components = components;
    shape.lumaSampling = lumaSampling;
    shape.scans = std::move(scans);
    return shape;
}

// Grey 8 x 8: one block.
ProgressiveJpegShape OneBlock(std::vector<JpegScan> scans) { return Shape(8, 8, 1, 1, std::move(scans)); }

// A DC scan and then `count` first passes over the whole AC band.
std::vector<JpegScan> FirstPasses(int count)
{
    std::vector<JpegScan> scans{{{0}, 0, 0, 0, 0}};
    for (int i = 0; i < count; ++i)
        scans.push_back({{0}, 1, 63, 0, 0});
    return scans;
}

// A 4:2:0 colour picture of 32 x 32: Y 4 x 4 blocks, Cb and Cr 2 x 2 each,
// 2 x 2 MCUs of 6 blocks.
ProgressiveJpegShape Colour420(std::vector<JpegScan> scans) { return Shape(32, 32, 3, 2, std::move(scans)); }

std::string Replaced(std::string data, const std::string& what, const std::string& with)
{
    const size_t at = data.find(what);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        data.replace(at, what.size(), with);
    return data;
}

std::string WithoutEnd(const std::string& jpeg) { return jpeg.substr(0, jpeg.size() - 2); }

std::string Baseline(int width, int height)
{
    QImage image(width, height, kBitmapFormat);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 90));
    std::string jpeg;
    EXPECT_TRUE(EncodeJpeg(image, 90, jpeg));
    return jpeg;
}

struct Counted {
    const char* name;
    std::string data;
    int scans;
    int64_t visits;
    bool decodes; // libjpeg decodes it (the decoder's own count can be checked)
};

std::vector<Counted> CountedCases()
{
    const std::string colour = ZeroProgressiveJpeg(Colour420(orvtest::OrdinaryProgression(3)));
    // Scan headers of a 4:2:0 picture: the DC scan of all three, then a first
    // pass over Cb (id 2) alone.
    const std::string cbScan("\xFF\xDA\x00\x08\x01\x02\x00\x01\x3F\x00", 10);
    const std::string cbOnly = ZeroProgressiveJpeg(Colour420({{{0, 1, 2}, 0, 0, 0, 0}, {{1}, 1, 63, 0, 0}}));
    ProgressiveJpegShape restarts = Shape(24, 8, 3, 2, {{{0, 1, 2}, 0, 0, 0, 0}, {{0}, 1, 63, 0, 0}, {{1}, 1, 63, 0, 0}});
    const std::string edge = ZeroProgressiveJpeg(restarts);
    restarts.restartInterval = 1;
    const std::string twoScans = ZeroProgressiveJpeg(OneBlock(FirstPasses(1)));
    std::string moreScans; // of the first component, each one zero byte of data
    for (int i = 0; i < 300; ++i)
        moreScans += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x00", 11);
    moreScans += "\xFF\xD9";
    return {
        {"one scan of one block", ZeroProgressiveJpeg(OneBlock({{{0}, 0, 0, 0, 0}})), 1, 1, true},
        // 17 x 9: 3 x 2 blocks, the edge ones whole
        {"blocks at the edges count whole", ZeroProgressiveJpeg(Shape(17, 9, 1, 1, FirstPasses(1))), 2, 12, true},
        // refinements of AC bands ending at 15, 16, 63 and of coefficient 63
        // alone: 2, 3, 5 and 5 visits a block; DC and first passes: 1
        {"a refinement weighs by the end of its band",
         ZeroProgressiveJpeg(OneBlock({{{0}, 0, 0, 0, 1},
                                       {{0}, 1, 63, 0, 1},
                                       {{0}, 1, 15, 1, 0},
                                       {{0}, 16, 16, 1, 0},
                                       {{0}, 17, 63, 1, 0},
                                       {{0}, 63, 63, 1, 0},
                                       {{0}, 0, 0, 1, 0}})),
         7, 1 + 1 + 2 + 3 + 5 + 5 + 1, true},
        // 16 x 16 grey: 4 blocks; DC, 1-5, 6-63, refine 1-63 (5), DC, refine (5)
        {"an encoder's grey progression", ZeroProgressiveJpeg(Shape(16, 16, 1, 1, orvtest::OrdinaryProgression(1))),
         6, 4 + 4 + 4 + 20 + 4 + 20, true},
        // DC of all (4 MCUs of 6), Y 1-5, Cr, Cb, Y 6-63, Y refined, DC of
        // all refined, Cr, Cb and Y refined
        {"an encoder's colour progression, 4:2:0", colour, 10,
         24 + 16 + 4 + 4 + 16 + 80 + 24 + 20 + 20 + 80, true},
        // 24 x 8 at 4:2:0: 2 MCUs of 6 blocks; Y alone 3 blocks, Cb 2
        {"a scan of several components walks whole MCUs", edge, 3, 12 + 3 + 2, true},
        {"restart markers are data of the scan", ZeroProgressiveJpeg(restarts), 3, 12 + 3 + 2, true},
        {"the end of the picture ends the count", twoScans + twoScans, 2, 2, true},
        {"stuffed and fill bytes are data",
         Replaced(twoScans, std::string("\xFF\xD9", 2), std::string("\xFF\x00\xFF\xFF\x00\xFF\xD9", 7)), 2, 2, true},
        {"bytes between markers are skipped",
         Replaced(twoScans, std::string("\xFF\xDA", 2), std::string("junk\xFF\xDA", 6)), 2, 2, true},
        // 64 x 48 at 4:2:0: 4 x 3 MCUs of 6 blocks
        {"a baseline picture", Baseline(64, 48), 1, 72, true},
        // libjpeg reads no scan after the first of a sequential picture that
        // holds every component
        {"scans after a baseline picture's only one", WithoutEnd(Baseline(64, 48)) + moreScans, 1, 72, false},
        {"not a JPEG", "GIF89a" + twoScans, 0, 0, false},
        {"a scan before the frame", Replaced(twoScans, std::string("\xFF\xC2", 2), std::string("\xFF\xFE", 2)), 0, 0,
         false},
        // an unknown component counts as the largest: Y's 16 blocks
        {"a component the frame does not have",
         Replaced(cbOnly, cbScan, std::string("\xFF\xDA\x00\x08\x01\x09\x00\x01\x3F\x00", 10)), 2, 24 + 16, false},
        {"a component named twice",
         Replaced(cbOnly, std::string("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x00\x03\x00", 11),
                  std::string("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x00\x02\x00", 11)),
         // MCUs of Y (4) + Cb (1) + the largest again (4)
         2, 4 * 9 + 4, false},
    };
}

TEST(JpegScanWork, CountsTheScansAndTheBlockVisitsOfEach)
{
    for (const Counted& c : CountedCases()) {
        const JpegScanCount count = CountJpegScans(c.data);
        EXPECT_EQ(count.scans, c.scans) << c.name;
        EXPECT_EQ(count.visits, c.visits) << c.name;
    }
}

// The decoder's own count, made as it reads each scan, is the count of the
// bytes: exactly at it the picture decodes, one visit or one scan fewer
// allowed stops the decode.
TEST(JpegScanWork, TheDecoderStopsAtTheSameCount)
{
    for (const Counted& c : CountedCases()) {
        if (!c.decodes)
            continue;
        jpeg_detail::DecodeLimits limits;
        limits.countFirst = false;
        limits.maxScans = c.scans;
        limits.maxVisits = c.visits;
        std::string error;
        EXPECT_FALSE(jpeg_detail::DecodeJpegWithin(c.data, {}, limits, &error).isNull()) << c.name << ": " << error;

        limits.maxVisits = c.visits - 1;
        EXPECT_TRUE(jpeg_detail::DecodeJpegWithin(c.data, {}, limits, &error).isNull()) << c.name;
        EXPECT_EQ(error, jpeg_detail::kTooMuchWork) << c.name;

        limits.maxVisits = c.visits;
        limits.maxScans = c.scans - 1;
        EXPECT_TRUE(jpeg_detail::DecodeJpegWithin(c.data, {}, limits, &error).isNull()) << c.name;
        EXPECT_EQ(error, jpeg_detail::kTooManyScans) << c.name;
    }
}

// 8,192 x 4,096 grey: 524,288 blocks, so the limit is 32 scans over all of them.
constexpr int64_t kLargestGreyBlocks = 8192 / 8 * (4096 / 8);
static_assert(kJpegMaxScanWork == 32 * kLargestGreyBlocks);

// The picture reported: every coefficient alone, refined 13 times.
std::vector<JpegScan> SingleCoefficientRefinements()
{
    std::vector<JpegScan> scans{{{0}, 0, 0, 0, 0}};
    for (int k = 1; k <= 63; ++k) {
        scans.push_back({{0}, k, k, 0, 13});
        for (int al = 12; al >= 0; --al)
            scans.push_back({{0}, k, k, al + 1, al});
    }
    return scans;
}

// Refused from its bytes, before a header is read or anything allocated; the
// limits are the same at every scale and for every output.
TEST(JpegCodec, APictureWhoseScansWalkTooManyBlocksIsRefusedBeforeDecoding)
{
    const struct {
        const char* name;
        ProgressiveJpegShape shape;
        const char* error; // nullptr: decodes
    } cases[] = {
        {"32 scans over 8,192 x 4,096: the limit", Shape(8192, 4096, 1, 1, FirstPasses(31)), nullptr},
        {"one scan more", Shape(8192, 4096, 1, 1, FirstPasses(32)), jpeg_detail::kTooMuchWork},
        {"883 scans of single coefficients", Shape(8192, 4096, 1, 1, SingleCoefficientRefinements()),
         jpeg_detail::kTooMuchWork},
        {"the same at 2,048 x 2,048", Shape(2048, 2048, 1, 1, SingleCoefficientRefinements()),
         jpeg_detail::kTooMuchWork},
        {"255 refinements at 2,048 x 2,048", Shape(2048, 2048, 1, 1, orvtest::GreyDcThenRefinements(255)), jpeg_detail::kTooMuchWork},
        {"256 scans of one block", OneBlock(FirstPasses(255)), nullptr},
        {"257 scans of one block", OneBlock(FirstPasses(256)), jpeg_detail::kTooManyScans},
        {"an encoder's colour progression at 8,192 x 4,096, 4:4:4",
         Shape(8192, 4096, 3, 1, orvtest::OrdinaryProgression(3)), nullptr},
        {"an encoder's colour progression at 8,192 x 4,096, 4:2:0",
         Shape(8192, 4096, 3, 2, orvtest::OrdinaryProgression(3)), nullptr},
    };
    for (const auto& c : cases) {
        for (JpegScale scale : {JpegScale::Full, JpegScale::Eighth}) {
            if (scale == JpegScale::Full && c.shape.width * c.shape.height > 4096 * 4096)
                continue; // the largest pictures only small, to keep the test light
            JpegDecodeOptions options;
            options.scale = scale;
            options.output = JpegOutput::Grayscale;
            QSize size(-1, -1);
            options.pictureSize = &size;
            bool told = false;
            options.progress = [&](int) { told = true; };
            std::string error;
            const QImage decoded = DecodeJpeg(ZeroProgressiveJpeg(c.shape), options, &error);
            if (!c.error) {
                ASSERT_FALSE(decoded.isNull()) << c.name << ": " << error;
                EXPECT_EQ(size, QSize(c.shape.width, c.shape.height)) << c.name;
                EXPECT_EQ(qGray(decoded.pixel(0, 0)), 128) << c.name;
            } else {
                EXPECT_TRUE(decoded.isNull()) << c.name;
                EXPECT_EQ(error, c.error) << c.name;
                EXPECT_EQ(size, QSize(-1, -1)) << c.name << ": the header was read";
                EXPECT_FALSE(told) << c.name << ": decoding began";
            }
        }
    }
}

// A picture of real content coded progressively by libjpeg's own encoder
// (its ordinary script) decodes as its baseline form does.
TEST(JpegCodec, AnOrdinaryProgressivePictureDecodes)
{
    constexpr int kWidth = 96, kHeight = 64;
    std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &rgb[size_t(y * kWidth + x) * 3];
            p[0] = uint8_t(x * 255 / kWidth);
            p[1] = uint8_t(y * 255 / kHeight);
            p[2] = uint8_t((x ^ y) & 0xFF);
        }
    const orvtest::LibjpegSource source{kWidth, kHeight, 3, [&](int y) { return &rgb[size_t(y) * kWidth * 3]; }};
    const std::string progressive = orvtest::LibjpegEncode(source, [](jpeg_compress_struct& c) {
        jpeg_set_quality(&c, 90, TRUE);
        jpeg_simple_progression(&c);
    });
    ASSERT_EQ(CountJpegScans(progressive).scans, 10);

    std::string error;
    const QImage decoded = DecodeJpeg(progressive, {}, &error);
    ASSERT_EQ(decoded.size(), QSize(kWidth, kHeight)) << error;
    int worst = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = &rgb[size_t(y * kWidth + x) * 3];
            const QRgb got = decoded.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(got) - p[0]), std::abs(qGreen(got) - p[1]),
                              std::abs(qBlue(got) - p[2])});
        }
    EXPECT_LE(worst, 40); // the coding's own loss at quality 90 (chroma halved)
}

} // namespace
} // namespace orv
