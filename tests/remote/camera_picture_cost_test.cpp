// What a camera's pictures may cost: a picture too large for its header's
// size or for the cameras' budget keeps the previous one, and memory stays
// small whatever a hostile host announces.
#include "camera_test_fixture.h"

#include "fakes/fake_pictures.h"
#include "support/flat_jpeg.h"
#include "support/progressive_jpeg.h"

#include <fstream>
#include <string>

using namespace orv;
using orvfake::NamedCamera;

namespace {

class PictureCost : public orvtest::CameraHostTest {};

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"); -1 when unknown.
long StatusKb(const std::string& field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

// Starts the peak resident size afresh from the current one.
bool ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusKb("VmHWM") <= StatusKb("VmRSS") + 1024;
}

} // namespace

// A 1 MB picture that declares 16,384 x 16,384 pixels would decode to 805 MB
// for each camera: it is refused from its header, the previous picture stays
// and the process's peak memory does not move.
TEST_F(PictureCost, AHugeDeclaredPictureKeepsThePreviousOneAndCostsNoMemory)
{
    const std::string huge = orvtest::FlatGreyJpeg(16384, 16384);
    ASSERT_LT(huge.size(), 1'100'000u);
    host.setCameras({NamedCamera("A"), NamedCamera("B"), NamedCamera("C")});
    // The host may still ask after the test body has ended: the source keeps its own copy.
    host.setJpegSource([huge](const orvfake::FrameInfo& frame) { return frame.sequence >= 2 ? huge : std::string(); });
    Connect();
    // Shown on screen: each new picture is asked for as it comes.
    onChange = [&](const ReplyHeader& h) { (void)manager->GetThumbnail(h.CameraNumber()); };
    ASSERT_TRUE(ResetPeakMemory());
    const long before = StatusKb("VmHWM");
    manager->ActivateAll();
    ASSERT_TRUE(orvtest::waitUntil([&] { return ChangesOf(1) >= 4 && ChangesOf(2) >= 4 && ChangesOf(3) >= 4; }, 20000));
    manager->DeactivateAll();
    const long grownKb = StatusKb("VmHWM") - before;
    EXPECT_LT(grownKb, 200 * 1024) << "peak memory grew by " << grownKb << " kB";
    for (int n = 1; n <= 3; ++n) {
        const QImage kept = manager->GetThumbnail(n);
        ASSERT_EQ(kept.size(), QSize(32, 24)) << n;
        EXPECT_TRUE(Near(kept.pixel(16, 12), orvfake::SolidColourFor(n, 1))) << n;
    }
}

// A 70 KB picture whose 255 scans each walk all 524,288 blocks of an 8,192 x
// 4,096 picture would hold the thread for seconds at every decode: it is
// refused as an undecodable one is, the previous picture stays, and every
// camera goes on being polled.
TEST_F(PictureCost, APictureOfManyScansKeepsThePreviousOneAndEveryCameraGoesOnBeingPolled)
{
    orvtest::ProgressiveJpegShape shape;
    shape.width = 8192;
    shape.height = 4096;
    shape.scans = orvtest::GreyDcThenRefinements(255);
    const std::string costly = orvtest::ZeroProgressiveJpeg(shape);
    ASSERT_LT(costly.size(), 100'000u);
    std::vector<orvfake::FakeCamera> cameras;
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        cameras.push_back(NamedCamera(name));
    host.setCameras(cameras);
    host.setJpegSource([costly](const orvfake::FrameInfo& frame) { return frame.sequence >= 2 ? costly : std::string(); });
    Connect();
    const QSize cell(32, 24);
    onChange = [&](const ReplyHeader& h) { (void)manager->GetThumbnail(h.CameraNumber(), cell); };
    manager->ActivateAll();
    const auto everyCameraPolled = [&] {
        for (int n = 1; n <= 6; ++n)
            if (ChangesOf(n) < 5)
                return false;
        return true;
    };
    ASSERT_TRUE(orvtest::waitUntil(everyCameraPolled, 20000));
    manager->DeactivateAll();
    for (int n = 1; n <= 6; ++n) {
        const QImage kept = manager->GetThumbnail(n, cell);
        ASSERT_EQ(kept.size(), QSize(32, 24)) << n;
        EXPECT_TRUE(Near(kept.pixel(16, 12), orvfake::SolidColourFor(n, 1))) << n;
    }
}

// All cameras' pictures together stay within the budget: a camera whose
// decoded picture would pass it keeps the one it has (here: none); the
// others go on replacing theirs. The JPEG bytes the cameras keep, and those
// on their way, count against the same budget (a few kB here).
TEST_F(PictureCost, APictureThatWouldPassTheBudgetKeepsThePreviousOne)
{
    constexpr int64_t kPicture = 320 * 240 * 4; // decoded at 4 bytes a pixel
    constexpr int64_t kJpegs = 64 * 1024;       // far more than three cameras' JPEGs kept and on their way
    host.setCameras({NamedCamera("A"), NamedCamera("B"), NamedCamera("C")});
    host.setPictureSource(orvfake::SolidColourPictures(QSize(320, 240)));
    Connect();
    manager->SetPictureBudget(2 * kPicture + kJpegs);
    int64_t mostHeld = 0;
    // Shown on screen: each new picture is asked for as it comes.
    onChange = [&](const ReplyHeader& h) {
        (void)manager->GetThumbnail(h.CameraNumber());
        mostHeld = std::max(mostHeld, manager->PictureBytes());
    };
    manager->ActivateAll();
    ASSERT_TRUE(orvtest::waitUntil([&] { return ChangesOf(1) >= 4 && ChangesOf(2) >= 4 && ChangesOf(3) >= 4; }, 20000));
    manager->DeactivateAll();
    EXPECT_EQ(mostHeld, 2 * kPicture);
    EXPECT_LE(manager->Memory().Peak(), 2 * kPicture + kJpegs);
    int withPicture = 0;
    for (int n = 1; n <= 3; ++n) {
        const QImage kept = manager->GetThumbnail(n);
        if (kept.isNull())
            continue;
        ++withPicture;
        // its own picture is replaced within the budget: the latest frame
        const int latest = manager->GetCamera(n)->Echo1();
        EXPECT_TRUE(Near(kept.pixel(16, 12), orvfake::SolidColourFor(n, latest))) << n;
    }
    EXPECT_EQ(withPicture, 2);
}

// 64 cameras whose pictures (320 x 240) are each followed by 15 MB of zeros:
// every camera keeps its picture alone, every reply is read to its end and
// acknowledged, and what the pictures take stays what 64 pictures and 64
// first reply buffers (1 MiB each) take, far below the gigabytes the
// padding would make.
TEST_F(PictureCost, PicturesPaddedWithMegabytesKeepOnlyThePicture)
{
    constexpr int kCameras = 64;
    constexpr size_t kPadding = 15 * 1000 * 1000;
    const std::string jpeg = orvtest::FlatGreyJpeg(320, 240);
    std::vector<orvfake::FakeCamera> cameras;
    for (int i = 1; i <= kCameras; ++i)
        cameras.push_back(NamedCamera("Camera " + std::to_string(i)));
    host.setCameras(cameras);
    host.setJpegSource([jpeg](const orvfake::FrameInfo&) { return jpeg; });
    host.addFault(orvfake::Fault{.code = RequestPicture, .times = orvfake::kAlways, .padding = kPadding});
    Connect();
    // Shown as thumbnail cells: each new picture is asked for as it comes.
    onChange = [&](const ReplyHeader& h) { (void)manager->GetThumbnail(h.CameraNumber(), QSize(148, 92)); };
    [[maybe_unused]] const bool peakReset = ResetPeakMemory();
    [[maybe_unused]] const long before = StatusKb("VmHWM");
    manager->ActivateAll();
    ASSERT_TRUE(orvtest::waitUntil([&] {
        for (int n = 1; n <= kCameras; ++n)
            if (ChangesOf(n) < 1)
                return false;
        return true;
    }, 120000));
    manager->DeactivateAll();
    for (int n = 1; n <= kCameras; ++n) {
        const std::vector<uint8_t>& kept = manager->GetCamera(n)->Picture();
        ASSERT_EQ(kept.size(), jpeg.size()) << n;
        EXPECT_LE(kept.capacity(), jpeg.size() + jpeg.size() / 8 + 4096) << n;
        EXPECT_EQ(manager->GetThumbnail(n, QSize(148, 92)).size(), QSize(160, 120)) << n;
    }
    int acknowledged = 0;
    for (const auto& r : host.requests())
        if (r.complete && r.request.code == RequestPicture && r.finished && r.okCount == 1)
            ++acknowledged;
    EXPECT_GE(acknowledged, kCameras);
    const int64_t pictures = kCameras * (int64_t(jpeg.size()) + 160 * 120 * 4);
    EXPECT_LE(manager->Memory().Peak(), pictures + kCameras * int64_t(1 << 20));
#if !defined(__SANITIZE_ADDRESS__)
    // The process's own peak (the sanitizer's shadow memory makes it meaningless there).
    if (peakReset)
        EXPECT_LT(StatusKb("VmHWM") - before, 400 * 1024);
#endif
}
