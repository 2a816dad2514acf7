// Where the main window opens in the normal state. A stored size comes from
// a file and may be damaged (1 x 16,384, 16,384 x 19, negative): one that
// does not fit the screen's available area, or is too small to use, gives
// way to the record's default size, centred in that area.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace orv {

// Below this a window shows nothing usable.
inline constexpr QSize kSmallestUsableWindow{160, 120};

struct WindowPlacement {
    QSize size;
    // Set when the window is placed by us (centred); unset leaves the place
    // to the window system, as for a stored size that fits.
    std::optional<QPoint> topLeft;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// The stored size when it fits `available` and is usable; else `fallback`
// (cut to the area when even that does not fit) centred in `available`.
// An empty `available` (no screen known) checks the sides only.
WindowPlacement PlaceNormalWindow(QSize stored, QSize fallback, const QRect& available);

} // namespace orv
