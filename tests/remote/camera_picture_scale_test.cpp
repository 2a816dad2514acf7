// A camera's picture decoded at the size it is shown: once per picture, at
// the smallest scale that covers the largest place asked for, again at once
// (from the JPEG kept) when a larger place asks, and never again for a
// smaller one.
#include "camera_test_fixture.h"

#include "fakes/fake_pictures.h"

using namespace orv;
using orvfake::NamedCamera;

namespace {

class PictureScale : public orvtest::CameraHostTest {
protected:
    // One camera whose frames move on only by hand, 640 x 480.
    void ConnectWithOnePicture()
    {
        host.setCameras({NamedCamera("A")});
        host.setPictureSource(orvfake::SolidColourPictures(QSize(640, 480)));
        host.setFrameAdvance(orvfake::FrameAdvance::Manual);
        Connect();
        manager->GetCamera(1)->SetActive(true);
        ASSERT_TRUE(orvtest::waitUntil([&] { return ChangesOf(1) >= 1; }));
    }

    void NextPicture()
    {
        host.advanceFrame(1);
        const int before = NewPictures();
        ASSERT_TRUE(orvtest::waitUntil([&] { return NewPictures() > before; }));
    }

    int NewPictures() const
    {
        int n = 0;
        for (const auto& h : changes)
            n += h.NoNewPicture() == 0;
        return n;
    }
};

} // namespace

TEST_F(PictureScale, APlaceGetsTheSmallestScaleThatCoversItAndALargerPlaceADecodeAtOnce)
{
    ConnectWithOnePicture();
    EXPECT_EQ(manager->PictureSize(1), QSize()); // nothing decoded before it is asked for
    EXPECT_EQ(manager->PictureBytes(), 0);

    const QImage small = manager->GetThumbnail(1, QSize(60, 40));
    EXPECT_EQ(small.size(), QSize(80, 60));
    EXPECT_EQ(small.format(), QImage::Format_RGB32);
    EXPECT_EQ(manager->PictureSize(1), QSize(640, 480));
    EXPECT_EQ(manager->PictureBytes(), 80 * 60 * 4);
    // the same picture again: the kept decode, not another one
    EXPECT_EQ(manager->GetThumbnail(1, QSize(80, 60)).constBits(), small.constBits());

    // a larger place: decoded again from the JPEG the camera kept, at once
    EXPECT_EQ(manager->GetThumbnail(1, QSize(200, 150)).size(), QSize(320, 240));
    EXPECT_EQ(manager->GetThumbnail(1, QSize(321, 10)).size(), QSize(640, 480));
    EXPECT_TRUE(Near(manager->GetThumbnail(1, QSize(60, 40)).pixel(30, 20), orvfake::SolidColourFor(1, 1)));
    // a smaller place later on still gets the sharp one
    EXPECT_EQ(manager->GetThumbnail(1, QSize(60, 40)).size(), QSize(640, 480));
    EXPECT_EQ(manager->PictureBytes(), 640 * 480 * 4);

    // the next picture covers every place asked for since the last ForgetPlaces
    NextPicture();
    EXPECT_EQ(manager->GetThumbnail(1, QSize(60, 40)).size(), QSize(640, 480));
    EXPECT_TRUE(Near(manager->GetThumbnail(1, QSize(60, 40)).pixel(30, 20), orvfake::SolidColourFor(1, 2)));
    manager->ForgetPlaces();
    NextPicture();
    EXPECT_EQ(manager->GetThumbnail(1, QSize(60, 40)).size(), QSize(80, 60));
    EXPECT_EQ(manager->GetThumbnail(1).size(), QSize(640, 480)); // no place: the picture's own size
    manager->GetCamera(1)->SetActive(false);
}

TEST_F(PictureScale, EachPictureIsDecodedOnlyWhenAskedFor)
{
    ConnectWithOnePicture();
    const QImage first = manager->GetThumbnail(1, QSize(150, 100));
    // pictures nobody asks for are not decoded: the first one stays
    NextPicture();
    NextPicture();
    EXPECT_EQ(manager->PictureBytes(), first.sizeInBytes());
    const QImage third = manager->GetThumbnail(1, QSize(150, 100));
    EXPECT_TRUE(Near(third.pixel(10, 10), orvfake::SolidColourFor(1, 3)));
    EXPECT_NE(third.constBits(), first.constBits());
    manager->GetCamera(1)->SetActive(false);
}
