// The overall frames-per-second figure of the main window: frames counted
// between two samples on a monotonic clock, and the rate as text.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace orv {

// A rate in the general number format with three significant digits:
// fixed notation while the value has at most three digits before the point
// and is not below 0.00001, else scientific with a four-digit exponent
// ("12.3", "0.333", "1.23E+0003"); trailing zeros and a bare point dropped.
std::string FormatGeneral3(double value);

class FrameRateMeter {
public:
    // Seconds on a monotonic clock.
    using Clock = std::function<double()>;

    explicit FrameRateMeter(Clock clock = SteadySeconds());

    // Takes a sample: the first only stores the time; each later one gives
    // frames / seconds since the previous sample and restarts the count.
    // A clock that has not moved on (or went back) gives no rate and keeps
    // the previous sample and the frames counted.
    std::optional<double> Sample(int32_t& frames);

    // A new clock starts over: its first sample only takes the time.
    void SetClock(Clock clock)
    {
        clock_ = std::move(clock);
        last_.reset();
    }
    static Clock SteadySeconds();

private:
    Clock clock_;
    std::optional<double> last_;
};

} // namespace orv
