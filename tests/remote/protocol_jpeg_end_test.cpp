// Where a JPEG picture ends in a picture reply: the walk over its segments
// and scans, fed in pieces, against real and built pictures.
#include "platform/jpeg/jpeg_codec.h"
#include "remote/protocol/jpeg_end_finder.h"

#include <QImage>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace orv;

namespace {

std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += char(v);
    return s;
}

// A marker segment: the marker, its length, its content.
std::string Segment(int code, const std::string& content)
{
    const size_t length = content.size() + 2;
    return Bytes({0xFF, code, int(length >> 8), int(length & 0xFF)}) + content;
}

const std::string kStart = Bytes({0xFF, 0xD8});
const std::string kEnd = Bytes({0xFF, 0xD9});

std::string RealJpeg()
{
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) & 0xFF));
    std::string jpeg;
    EXPECT_TRUE(EncodeJpeg(image, 90, jpeg));
    return jpeg;
}

// The end told for the bytes fed in one piece; nullopt when none is told.
std::optional<uint64_t> EndOf(const std::string& bytes)
{
    JpegEndFinder finder;
    if (!finder.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        return std::nullopt;
    return finder.End();
}

// The same, fed in two pieces split at `at`.
std::optional<uint64_t> EndOfSplit(const std::string& bytes, size_t at)
{
    JpegEndFinder finder;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (!finder.Feed(data, at) && !finder.Feed(data + at, bytes.size() - at))
        return std::nullopt;
    return finder.End();
}

} // namespace

TEST(JpegEnd, TheEndIsFoundThroughSegmentsAndScansWhereverTheBytesAreSplit)
{
    const std::string real = RealJpeg();
    // An APP1 segment holding a thumbnail picture with its own start and end.
    const std::string withThumbnail =
        kStart + Segment(0xE1, std::string("Exif\0\0", 6) + real) + real.substr(2);
    // A progressive picture's structure: two scans, each of entropy data
    // holding a stuffed 0xFF (followed by 0xD9), a restart marker and fill
    // bytes; a comment that holds an end marker; fill bytes before the end.
    const std::string scan1 = Bytes({0x12, 0xFF, 0x00, 0xD9, 0x34, 0xFF, 0xD3, 0x56, 0xFF, 0xFF, 0x00, 0x78});
    const std::string scan2 = Bytes({0x9A, 0xFF, 0xD7, 0xFF, 0x00, 0xBC});
    const std::string progressive = kStart + Segment(0xDB, std::string(65, '\x01'))
                                  + Segment(0xC2, std::string(15, '\x02')) + Segment(0xC4, std::string(20, '\x03'))
                                  + Segment(0xDA, std::string(10, '\x04')) + scan1 + Segment(0xC4, "\x05\x06")
                                  + Segment(0xDA, std::string(8, '\x07')) + scan2
                                  + Segment(0xFE, "at " + kEnd + " a note") + Bytes({0xFF, 0xFF}) + kEnd;
    // Stray bytes between segments are passed over, as libjpeg does.
    const std::string stray = kStart + Segment(0xE0, "JFIF") + Bytes({0x00, 0x11, 0xFF, 0x00}) + kEnd;
    const struct {
        const char* what;
        std::string picture;
    } cases[] = {
        {"a real picture", real},
        {"a thumbnail inside", withThumbnail},
        {"two scans", progressive},
        {"stray bytes", stray},
        {"nothing between start and end", kStart + kEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string padded = c.picture + std::string(1000, '\0') + real;
        EXPECT_EQ(EndOf(c.picture), c.picture.size());
        EXPECT_EQ(EndOf(padded), c.picture.size());
        for (size_t at = 0; at <= c.picture.size() + 2; ++at)
            ASSERT_EQ(EndOfSplit(padded, at), c.picture.size()) << "split at " << at;
    }
}

TEST(JpegEnd, BytesThatAreNoWholePictureTellNoEnd)
{
    const std::string real = RealJpeg();
    const struct {
        const char* what;
        std::string bytes;
        bool lost;
    } cases[] = {
        {"no start marker", std::string(16, '\0') + real, true},
        {"a start marker's second byte wrong", Bytes({0xFF, 0xD9}) + real.substr(2), true},
        {"a segment length under two", kStart + Bytes({0xFF, 0xE0, 0x00, 0x01}) + kEnd, true},
        {"a second start marker", kStart + kStart + kEnd, true},
        {"cut before its end", real.substr(0, real.size() - 1), false},
        {"zeros inside its last scan", real.substr(0, real.size() - 2) + std::string(100, '\0'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JpegEndFinder finder;
        EXPECT_FALSE(finder.Feed(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()));
        EXPECT_FALSE(finder.Found());
        EXPECT_EQ(finder.Lost(), c.lost);
    }
}
