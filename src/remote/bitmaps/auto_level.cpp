/*
 * Stretches each colour channel of a bitmap from its histogram. AutoLevel counts levels through
 * tfastbm, and FindChannelLevels picks each channel's low, middle and high levels from those
 * counts. MapChannelValue turns every level 0..255 into a lookup table, and a second pass rewrites
 * the pixels from those tables. If any channel yields no levels, the bitmap is returned before
 * anything is written.
 */
#include "remote/bitmaps/auto_level.h"

#include "remote/bitmaps/fast_bitmap.h"

#include <algorithm>
#include <cmath>

namespace orv {

std::optional<ChannelLevels> FindChannelLevels(const ChannelHistogram& h, uint64_t clipCount, int middleWeight)
{
    // Every scan stays within levels 1..254.
    int low = 1;
    uint64_t sum = 0;
    // The post-increment leaves low one past the level where the count first exceeds clipCount.
    // With clipCount 0 and the first pixels at level 10, low becomes 11.
    do {
        sum += h[static_cast<std::size_t>(low++)];
    } while (sum <= clipCount && low <= 254);
    if (sum <= clipCount)
        return std::nullopt;

    int high = 254;
    sum = 0;
    do {
        sum += h[static_cast<std::size_t>(high--)];
    } while (sum <= clipCount && high >= 1);
    // The sum is still within clipCount only when the scan ran through all of 1..254 without
    // exceeding it.
    if (sum <= clipCount || low >= high)
        return std::nullopt;

    uint64_t total = 0;
    for (int level = low; level <= high; ++level)
        total += h[static_cast<std::size_t>(level)];
    if (total == 0)
        return std::nullopt;

    int median = low;
    uint64_t accumulated = 0;
    // Like low, median ends one past the level whose count passes half of total.
    while (accumulated <= total / 2 && median <= high)
        accumulated += h[static_cast<std::size_t>(median++)];

    const int64_t weight = middleWeight;
    // Example: low 11, high 199, median 101 and weight 10 give (1010 + 10 × 105) / 20 = 103.
    const int64_t middle = (weight * median + (20 - weight) * ((low + high) / 2)) / 20;
    if (middle <= low || middle >= high)
        return std::nullopt;

    ChannelLevels levels;
    levels.low = low;
    levels.high = high;
    levels.middle = static_cast<int>(middle);
    // Both scales map their span onto 128 steps, so middle maps to 128 and high to 255 (128 +
    // 127).
    levels.lowerScale = 128.0 / (levels.middle - low);
    levels.upperScale = 128.0 / (high - levels.middle);
    return levels;
}

uint8_t MapChannelValue(int value, const ChannelLevels& levels)
{
    if (value < levels.low)
        return 0;
    if (value > levels.high)
        return 255;
    if (value <= levels.middle)
        return static_cast<uint8_t>(std::min<long>(128, std::lround((value - levels.low) * levels.lowerScale)));
    return static_cast<uint8_t>(
        std::min<long>(255, std::lround((value - levels.middle) * levels.upperScale) + 127));
}

void AutoLevel(QImage& bitmap, int clipPercent, int middleWeight)
{
    if (clipPercent < 0 || clipPercent > 100 || bitmap.isNull())
        return;
    tfastbm fast(&bitmap);
    const int width = fast.Width();
    const int height = fast.Height();

    ChannelHistogram red{}, green{}, blue{};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t color = fast.GetPixel(x, y);
            ++red[RedOf(color)];
            ++green[GreenOf(color)];
            ++blue[BlueOf(color)];
        }

    // Example: 100 × 100 pixels at clipPercent 50 give 10,000 × 50 / 2,500 = 200 pixels clipped at
    // each end.
    const uint64_t clipCount = uint64_t(width) * uint64_t(height) * uint64_t(clipPercent) / 2500;
    const auto redLevels = FindChannelLevels(red, clipCount, middleWeight);
    const auto greenLevels = FindChannelLevels(green, clipCount, middleWeight);
    const auto blueLevels = FindChannelLevels(blue, clipCount, middleWeight);
    if (!redLevels || !greenLevels || !blueLevels)
        return;

    // The tables are built once per level, so the pixel pass does no floating-point work.
    std::array<uint8_t, 256> mapRed{}, mapGreen{}, mapBlue{};
    for (int v = 0; v < 256; ++v) {
        mapRed[v] = MapChannelValue(v, *redLevels);
        mapGreen[v] = MapChannelValue(v, *greenLevels);
        mapBlue[v] = MapChannelValue(v, *blueLevels);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t color = fast.GetPixel(x, y);
            fast.SetPixel(x, y, ColorValue(mapRed[RedOf(color)], mapGreen[GreenOf(color)], mapBlue[BlueOf(color)]));
        }
}

} // namespace orv
