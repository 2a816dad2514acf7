/*
 * Builds the 15 x 15 lamp picture once and recolours it. DrawGenericLedPart copies a rectangle of
 * the pristine picture onto a target and swaps one key colour for a given colour: olive in the
 * background pass, maroon in the lamp pass. RenderGenericLed makes a whole lamp from the two
 * passes.
 */
#include "media/led/generic_led.h"

#include <cmath>

namespace orv::media {

namespace {

QImage MakeGenericLed()
{
    // A round lamp: a bevelled ring (grey above, white below), a black well
    // and the maroon lamp spot in the middle, its corners rounded off.
    QImage image(kGenericLedSize, kGenericLedSize, QImage::Format_RGB32);
    // For size 15 the centre is 7.0, so each pixel's distance d is measured from (7, 7).
    const double c = (kGenericLedSize - 1) / 2.0;
    for (int y = 0; y < kGenericLedSize; ++y)
        for (int x = 0; x < kGenericLedSize; ++x) {
            const double d = std::hypot(x - c, y - c);
            gui::TColor color = gui::clOlive;
            const bool lampCorner = (x == kGenericLedLamp.Left || x == kGenericLedLamp.Right - 1) &&
                                    (y == kGenericLedLamp.Top || y == kGenericLedLamp.Bottom - 1);
            // Example: (0, 0) has d of about 9.9, so it is olive. (7, 0) has d 7.0 and lies in the
            // ring, and x + y = 7 < 14 makes it grey. (12, 7) has d 5.0 but lies outside the lamp
            // rectangle, so it is black.
            if (d > 7.2)
                color = gui::clOlive;
            else if (d > 5.6)
                color = x + y < 2 * c ? gui::clGray : gui::clWhite;
            else if (kGenericLedLamp.Contains(x, y) && !lampCorner)
                color = gui::clMaroon;
            else
                color = gui::clBlack;
            image.setPixelColor(x, y, gui::ToQColor(color));
        }
    return image;
}

} // namespace

const QImage& GenericLed()
{
    static const QImage image = MakeGenericLed();
    return image;
}

void DrawGenericLedPart(QImage& target, const gui::TRect& r, gui::TColor color, bool lamp)
{
    const QImage& base = GenericLed();
    const QRgb key = gui::ToQColor(lamp ? gui::clMaroon : gui::clOlive).rgb();
    const QRgb paint = gui::ToQColor(color).rgb();
    // Both loops are clipped to both pictures, so a rectangle reaching past an edge draws only the
    // overlap.
    for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, base.height()); ++y)
        for (int x = std::max(r.Left, 0); x < std::min(r.Right, base.width()); ++x) {
            if (x >= target.width() || y >= target.height())
                continue;
            const QRgb p = base.pixel(x, y);
            target.setPixel(x, y, p == key ? paint : p);
        }
}

QImage RenderGenericLed(gui::TColor background, gui::TColor lamp)
{
    QImage image(kGenericLedSize, kGenericLedSize, QImage::Format_RGB32);
    DrawGenericLedPart(image, gui::Rect(0, 0, kGenericLedSize, kGenericLedSize), background, false);
    DrawGenericLedPart(image, kGenericLedLamp, lamp, true);
    return image;
}

} // namespace orv::media
