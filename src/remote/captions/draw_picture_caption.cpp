/*
 * Turns the caption settings record into a font, colours and a position, then paints the framed
 * caption onto a picture. CaptionFont and ColorFromColorValue feed PlanPictureCaption, which
 * DrawPictureCaption calls before painting with QPainter. The layout depends only on the picture's
 * size, the caption and the settings, so it can be planned without painting.
 */
#include "remote/captions/draw_picture_caption.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace orv {
namespace {

constexpr int DefaultPoints = 8;
constexpr int MaxPoints = 1000; // a damaged record must not ask for giant glyphs
constexpr int DotsPerInch = 96;
const QString ThreeBlanks = QStringLiteral("   ");

// QPainter cannot paint on indexed or one-bit images, so DrawPictureCaption converts these formats
// before painting.
bool CanPaintOn(QImage::Format format)
{
    return format != QImage::Format_Indexed8 && format != QImage::Format_Mono &&
           format != QImage::Format_MonoLSB;
}

} // namespace

QColor ColorFromColorValue(uint32_t value)
{
    // Example: 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF; the high byte is dropped by
    // the last mask.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QFont CaptionFont(const GlobalCaptionRecord& settings)
{
    QString name = settings.FontName();
    if (name.isEmpty())
        name = QStringLiteral("Arial");
    int points = settings.FontSize();
    if (points <= 0)
        points = DefaultPoints;
    // The cap comes after the default, so a damaged size such as 32767 becomes 1,000 points.
    points = std::min(points, MaxPoints);

    QFont font(name);
    // Points to pixels rounded to nearest, as the character height is set on
    // a 96 dpi screen; pixel sizes keep the layout independent of the DPI.
    font.setPixelSize((points * DotsPerInch + 36) / 72);
    const uint8_t style = settings.FontStyle();
    font.setBold(style & GlobalCaptionRecord::StyleBold);
    font.setItalic(style & GlobalCaptionRecord::StyleItalic);
    font.setUnderline(style & GlobalCaptionRecord::StyleUnderline);
    font.setStrikeOut(style & GlobalCaptionRecord::StyleStrikeOut);
    return font;
}

PictureCaptionLayout PlanPictureCaption(QSize pictureSize, const QString& caption,
                                        const GlobalCaptionRecord& settings)
{
    PictureCaptionLayout layout;
    layout.font = CaptionFont(settings);
    layout.text = ThreeBlanks + caption + ThreeBlanks;
    layout.textColor = ColorFromColorValue(settings.FontColor());
    if (!settings.TransparentBackground())
        layout.background = ColorFromColorValue(settings.BackgroundColor());

    const QFontMetrics metrics(layout.font);
    int x = 0;
    switch (settings.Alignment()) {
    case GlobalCaptionRecord::AlignRight:
        // Right alignment measures "XXXX" plus the caption, not the framed text, so the three
        // trailing blanks can run past the right edge and are clipped.
        x = pictureSize.width() - metrics.horizontalAdvance(QStringLiteral("XXXX") + caption);
        break;
    case GlobalCaptionRecord::AlignCentre:
        x = (pictureSize.width() - metrics.horizontalAdvance(layout.text)) / 2;
        break;
    default:
        // Covers AlignLeft and any alignment byte other than 1 or 2.
        x = metrics.horizontalAdvance(u'X');
        break;
    }
    const int lineHeight = metrics.height();
    // y is the top of the text cell; any non-zero position counts as bottom, leaving one free line
    // below: height 240 and line height 14 give 212.
    const int y = settings.VerticalPosition() == GlobalCaptionRecord::PositionTop
                      ? lineHeight
                      : pictureSize.height() - 2 * lineHeight;
    // A centred text wider than the picture gives a negative x, which is clamped to 0; the box
    // starts at the clamped origin.
    layout.origin = QPoint(std::max(x, 0), y);
    layout.box = QRect(layout.origin, QSize(metrics.horizontalAdvance(layout.text), lineHeight));
    return layout;
}

void DrawPictureCaption(QImage& picture, const QString& caption, const GlobalCaptionRecord& settings)
{
    if (caption.isEmpty() || !settings.CaptionsOn() || picture.isNull())
        return;
    if (!CanPaintOn(picture.format()))
        picture = picture.convertToFormat(QImage::Format_BGR888);

    const PictureCaptionLayout layout = PlanPictureCaption(picture.size(), caption, settings);
    QPainter painter(&picture);
    if (layout.background)
        painter.fillRect(layout.box, *layout.background);
    painter.setFont(layout.font);
    painter.setPen(layout.textColor);
    // drawText places the text by its baseline, so the ascent is added to the cell's top.
    painter.drawText(layout.origin.x(), layout.origin.y() + QFontMetrics(layout.font).ascent(), layout.text);
}

} // namespace orv
