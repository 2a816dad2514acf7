/*
 * Chooses the main window's normal-state size, with a centred top-left only when the stored size
 * is rejected.
 */
#include "app/main/window_placement.h"

namespace orv {

namespace {
constexpr QSize kLargestWindowWithoutScreen{16384, 16384};

bool Fits(QSize size, QSize room)
{
    return size.width() >= kSmallestUsableWindow.width() && size.height() >= kSmallestUsableWindow.height() &&
           size.width() <= room.width() && size.height() <= room.height();
}
} // namespace

WindowPlacement PlaceNormalWindow(QSize stored, QSize fallback, const QRect& available)
{
    if (available.isEmpty()) // no screen to measure against: the sides at least
        return {Fits(stored, kLargestWindowWithoutScreen) ? stored : fallback, std::nullopt};
    if (Fits(stored, available.size()))
        return {stored, std::nullopt};
    // For example, a 1024 x 768 fallback in an 800 x 600 area at (0, 0) is cut to 800 x 600 at (0,
    // 0). A 640 x 480 fallback in a 1920 x 1040 area sits at (640, 280).
    const QSize size = fallback.boundedTo(available.size()).expandedTo(QSize(1, 1));
    const QPoint centred = available.topLeft() + QPoint((available.width() - size.width()) / 2,
                                                        (available.height() - size.height()) / 2);
    return {size, centred};
}

} // namespace orv
