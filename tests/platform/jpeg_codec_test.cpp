// The JPEG codec: round trips, scaled and reduced-colour output, and refusal
// of any broken or hostile byte string without a crash.
#include "platform/jpeg/jpeg_codec.h"
#include "platform/jpeg/jpeg_decode_count.h"
#include "support/flat_jpeg.h"
#include "support/progressive_jpeg.h"
#include "support/test_support.h"

#include <QColor>
#include <QFile>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>

namespace orv {
namespace {

// Fills the whole picture with one colour, so every decoded pixel can be compared against that one
// colour.
QImage SolidImage(int width, int height, QColor colour)
{
    QImage image(width, height, kBitmapFormat);
    image.fill(colour);
    return image;
}

// Many distinct colours, so that quantisation has work to do.
QImage GradientImage(int width, int height)
{
    QImage image(width, height, kBitmapFormat);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x + y) * 127 / (width + height)));
    return image;
}

std::string Encoded(const QImage& image, int quality = 90)
{
    std::string bytes, error;
    // A failed encode is reported without stopping the test. The bytes are returned anyway, so a
    // later decode of them fails on its own.
    EXPECT_TRUE(EncodeJpeg(image, quality, bytes, &error)) << error;
    return bytes;
}

// Largest difference of one channel between the picture and the colour.
int MaxDeviation(const QImage& image, QColor colour)
{
    int worst = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            worst = std::max({worst, std::abs(c.red() - colour.red()), std::abs(c.green() - colour.green()),
                              std::abs(c.blue() - colour.blue())});
        }
    return worst;
}

// Offset of the SOF0 marker's height field in a baseline JPEG.
size_t FrameHeaderSizeOffset(const std::string& jpeg)
{
    // The count of 2 is needed because the marker is not a text string. The first FF C0 pair found
    // is taken as the frame header.
    const size_t sof = jpeg.find("\xFF\xC0", 0, 2);
    EXPECT_NE(sof, std::string::npos);
    return sof + 5; // marker(2) length(2) precision(1), then height(2) width(2)
}

std::string WithFrameSize(std::string jpeg, int width, int height)
{
    const size_t at = FrameHeaderSizeOffset(jpeg);
    // The size is written big-endian, height before width, as the frame header stores it. For
    // example, a height of 40000 becomes the bytes 0x9C and 0x40.
    jpeg[at] = char(height >> 8);
    jpeg[at + 1] = char(height & 0xFF);
    jpeg[at + 2] = char(width >> 8);
    jpeg[at + 3] = char(width & 0xFF);
    return jpeg;
}

TEST(JpegCodec, SolidColoursSurviveARoundTrip)
{
    // Primary colours, mid grey, black and white each go through encode and decode. A tolerance of
    // 8 per channel allows for lossy coding.
    for (QColor colour : {QColor(255, 0, 0), QColor(0, 200, 0), QColor(10, 20, 250), QColor(128, 128, 128),
                          QColor(250, 240, 10), QColor(0, 0, 0), QColor(255, 255, 255)}) {
        std::string error;
        const QImage decoded = DecodeJpeg(Encoded(SolidImage(32, 24, colour)), {}, &error);
        ASSERT_FALSE(decoded.isNull()) << error;
        EXPECT_EQ(decoded.format(), kBitmapFormat);
        EXPECT_EQ(decoded.size(), QSize(32, 24));
        EXPECT_LE(MaxDeviation(decoded, colour), 8) << colour.name().toStdString();
    }
}

TEST(JpegCodec, BitmapBytesAreInBlueGreenRedOrder)
{
    const QImage decoded = DecodeJpeg(Encoded(SolidImage(16, 16, QColor(255, 0, 0))));
    ASSERT_FALSE(decoded.isNull());
    // Raw bytes of row 0 are read here, not QImage's colour accessors, so this checks the byte
    // order in memory itself.
    const uchar* first = decoded.constScanLine(0);
    EXPECT_LT(first[0], 20);  // blue
    EXPECT_GT(first[2], 235); // red
}

TEST(JpegCodec, EachScaleGivesItsSize)
{
    const std::string jpeg = Encoded(GradientImage(100, 60));
    // A scale divides the sides and rounds up. For example, 100 x 60 at an eighth is 12.5 x 7.5,
    // which gives 13 x 8.
    const struct {
        JpegScale scale;
        QSize size;
    } cases[] = {{JpegScale::Full, {100, 60}}, {JpegScale::Half, {50, 30}},
                 {JpegScale::Quarter, {25, 15}}, {JpegScale::Eighth, {13, 8}}};
    for (const auto& c : cases) {
        JpegDecodeOptions options;
        options.scale = c.scale;
        std::string error;
        const QImage decoded = DecodeJpeg(jpeg, options, &error);
        ASSERT_FALSE(decoded.isNull()) << error;
        EXPECT_EQ(decoded.size(), c.size) << int(c.scale);
    }
}

TEST(JpegCodec, EachDecodeIsCountedAtItsScale)
{
    const std::string jpeg = Encoded(GradientImage(100, 60));
    const JpegScale scales[] = {JpegScale::Full, JpegScale::Half, JpegScale::Quarter, JpegScale::Eighth};
    // Takes a snapshot of all four per-scale counters, so the effect of a decode can be compared
    // against all of them at once.
    auto counts = [&] {
        std::vector<uint64_t> v;
        for (JpegScale s : scales)
            v.push_back(JpegDecodeCount(s));
        return v;
    };
    // Each decode must raise only its own scale's counter by one and leave the other three as they
    // were.
    for (size_t k = 0; k < std::size(scales); ++k) {
        std::vector<uint64_t> expected = counts();
        ++expected[k];
        JpegDecodeOptions options;
        options.scale = scales[k];
        ASSERT_FALSE(DecodeJpeg(jpeg, options).isNull());
        EXPECT_EQ(counts(), expected) << int(scales[k]);
    }
    // The scale a cover place chose is the one counted; a failure counts nothing.
    std::vector<uint64_t> expected = counts();
    // Index 2 is Quarter. A 20 x 10 cover place over 100 x 60 chooses Quarter (25 x 15), because
    // an eighth (13 x 8) would be narrower than the place.
    ++expected[2];
    JpegDecodeOptions cover;
    cover.cover = QSize(20, 10);
    ASSERT_EQ(DecodeJpeg(jpeg, cover).size(), QSize(25, 15));
    // Half the bytes cannot decode. The comparison that follows shows this failure added to no
    // counter.
    EXPECT_TRUE(DecodeJpeg(jpeg.substr(0, jpeg.size() / 2)).isNull());
    EXPECT_EQ(counts(), expected);
}

TEST(JpegCodec, GrayscaleOutputHoldsTheLuminance)
{
    JpegDecodeOptions options;
    options.output = JpegOutput::Grayscale;
    const QImage decoded = DecodeJpeg(Encoded(SolidImage(16, 16, QColor(0, 255, 0))), options);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.format(), QImage::Format_Grayscale8);
    EXPECT_NEAR(decoded.constScanLine(8)[8], 150, 6); // 0.587 x 255
}

TEST(JpegCodec, GrayscalePictureStaysGrayThroughEncoding)
{
    QImage gray(20, 10, QImage::Format_Grayscale8);
    gray.fill(QColor(90, 90, 90));
    const std::string jpeg = Encoded(gray);
    JpegDecodeOptions options;
    options.output = JpegOutput::Grayscale;
    const QImage decoded = DecodeJpeg(jpeg, options);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_NEAR(decoded.constScanLine(5)[5], 90, 3);
    // and the 24-bit output of a one-component JPEG is gray too
    EXPECT_LE(MaxDeviation(DecodeJpeg(jpeg), QColor(90, 90, 90)), 3);
}

TEST(JpegCodec, ThirtyTwoBitOutputHoldsTheSamePixels)
{
    JpegDecodeOptions options;
    options.output = JpegOutput::Colour32;
    QImage gray(20, 10, QImage::Format_Grayscale8);
    gray.fill(QColor(90, 90, 90));
    for (const std::string& jpeg : {Encoded(GradientImage(100, 60)), Encoded(gray)}) {
        std::string error;
        const QImage wide = DecodeJpeg(jpeg, options, &error);
        ASSERT_FALSE(wide.isNull()) << error;
        EXPECT_EQ(wide.format(), QImage::Format_RGB32);
        // The 32-bit output must equal the default output converted to RGB32, pixel for pixel, for
        // both the three-component source and the one-component source.
        EXPECT_EQ(wide, DecodeJpeg(jpeg).convertToFormat(QImage::Format_RGB32)); // a one-component JPEG too
    }
    options.maxPictureBytes = 100 * 60 * 4 - 1; // counted at four bytes a pixel
    // 100 x 60 at four bytes a pixel is 24,000 bytes, one more than the cap, so the picture is
    // refused.
    EXPECT_TRUE(DecodeJpeg(Encoded(GradientImage(100, 60)), options).isNull());
}

TEST(JpegCodec, QuantisedOutputHasAtMost236Colours)
{
    JpegDecodeOptions options;
    options.output = JpegOutput::Quantised236;
    const QImage source = GradientImage(120, 90);
    const QImage decoded = DecodeJpeg(Encoded(source), options);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.format(), QImage::Format_Indexed8);
    // More than 16 colours shows the gradient was not collapsed into a tiny palette. 236 is the
    // upper bound of this output.
    EXPECT_GT(decoded.colorCount(), 16);
    EXPECT_LE(decoded.colorCount(), 236);
    // Every pixel index must name a palette entry. ASSERT stops at the first bad pixel instead of
    // reporting thousands of failures.
    for (int y = 0; y < decoded.height(); ++y)
        for (int x = 0; x < decoded.width(); ++x)
            ASSERT_LT(decoded.pixelIndex(x, y), decoded.colorCount());
    // close to the source on average (dithering moves single pixels)
    long total = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            total += std::abs(qRed(decoded.pixel(x, y)) - qRed(source.pixel(x, y)));
    // The mean red error over the 120 x 90 = 10,800 pixels must stay below 12. Only the red
    // channel is measured.
    EXPECT_LT(total / (source.width() * source.height()), 12);
}

TEST(JpegCodec, QuantisedSolidColourKeepsTheColour)
{
    JpegDecodeOptions options;
    options.output = JpegOutput::Quantised236;
    const QImage decoded = DecodeJpeg(Encoded(SolidImage(24, 24, QColor(40, 160, 220))), options);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_LE(decoded.colorCount(), 236);
    // The indexed picture is converted back to the bitmap format so that MaxDeviation can compare
    // its channels.
    EXPECT_LE(MaxDeviation(decoded.convertToFormat(kBitmapFormat), QColor(40, 160, 220)), 10);
}

TEST(JpegCodec, ProgressRisesToOneHundred)
{
    std::vector<int> seen;
    JpegDecodeOptions options;
    options.progress = [&seen](int percent) { seen.push_back(percent); };
    options.output = JpegOutput::Quantised236; // two passes
    ASSERT_FALSE(DecodeJpeg(Encoded(GradientImage(64, 256)), options).isNull());
    // The checks that follow require at least two reports, strictly rising (sorted, with no equal
    // neighbours), starting at 0 or above and ending at exactly 100.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen.back(), 100);
    EXPECT_GE(seen.front(), 0);
}

TEST(JpegCodec, ThrowingProgressHandlerStopsWithAnError)
{
    JpegDecodeOptions options;
    options.progress = [](int percent) {
        // The handler throws on the first report below 100. The decode returns a null picture with
        // a fixed error text, so the exception does not escape DecodeJpeg.
        if (percent < 100)
            throw std::runtime_error("stop");
    };
    std::string error;
    EXPECT_TRUE(DecodeJpeg(Encoded(GradientImage(64, 256)), options, &error).isNull());
    EXPECT_EQ(error, "JPEG progress handler failed");
}

TEST(JpegCodec, BrokenInputGivesAnErrorText)
{
    const std::string valid = Encoded(GradientImage(64, 48));
    // An empty errorPart matches any text, because finding an empty string gives position 0. Those
    // cases require only a null picture and some error text.
    const struct {
        const char* name;
        std::string data;
        const char* errorPart;
    } cases[] = {
        {"empty", "", "Empty"},
        {"garbage", std::string(500, '\x5A'), "Not a JPEG"},
        {"start marker only", "\xFF\xD8", "Premature end"},
        {"header cut", valid.substr(0, 120), "Premature end"},
        {"half the data", valid.substr(0, valid.size() / 2), "Premature end"},
        {"end marker missing", valid.substr(0, valid.size() - 2), ""},
        {"too wide", WithFrameSize(valid, 16385, 48), "too large"},
        {"too high", WithFrameSize(valid, 64, 40000), "too large"},
        {"zero width", WithFrameSize(valid, 0, 48), ""},
        {"zero height", WithFrameSize(valid, 64, 0), ""},
    };
    for (const auto& c : cases) {
        std::string error;
        const QImage decoded = DecodeJpeg(c.data, {}, &error);
        EXPECT_TRUE(decoded.isNull()) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
    }
}

// The picture's cost is judged from its header, before anything is
// allocated: more than 8,192 x 4,096 pixels is refused at any scale, and a
// picture larger than the bytes allowed is refused too.
TEST(JpegCodec, PicturesTooCostlyAreRefusedFromTheirHeader)
{
    // Each case decodes a flat grey JPEG of the given size. An empty errorPart means the picture
    // must decode, fit within the byte cap and stay mid grey.
    const struct {
        const char* name;
        int width, height;
        JpegScale scale;
        int64_t maxBytes;
        const char* errorPart; // "" = decodes
    } cases[] = {
        {"16,384 x 16,384", 16384, 16384, JpegScale::Full, INT64_MAX, "too large"},
        {"16,384 x 16,384 at 1/8", 16384, 16384, JpegScale::Eighth, INT64_MAX, "too large"},
        {"8,193 x 4,096", 8193, 4096, JpegScale::Eighth, INT64_MAX, "too large"},
        {"4,096 x 8,193", 4096, 8193, JpegScale::Eighth, INT64_MAX, "too large"},
        {"8,192 x 4,096 at 1/8", 8192, 4096, JpegScale::Eighth, INT64_MAX, ""},
        // 64 x 48 colour: rows of 192 bytes, 9,216 bytes in all
        {"exactly the bytes allowed", 64, 48, JpegScale::Full, 9216, ""},
        {"one byte more than allowed", 64, 48, JpegScale::Full, 9215, "memory left for pictures"},
        {"allowed once scaled", 64, 48, JpegScale::Half, 2304, ""},
        // 65 wide: 195 bytes a row, aligned to 196
        {"rows are 4-byte aligned", 65, 48, JpegScale::Full, 195 * 48, "memory left for pictures"},
    };
    for (const auto& c : cases) {
        JpegDecodeOptions options;
        options.scale = c.scale;
        options.maxPictureBytes = c.maxBytes;
        std::string error;
        const QImage decoded = DecodeJpeg(orvtest::FlatGreyJpeg(c.width, c.height), options, &error);
        // At Half, 64 x 48 becomes 32 x 24, with rows of 96 bytes and 2,304 bytes in all, exactly
        // the cap. At 65 wide the picture needs 196 x 48 = 9,408 bytes against a cap of 9,360.
        if (*c.errorPart == '\0') {
            EXPECT_FALSE(decoded.isNull()) << c.name << ": " << error;
            // sizeInBytes includes the row padding, so the cap must cover the buffer actually
            // allocated, not just the pixels.
            EXPECT_LE(decoded.sizeInBytes(), c.maxBytes) << c.name;
            EXPECT_EQ(decoded.pixelColor(0, 0), QColor(128, 128, 128)) << c.name;
        } else {
            EXPECT_TRUE(decoded.isNull()) << c.name;
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
        }
    }
}

TEST(JpegCodec, BytesAfterTheEndMarkerAreIgnored)
{
    // recording frames carry the first byte of the next boundary
    const QImage decoded = DecodeJpeg(Encoded(SolidImage(8, 8, Qt::blue)) + "-");
    // The extra byte must not cause a refusal: the whole 8 x 8 picture comes back.
    EXPECT_EQ(decoded.size(), QSize(8, 8));
}

TEST(JpegCodec, QualityIsClampedAndChangesTheSize)
{
    const QImage source = GradientImage(80, 60);
    // Qualities 0 and 101 lie outside 1 to 100. The checks below show they give exactly the bytes
    // of 1 and 100, so they are clamped.
    const std::string low = Encoded(source, 0), high = Encoded(source, 101);
    EXPECT_FALSE(DecodeJpeg(low).isNull());
    EXPECT_FALSE(DecodeJpeg(high).isNull());
    // The size of the output grows with quality: low is smaller than 50, and 50 is smaller than
    // high.
    EXPECT_LT(low.size(), Encoded(source, 50).size());
    EXPECT_LT(Encoded(source, 50).size(), high.size());
    EXPECT_EQ(Encoded(source, 1), low);
    EXPECT_EQ(Encoded(source, 100), high);
}

TEST(JpegCodec, OtherImageFormatsEncode)
{
    QImage argb(10, 10, QImage::Format_ARGB32);
    argb.fill(QColor(200, 50, 50));
    // Inputs in ARGB32 and RGB888 are accepted by the encoder, and both come back within 8 of the
    // fill colour.
    EXPECT_LE(MaxDeviation(DecodeJpeg(Encoded(argb)), QColor(200, 50, 50)), 8);
    EXPECT_LE(MaxDeviation(DecodeJpeg(Encoded(argb.convertToFormat(QImage::Format_RGB888))), QColor(200, 50, 50)),
              8);
}

TEST(JpegCodec, NullImageIsNotEncoded)
{
    // bytes starts out non-empty. Only the return value and the error text are checked, not what
    // was left in the buffer.
    std::string bytes = "old", error;
    EXPECT_FALSE(EncodeJpeg(QImage(), 75, bytes, &error));
    EXPECT_FALSE(error.empty());
}

TEST(JpegCodec, SavesToAFile)
{
    orvtest::ScratchHome home;
    const std::string path = home.file("frame.jpg");
    std::string error;
    ASSERT_TRUE(SaveJpegFile(SolidImage(20, 20, QColor(10, 100, 200)), 85, path, &error)) << error;
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The string_view points into the QByteArray's buffer, so that array must outlive the decode.
    EXPECT_LE(MaxDeviation(DecodeJpeg(std::string_view(bytes.constData(), size_t(bytes.size()))),
                           QColor(10, 100, 200)),
              8);

    // Saving into a folder that does not exist fails, and the error text includes the path given.
    EXPECT_FALSE(SaveJpegFile(SolidImage(4, 4, Qt::red), 85, home.file("no/such/folder/x.jpg"), &error));
    EXPECT_NE(error.find("no/such/folder/x.jpg"), std::string::npos) << error;
}

// Random damage to a valid picture, baseline or progressive: every result is
// either a picture within the size cap or an error text. Run under ASan this
// catches memory faults.
TEST(JpegCodec, SurvivesRandomMutations)
{
    // A three-component progressive source with a restart interval adds mutation targets beyond
    // the baseline encoder's output.
    const orvtest::ProgressiveJpegShape progressive{.width = 40, .height = 24, .components = 3, .lumaSampling = 2,
                                                    .restartInterval = 3, .scans = orvtest::OrdinaryProgression(3)};
    const std::string sources[] = {Encoded(GradientImage(64, 48), 75), orvtest::ZeroProgressiveJpeg(progressive)};
    // A fixed seed gives the same mutations on every run, so a failure can be reproduced.
    std::mt19937 random(20240611);
    const JpegOutput outputs[] = {JpegOutput::Colour, JpegOutput::Grayscale, JpegOutput::Quantised236};
    const JpegScale scales[] = {JpegScale::Full, JpegScale::Half, JpegScale::Quarter, JpegScale::Eighth};
    int decoded = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        // The source alternates every 12 rounds, while the output cycles every 3 rounds and the
        // scale every 12. So each source meets all twelve output and scale pairs.
        std::string data = sources[(round / 12) % 2];
        // One to eight edits are made. Each one overwrites a byte, flips one bit, erases 1 to 16
        // bytes (trimmed at the end of the string), or inserts 1 to 4 copies of a random byte.
        const int edits = 1 + int(random() % 8);
        // The emptiness check guards the modulo by data.size(), since erasing can empty the
        // string.
        for (int e = 0; e < edits && !data.empty(); ++e) {
            const size_t at = random() % data.size();
            switch (random() % 4) {
            case 0: data[at] = char(random()); break;
            case 1: data[at] = char(data[at] ^ (1 << (random() % 8))); break;
            case 2: data.erase(at, 1 + random() % 16); break;
            default: data.insert(at, std::string(1 + random() % 4, char(random()))); break;
            }
        }
        // One round in eight also cuts the data to a random length, anywhere from 0 up to its
        // whole size.
        if (random() % 8 == 0)
            data.resize(random() % (data.size() + 1));
        JpegDecodeOptions options;
        options.output = outputs[round % 3];
        options.scale = scales[(round / 3) % 4];
        std::string error;
        const QImage image = DecodeJpeg(data, options, &error);
        if (image.isNull()) {
            ++refused;
            // A refused picture must carry an error text. A decoded picture must not exceed
            // kJpegMaxSide on either side.
            ASSERT_FALSE(error.empty());
        } else {
            ++decoded;
            ASSERT_LE(image.width(), kJpegMaxSide);
            ASSERT_LE(image.height(), kJpegMaxSide);
        }
    }
    // Both outcomes must occur, so the mutations neither always break the input nor always leave
    // it readable.
    EXPECT_GT(refused, 0);
    EXPECT_GT(decoded, 0);
}

} // namespace
} // namespace orv

// The chosen scale is the smallest of the four whose rounded-up sides both reach the place. For
// example, 640 x 480 at an eighth is 80 x 60, which covers 80 x 60 but not 81 x 60; that place
// needs Quarter (160 x 120). An empty place gives Full.
TEST(JpegCodec, ScaleToCoverIsTheSmallestScaleWhoseSidesStillCoverThePlace)
{
    struct Case {
        QSize picture, place;
        orv::JpegScale scale;
    } cases[] = {
        {{640, 480}, {80, 60}, orv::JpegScale::Eighth},   {{640, 480}, {81, 60}, orv::JpegScale::Quarter},
        {{640, 480}, {148, 92}, orv::JpegScale::Quarter}, {{640, 480}, {160, 121}, orv::JpegScale::Half},
        {{640, 480}, {320, 240}, orv::JpegScale::Half},   {{640, 480}, {321, 1}, orv::JpegScale::Full},
        {{640, 480}, {2000, 1500}, orv::JpegScale::Full}, {{640, 480}, {}, orv::JpegScale::Full},
        {{641, 481}, {81, 61}, orv::JpegScale::Eighth},   // sides rounded up, as libjpeg does
        {{1, 1}, {1, 1}, orv::JpegScale::Eighth},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orv::ScaleToCover(c.picture, c.place), c.scale)
            << c.picture.width() << " x " << c.picture.height() << " for " << c.place.width() << " x "
            << c.place.height();
}
