/*
 * Draws the recording icons in code and prepares them for the grid. RecordingIconResource paints
 * each scene on silver, and PrepareIcon turns exactly that silver into transparency over a chosen
 * background. Anything painted silver inside an icon, such as the sprocket holes, therefore shows
 * the grid's colour.
 */
#include "app/main/recording_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace orv {

namespace {
// The scene's sky and ground per icon.
struct Palette {
    QRgb sky, ground;
};
constexpr std::array<Palette, 6> kPalettes = {{
    {0xFF6FA8DC, 0xFF6AA84F}, // B1: day
    {0xFF3D5A80, 0xFF38761D}, // B2: evening
    {0xFFE69138, 0xFF7F6000}, // B3: dusk
    {0xFF20124D, 0xFF274E13}, // B4: night
    {0xFFCC0000, 0xFF660000}, // B5: alarm
    {0xFF999999, 0xFF666666}, // B6: grey
}};
} // namespace

QImage RecordingIconResource(int n)
{
    // Index n reads kPalettes[n - 1], so 0, 7 and negative values all give a null image.
    if (n < 1 || n > static_cast<int>(kPalettes.size()))
        return {};
    const Palette& palette = kPalettes[static_cast<size_t>(n - 1)];
    QImage icon(kRecordingIconWidth, kRecordingIconHeight, QImage::Format_RGB32);
    icon.fill(kIconTransparent);
    QPainter p(&icon);
    // The strip: a dark band with sprocket holes above and below the frame.
    const QRect strip(12, 6, 56, 52);
    // The strip covers x 12..67 and y 6..57. The loop fits six holes per row, at x = 15, 23, ...,
    // 55; x = 63 stops it because 63 + 4 is not below 67.
    p.fillRect(strip, QColor(40, 40, 40));
    for (int x = strip.left() + 3; x + 4 < strip.right(); x += 8) {
        // The holes are painted in the transparent silver, so PrepareIcon cuts them out.
        p.fillRect(x, strip.top() + 3, 4, 4, QColor(kIconTransparent));
        p.fillRect(x, strip.bottom() - 6, 4, 4, QColor(kIconTransparent));
    }
    // The frame: sky, a hill, a sun.
    const QRect frame(strip.left() + 4, strip.top() + 11, strip.width() - 8, strip.height() - 22);
    // The frame is 48 x 30 at (16, 17), between the two hole rows.
    p.fillRect(frame, QColor(palette.sky));
    p.setRenderHint(QPainter::Antialiasing);
    // The clip keeps the hill's curve and the sun inside the frame.
    p.setClipRect(frame);
    QPainterPath hill;
    hill.moveTo(frame.left(), frame.bottom() + 1);
    hill.quadTo(frame.center().x(), frame.top() + frame.height() / 3, frame.right() + 1, frame.bottom() + 1);
    p.fillPath(hill, QColor(palette.ground));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 90));
    p.drawEllipse(QPoint(frame.right() - 9, frame.top() + 8), 4, 4);
    return icon;
}

QImage PrepareIcon(const QImage& resource, QRgb background)
{
    QImage prepared(resource.size(), QImage::Format_RGB32);
    prepared.fill(background);
    QImage masked = resource.convertToFormat(QImage::Format_ARGB32);
    // Only pixels exactly equal to silver become fully transparent, so the background shows
    // through them. Near-silver pixels are drawn as they are.
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if (line[x] == kIconTransparent)
                line[x] = 0;
    }
    QPainter p(&prepared);
    p.drawImage(0, 0, masked);
    return prepared;
}

} // namespace orv
