/*
 * Frame-size, bevel, timer and file-name arithmetic for the MJPEG player, all as free functions.
 * Each one takes plain values and returns a result, with no widget or stored state involved, so
 * they can be called in any order. The player feeds PlayerTargetSize's result and the centred
 * origin into PlacePlayerBevels.
 */
#include "app/dialogs/mjpegplayer_geometry.h"

#include "remote/messages/messages.h"

#include <cmath>
#include <cstdio>

namespace orv {

std::optional<QSize> PlayerTargetSize(QSize frame, QSize box, int zoomMode)
{
    const int w = frame.width(), h = frame.height();
    if (w <= 0 || h <= 0)
        return std::nullopt;
    if (zoomMode == kPlayerActualSize)
        return frame;
    // The fit modes leave 4 pixels on each side. A 640x480 frame in a 408x308 box gives bw 400 and
    // bh 300; wide = 640*300 and tall = 480*400 are both 192000, so the shapes match and the
    // target stays 400x300.
    const int bw = box.width() - 8, bh = box.height() - 8;
    if (bw <= 0 || bh <= 0)
        return std::nullopt;
    // Compare the shapes exactly (w / h against bw / bh, in integers).
    const int64_t wide = int64_t{w} * bh, tall = int64_t{h} * bw;
    QSize target(bw, bh);
    // A frame wider than the box keeps the full width and scales the height, at least 1 pixel. For
    // 640x360 into 400x300, wide is 192000 and tall is 144000, so the height is round(400*360/640)
    // = 225.
    if (wide > tall)
        target.setHeight(std::max(1, static_cast<int>(std::lround(double(bw) * h / w))));
    else if (wide < tall)
        target.setWidth(std::max(1, static_cast<int>(std::lround(double(bh) * w / h))));
    // The frame is kept only when it is strictly smaller than the fitted target both ways. Every
    // zoom value other than actual size and this one, "always fit" included, gets the fitted
    // target.
    if (zoomMode == kPlayerFitIfTooLarge && w < target.width() && h < target.height())
        return frame;
    return target;
}

PlayerBevelPlacement PlacePlayerBevels(QPoint origin, QSize target)
{
    PlayerBevelPlacement b;
    // The outer bevel starts 10 pixels before the picture, so a picture closer than 11 pixels to
    // the box's left or top edge hides both bevels.
    if (origin.x() < 11 || origin.y() < 11)
        return b;
    b.shown = true;
    b.inner = QRect(origin.x() - 4, origin.y() - 4, target.width() + 7, target.height() + 7);
    b.outer = QRect(origin.x() - 10, origin.y() - 10, target.width() + 19, target.height() + 19);
    return b;
}

int PlayIntervalMs(int speed) { return 3000 / std::max(1, speed); }

std::string PlayingSpeedHint(int intervalMs)
{
    std::string rate;
    if (intervalMs <= 1000) {
        // Integer division rounds down: 250 ms gives 4 and 300 ms gives 3. An interval of 0 or
        // less counts as 1 ms.
        rate = std::to_string(1000 / std::max(1, intervalMs));
    } else {
        char text[32];
        std::snprintf(text, sizeof text, "%.15g", 1000.0 / intervalMs);
        rate = text;
    }
    return LoadResString(msg::PlayingSpeed) + ": " + rate + LoadResString(msg::FpsSuffix);
}

std::string ExtractBaseName(const std::string& recordingName)
{
    const size_t slash = recordingName.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? recordingName : recordingName.substr(slash + 1);
    // Everything from the first '.' is cut, so "cam1.a.mjpg" gives "cam1". ".mjpg" would leave
    // nothing, so the whole ".mjpg" is used.
    const std::string base = name.substr(0, name.find('.'));
    return base.empty() ? name : base;
}

std::string ExtractedFileName(const std::string& base, int n)
{
    char digits[16];
    // %05d pads to at least five digits, so 7 gives "00007". Numbers above 99999 just grow longer,
    // and 16 bytes hold any int.
    std::snprintf(digits, sizeof digits, "%05d", n);
    return base + "-" + digits + ".jpg";
}

} // namespace orv
