/*
 * Checks that PictureCaptioner draws a caption only when captions are on and the template is
 * valid, and leaves the picture untouched otherwise. It keeps the last template error readable
 * through LastError. It hands failures to an optional reporter callback, which is not called again
 * for every frame that fails the same way.
 */
#include "remote/captions/picture_captioner.h"

#include <gtest/gtest.h>
#include <vector>

using orv::GlobalCaptionRecord;
using orv::PictureCaptioner;

namespace {

QImage SilverPicture()
{
    QImage picture(200, 80, QImage::Format_BGR888);
    picture.fill(QColor(192, 192, 192));
    return picture;
}

GlobalCaptionRecord CaptionsWith(const QString& captionTemplate)
{
    GlobalCaptionRecord settings;
    settings.SetCaptionsOn(true);
    settings.SetCaptionTemplate(captionTemplate);
    settings.SetFontName("Arial");
    settings.SetFontSize(12);
    settings.SetBackgroundColor(0x00FFFFFF);
    return settings;
}

} // namespace

// Five frames with the same bad template should produce one report, while LastError stays set on
// every frame.
TEST(CaptionCaptioner, BadTemplateLeavesPicturesUncaptionedAndIsReportedOnce)
{
    std::vector<QString> reports;
    PictureCaptioner captioner([&](const QString& message) { reports.push_back(message); });
    const auto bad = CaptionsWith("<CAMNAME> at <SHORTTIME");
    for (int frame = 0; frame < 5; ++frame) {
        QImage picture = SilverPicture();
        // The values after the template are the camera name, an address and a time value. Draw
        // returns false and leaves the pixels alone when the template cannot be parsed.
        EXPECT_FALSE(captioner.Draw(picture, bad, "Gate", "10.0.0.7", 45358.5));
        EXPECT_EQ(picture, SilverPicture());
        EXPECT_EQ(captioner.LastError(), "Unmatched \"<\" in caption");
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "Unmatched \"<\" in caption");

    // A good template draws and clears the error; another bad one is new.
    QImage picture = SilverPicture();
    // Success empties LastError. Because of that, the next failing template is reported again,
    // which brings the count to 2.
    EXPECT_TRUE(captioner.Draw(picture, CaptionsWith("<CAMNAME>"), "Gate", "", 0));
    EXPECT_NE(picture, SilverPicture());
    EXPECT_EQ(captioner.LastError(), "");
    captioner.Draw(picture, CaptionsWith("<"), "Gate", "", 0);
    // After "<" has just been reported, the earlier bad template raises no third report, so the
    // count stays at 2.
    captioner.Draw(picture, bad, "Gate", "", 0);
    EXPECT_EQ(reports.size(), 2u);
}

// A template that would fail is not even examined while captions are off: nothing is drawn,
// nothing is reported and no error is recorded.
TEST(CaptionCaptioner, NothingHappensWhileCaptionsAreOff)
{
    int reports = 0;
    PictureCaptioner captioner([&](const QString&) { ++reports; });
    auto settings = CaptionsWith("<");
    settings.SetCaptionsOn(false);
    QImage picture = SilverPicture();
    EXPECT_FALSE(captioner.Draw(picture, settings, "Gate", "", 0));
    EXPECT_EQ(picture, SilverPicture());
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(captioner.LastError(), "");
}

// The captioner is built without a reporter, so a failure only sets LastError. "<>" yields an
// empty caption, and Draw returns false with nothing drawn.
TEST(CaptionCaptioner, EmptyCaptionsAndNoReporterAreFine)
{
    PictureCaptioner captioner;
    QImage picture = SilverPicture();
    EXPECT_FALSE(captioner.Draw(picture, CaptionsWith("<>"), "Gate", "", 0));
    EXPECT_FALSE(captioner.Draw(picture, CaptionsWith("x <"), "Gate", "", 0));
    EXPECT_EQ(picture, SilverPicture());
    EXPECT_FALSE(captioner.LastError().isEmpty());
}
