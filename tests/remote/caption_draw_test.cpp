/*
 * Tests how PlanPictureCaption lays out a caption and how DrawPictureCaption paints that layout
 * into a picture. The layout holds the text framed by three blanks on each side, an origin set by
 * alignment and vertical position, a box, the text colour and an optional background. Expected
 * positions are rebuilt from a separately made bold Arial font at 27 pixels, so the checks follow
 * the font's real metrics rather than fixed pixel counts. Other tests cover font selection,
 * decoding of colour values, clipping of long captions and 8-bit pictures.
 */
#include "remote/captions/draw_picture_caption.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

using orv::GlobalCaptionRecord;
using orv::PlanPictureCaption;

namespace {

const QColor Silver(192, 192, 192);
// With red in the low byte, RedValue decodes to pure red and BlueValue to pure blue (0,0,255). The
// drawing tests look for exactly those colours.
constexpr uint32_t RedValue = 0x000000FF;   // colour values: red in the low byte
constexpr uint32_t BlueValue = 0x00FF0000;

QImage SilverPicture(int width = 240, int height = 90, QImage::Format format = QImage::Format_BGR888)
{
    QImage picture(width, height, format);
    picture.fill(Silver);
    return picture;
}

GlobalCaptionRecord Settings(uint8_t alignment, uint8_t position, bool transparent)
{
    GlobalCaptionRecord settings;
    settings.SetCaptionsOn(true);
    settings.SetFontName("Arial");
    // 20 points at 96 pixels per inch is 20 × 96 / 72 ≈ 26.7, rounded to 27. Metrics below must
    // use the same pixel size, or the expected positions drift.
    settings.SetFontSize(20); // 27 pixels at 96 dpi
    settings.SetFontStyle(GlobalCaptionRecord::StyleBold);
    settings.SetFontColor(RedValue);
    settings.SetBackgroundColor(BlueValue);
    settings.SetTransparentBackground(transparent);
    settings.SetAlignment(alignment);
    settings.SetVerticalPosition(position);
    return settings;
}

// The caption font built here on its own, to check the layout against.
QFontMetrics Metrics()
{
    QFont font("Arial");
    font.setPixelSize(27);
    font.setBold(true);
    return QFontMetrics(font);
}

// The area is clipped to the picture first, so a box that runs past an edge can still be counted
// safely.
int CountPixels(const QImage& picture, const QRect& area, const QColor& color)
{
    int count = 0;
    const QRect r = area.intersected(picture.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += picture.pixelColor(x, y) == color;
    return count;
}

// The three blanks at each end of the text cell hold no glyph: there only
// the background shows.
void ExpectBlankEndsOf(const QImage& picture, const QRect& box, const QColor& color)
{
    // Only the first and last two blank widths of the box are checked. Within that strip every
    // pixel must be the expected colour, with no stray glyph pixels.
    const int blank = Metrics().horizontalAdvance(u' ');
    const QRect head(box.left(), box.top(), 2 * blank, box.height());
    const QRect tail(box.right() - 2 * blank + 1, box.top(), 2 * blank, box.height());
    EXPECT_EQ(CountPixels(picture, head, color), head.intersected(picture.rect()).width() *
                                                     head.intersected(picture.rect()).height());
    EXPECT_EQ(CountPixels(picture, tail, color), tail.intersected(picture.rect()).width() *
                                                     tail.intersected(picture.rect()).height());
}

} // namespace

// The expected origins rebuild the layout rule. Left puts x at the width of one "X". Right puts x
// at the picture width minus the advance of "XXXX" plus the bare caption. Centre puts x at half of
// what the framed text leaves. Top puts y at one line height; bottom puts it at the picture height
// minus two line heights.
TEST(CaptionDraw, PositionsFollowAlignmentAndVerticalPlace)
{
    const QFontMetrics m = Metrics();
    const QString caption = "Gate";
    const QString framed = "   Gate   ";
    const int width = 240, height = 90;
    struct Case {
        uint8_t alignment, position;
        QPoint origin;
    } cases[] = {
        {GlobalCaptionRecord::AlignLeft, GlobalCaptionRecord::PositionTop, {m.horizontalAdvance("X"), m.height()}},
        {GlobalCaptionRecord::AlignRight, GlobalCaptionRecord::PositionTop,
         {width - m.horizontalAdvance("XXXX" + caption), m.height()}},
        {GlobalCaptionRecord::AlignCentre, GlobalCaptionRecord::PositionBottom,
         {(width - m.horizontalAdvance(framed)) / 2, height - 2 * m.height()}},
        {GlobalCaptionRecord::AlignLeft, 7, {m.horizontalAdvance("X"), height - 2 * m.height()}}, // any non-zero: bottom
        {9, GlobalCaptionRecord::PositionTop, {m.horizontalAdvance("X"), m.height()}},           // unknown: left
    };
    for (const auto& c : cases) {
        const auto layout = PlanPictureCaption({width, height}, caption, Settings(c.alignment, c.position, false));
        EXPECT_EQ(layout.origin, c.origin) << int(c.alignment) << "/" << int(c.position);
        EXPECT_EQ(layout.text, framed);
        // The box starts at the origin and is exactly as wide as the framed text and as tall as
        // one line.
        EXPECT_EQ(layout.box, QRect(c.origin, QSize(m.horizontalAdvance(framed), m.height())));
    }
}

TEST(CaptionDraw, OpaqueCaptionFillsItsTextCellWithTheBackground)
{
    // 0, 1 and 2 are the three alignment values used in the cases above.
    for (uint8_t alignment : {0, 1, 2}) {
        QImage picture = SilverPicture();
        const auto settings = Settings(alignment, GlobalCaptionRecord::PositionTop, false);
        const QRect box = PlanPictureCaption(picture.size(), "Gate", settings).box;
        orv::DrawPictureCaption(picture, "Gate", settings);

        const QColor blue(0, 0, 255), red(255, 0, 0);
        ExpectBlankEndsOf(picture, box, blue);
        EXPECT_GT(CountPixels(picture, box, red), 0); // the text in its colour
        // Nothing outside the cell changed.
        EXPECT_EQ(CountPixels(picture, picture.rect(), Silver),
                  picture.width() * picture.height() - box.width() * box.height());
        // Drawing must not change a BGR888 picture into some other format.
        EXPECT_EQ(picture.format(), QImage::Format_BGR888);
    }
}

TEST(CaptionDraw, TransparentCaptionLeavesThePictureAroundTheText)
{
    QImage picture = SilverPicture();
    const auto settings = Settings(GlobalCaptionRecord::AlignRight, GlobalCaptionRecord::PositionBottom, true);
    const auto layout = PlanPictureCaption(picture.size(), "Gate", settings);
    // A transparent caption plans no background at all, so no blue should appear anywhere.
    EXPECT_FALSE(layout.background.has_value());
    orv::DrawPictureCaption(picture, "Gate", settings);

    // With no fill, the blank ends of the cell still show the silver picture underneath.
    ExpectBlankEndsOf(picture, layout.box, Silver);
    EXPECT_EQ(CountPixels(picture, picture.rect(), QColor(0, 0, 255)), 0);
    EXPECT_GT(CountPixels(picture, layout.box, QColor(255, 0, 0)), 0);
}

TEST(CaptionDraw, NothingIsDrawnWhenCaptionsAreOffOrTheCaptionIsEmpty)
{
    auto off = Settings(0, 0, false);
    off.SetCaptionsOn(false);
    QImage picture = SilverPicture();
    orv::DrawPictureCaption(picture, "Gate", off);
    // An empty caption draws nothing even with captions on and a background set, so no empty blue
    // box appears.
    orv::DrawPictureCaption(picture, "", Settings(0, 0, false));
    EXPECT_EQ(picture, SilverPicture());
}

TEST(CaptionDraw, LongCaptionsAreClippedAndNeverStartLeftOfThePicture)
{
    const QString longCaption(255, u'W');
    for (uint8_t alignment : {0, 1, 2})
        for (uint8_t position : {0, 1}) {
            // Pictures of 16×16 and 1×1 pixels are far smaller than a 255-character caption.
            // Drawing must clip to them and never resize the picture.
            for (QSize size : {QSize(240, 90), QSize(16, 16), QSize(1, 1)}) {
                QImage picture = SilverPicture(size.width(), size.height());
                const auto settings = Settings(alignment, position, false);
                orv::DrawPictureCaption(picture, longCaption, settings);
                EXPECT_EQ(picture.size(), size);
            }
            const auto layout = PlanPictureCaption({240, 90}, longCaption, Settings(alignment, position, false));
            EXPECT_GE(layout.origin.x(), 0);
        }
    // Right and centre alignment of a caption wider than the picture start at 0.
    for (uint8_t alignment : {1, 2}) {
        QImage picture = SilverPicture();
        const auto settings = Settings(alignment, GlobalCaptionRecord::PositionTop, false);
        // A caption wider than the picture would give a negative x for right or centre alignment.
        // The origin is held at 0 instead, so the start of the text stays visible.
        EXPECT_EQ(PlanPictureCaption(picture.size(), longCaption, settings).origin.x(), 0);
        orv::DrawPictureCaption(picture, longCaption, settings);
        const int top = Metrics().height();
        // At the box's top row, x = 0 falls in the leading blanks and shows the blue background.
        // The pixel just above the box at the far right stays silver.
        EXPECT_EQ(picture.pixelColor(0, top), QColor(0, 0, 255));
        EXPECT_EQ(picture.pixelColor(picture.width() - 1, top - 1), Silver);
    }
    // A null image must pass through without a crash and stay null.
    QImage empty;
    orv::DrawPictureCaption(empty, longCaption, Settings(0, 0, false));
    EXPECT_TRUE(empty.isNull());
}

TEST(CaptionDraw, FontComesFromTheSettings)
{
    GlobalCaptionRecord settings;
    // A default record has no font name and a size of 0. It falls back to Arial at 8 points, which
    // is 8 × 96 / 72 ≈ 10.7, rounded to 11 pixels.
    EXPECT_EQ(orv::CaptionFont(settings).family(), "Arial"); // empty name
    EXPECT_EQ(orv::CaptionFont(settings).pixelSize(), 11);   // size 0: 8 points

    // Sizes convert at 4/3 pixels per point and round to nearest: 10 → 13.3 → 13, 9 → 12 and 12 →
    // 16. A negative size gets the same 11 pixels as zero. 32767 expects 1333, which is what 1000
    // points gives, so large sizes are held down.
    const std::pair<int16_t, int> sizes[] = {{10, 13}, {9, 12}, {12, 16}, {-3, 11}, {32767, 1333}};
    for (const auto& [points, pixels] : sizes) {
        settings.SetFontSize(points);
        EXPECT_EQ(orv::CaptionFont(settings).pixelSize(), pixels) << points;
    }
    settings.SetFontName("Courier New");
    // Each style bit maps to one font attribute on its own; bits left clear leave that attribute
    // off.
    settings.SetFontStyle(GlobalCaptionRecord::StyleItalic | GlobalCaptionRecord::StyleStrikeOut);
    QFont font = orv::CaptionFont(settings);
    EXPECT_EQ(font.family(), "Courier New");
    EXPECT_FALSE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_FALSE(font.underline());
    EXPECT_TRUE(font.strikeOut());
    settings.SetFontStyle(GlobalCaptionRecord::StyleBold | GlobalCaptionRecord::StyleUnderline);
    font = orv::CaptionFont(settings);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.strikeOut());
}

TEST(CaptionDraw, ColourValuesHaveRedInTheLowByteAndIgnoreTheHighByte)
{
    // The bytes read from low to high as red, green and blue, so 0x00332211 gives red 0x11, green
    // 0x22 and blue 0x33. In 0xFF0000FF the top 0xFF is dropped, which leaves pure red.
    EXPECT_EQ(orv::ColorFromColorValue(0x00332211), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(orv::ColorFromColorValue(0xFF0000FF), QColor(255, 0, 0));
    auto settings = Settings(0, 0, false);
    // The top byte 0x02 is ignored, so 0x008000 decodes to green 128. 0x0000FFFF decodes to red
    // 255 and green 255, which is yellow.
    settings.SetFontColor(0x02008000);
    settings.SetBackgroundColor(0x0000FFFF);
    const auto layout = PlanPictureCaption({100, 100}, "x", settings);
    EXPECT_EQ(layout.textColor, QColor(0, 128, 0));
    EXPECT_EQ(layout.background, QColor(255, 255, 0));
}

TEST(CaptionDraw, EightBitPicturesAreCaptionedToo)
{
    QImage grey = SilverPicture(240, 90, QImage::Format_Grayscale8);
    const auto settings = Settings(0, 0, false);
    const QRect box = PlanPictureCaption(grey.size(), "Gate", settings).box;
    orv::DrawPictureCaption(grey, "Gate", settings);
    EXPECT_EQ(grey.format(), QImage::Format_Grayscale8);
    EXPECT_NE(grey.pixelColor(box.left(), box.top()), Silver);
    // The pixel at the box's top-left corner was painted, and the one just left of the box was
    // not.
    EXPECT_EQ(grey.pixelColor(box.left() - 1, box.top()), Silver);

    // An indexed picture cannot take the exact caption colours. It comes back as BGR888, so the
    // pure blue background appears at the box corner.
    QImage indexed = SilverPicture().convertToFormat(QImage::Format_Indexed8);
    orv::DrawPictureCaption(indexed, "Gate", settings);
    EXPECT_EQ(indexed.format(), QImage::Format_BGR888);
    EXPECT_EQ(indexed.pixelColor(box.left(), box.top()), QColor(0, 0, 255));
}
