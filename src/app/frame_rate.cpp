/*
 * Formats rates with three significant digits and measures frames per second between two clock
 * samples. The meter keeps only the time of the last sample; the caller owns the frame count,
 * which Sample resets when it yields a rate.
 */
#include "app/frame_rate.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orv {

namespace {
// Drops trailing zeros of a fraction, and the point when nothing follows it.
std::string TrimFraction(std::string digits)
{
    // Without this check, an integer such as "100" would lose its zeros and become "1".
    if (digits.find('.') == std::string::npos)
        return digits;
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (!digits.empty() && digits.back() == '.')
        digits.pop_back();
    return digits;
}
} // namespace

std::string FormatGeneral3(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    if (value == 0)
        return "0";
    // Round to three significant digits first: the exponent is that of the
    // rounded value (999.6 is 1.00E+3).
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2e", std::fabs(value));
    const std::string scientific = buffer; // d.dde[+-]x
    const size_t e = scientific.find('e');
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const std::string sign = value < 0 ? "-" : "";
    // 12.345 gives "1.23e+01", exponent 1, so one decimal: "12.3". 99.96 rounds to exponent 2 and
    // prints with "%.0f" as "100".
    if (exponent < 3 && std::fabs(value) >= 0.00001) {
        const int decimals = std::max(0, 2 - exponent);
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
        return sign + TrimFraction(buffer);
    }
    std::snprintf(buffer, sizeof buffer, "%04d", std::abs(exponent));
    // 999.6 gives "1.00e+03" and becomes "1E+0003"; 0.000001 fails the lower bound and becomes
    // "1E-0006".
    return sign + TrimFraction(scientific.substr(0, e)) + "E" + (exponent < 0 ? "-" : "+") + buffer;
}

FrameRateMeter::FrameRateMeter(Clock clock) : clock_(std::move(clock)) {}

FrameRateMeter::Clock FrameRateMeter::SteadySeconds()
{
    return [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
}

std::optional<double> FrameRateMeter::Sample(int32_t& frames)
{
    const double now = clock_();
    if (!last_) {
        last_ = now;
        return std::nullopt;
    }
    const double seconds = now - *last_;
    // Also refuses a NaN difference, which no comparison passes.
    if (!(seconds > 0))
        return std::nullopt;
    const double rate = frames / seconds;
    frames = 0;
    last_ = now;
    return rate;
}

} // namespace orv
