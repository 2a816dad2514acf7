// The image enhancer: automatic levels from the colour histograms. Each
// channel's darkest and brightest levels (after clipping a share of the
// pixels at each end) are stretched to 0 and 255, with the channel's middle
// level mapped to 128.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <optional>

namespace orv {

using ChannelHistogram = std::array<uint64_t, 256>;

struct ChannelLevels {
    int low = 0;
    int high = 0;
    int middle = 0;
    double lowerScale = 0; // 128 / (middle - low)
    double upperScale = 0; // 128 / (high - middle)
};

// The levels of one channel. low: the level after the first one at which the
// count from level 1 upward exceeds clipCount; high: the level below the first
// one at which the count from 254 downward exceeds it; middle: the weighted
// mean of the median of the counts between low and high (weight
// middleWeight / 20) and the centre (low + high) / 2. Levels 0 and 255 never
// count. No levels (nullopt) when the scans find nothing, when low >= high,
// when nothing lies between them, or when middle is not strictly between
// them: such a channel cannot be stretched.
std::optional<ChannelLevels> FindChannelLevels(const ChannelHistogram& histogram, uint64_t clipCount,
                                               int middleWeight);

// value < low -> 0; value > high -> 255; up to middle -> 0..128; above it
// -> 127..255.
uint8_t MapChannelValue(int value, const ChannelLevels& levels);

// Levels a 24-bit (or 8-bit) bitmap in place. The clip count is
// width x height x clipPercent / 2,500 pixels at each end (100 percent clips
// 4 percent). Left unchanged when clipPercent is outside 0..100 or when any
// channel has no levels. Raises BitmapError as tfastbm does.
void AutoLevel(QImage& bitmap, int clipPercent, int middleWeight);

} // namespace orv
