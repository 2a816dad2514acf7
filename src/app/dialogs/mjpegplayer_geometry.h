// The MJPEG player's arithmetic, apart from any widget: the size a frame is
// shown at, the two frame bevels around it, the play timer's interval and
// the speed hint, and the names of extracted frames.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <string>

namespace orv {

// The player's zoom modes.
inline constexpr int kPlayerFitAlways = -2;     // "Always fit to screen"
inline constexpr int kPlayerFitIfTooLarge = -1; // "Fit to screen if too large" (the start)
inline constexpr int kPlayerActualSize = 4;     // "Actual Size"

// The size a w x h frame is shown at in a scroll box of the given size.
// Actual size: the frame's own. The fit modes fill the box less 8 pixels
// each way, keeping the frame's shape exactly (the longer side fills the
// box, the other is rounded); "if too large" keeps the frame's own size when
// it is smaller than that both ways. nullopt when there is nothing to draw
// (an empty frame, or a box of 8 pixels or less in a fit mode).
std::optional<QSize> PlayerTargetSize(QSize frame, QSize box, int zoomMode);

struct PlayerBevelPlacement {
    bool shown = false;
    QRect inner; // Bevel8, lowered
    QRect outer; // Bevel9, raised
};
// The bevels around a picture at `origin` (its centred place in the box)
// of `target` size; hidden when the picture comes within 11 pixels of the
// box's left or top edge.
PlayerBevelPlacement PlacePlayerBevels(QPoint origin, QSize target);

// The play timer's interval for the speed slider's position: 3000 div
// position (a position below 1 counts as 1).
int PlayIntervalMs(int speed);

// "Playing Speed: 4 fps" for 250 ms: whole frames per second while the
// interval is at most a second, else the fraction in general form
// ("0.333333333333333").
std::string PlayingSpeedHint(int intervalMs);

// The name extracted frames of a recording start with: the recording's
// name without folders and without everything from its first "."; the whole
// name when that leaves nothing, so that recordings never share names.
std::string ExtractBaseName(const std::string& recordingName);

// base + "-" + n in five digits + ".jpg" ("cam1_0612-00001.jpg").
std::string ExtractedFileName(const std::string& base, int n);

} // namespace orv
