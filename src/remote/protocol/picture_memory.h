// The memory the pictures of one connection to a host may take together:
// each camera's decoded picture, the JPEG bytes it keeps, and the buffers of
// the picture replies on their way. What would pass the budget is refused
// before it is allocated; what is held already is counted as it stands.
#pragma once

#include <algorithm>
#include <cstdint>

namespace orv {

class PictureMemory {
public:
    static constexpr int64_t kDefaultBudget = int64_t{1} << 30;

    void SetBudget(int64_t bytes) { budget_ = bytes; }
    int64_t Budget() const { return budget_; }
    int64_t Used() const { return used_; }
    int64_t Left() const { return budget_ - used_; }
    // The most ever used at once.
    int64_t Peak() const { return peak_; }

    // Takes the bytes when they fit in what is left; false, taking nothing,
    // when they would pass the budget.
    bool TryTake(int64_t bytes)
    {
        if (bytes > Left())
            return false;
        Take(bytes);
        return true;
    }
    // Counts bytes that are held already, whatever the budget says.
    void Take(int64_t bytes)
    {
        used_ += bytes;
        peak_ = std::max(peak_, used_);
    }
    void Give(int64_t bytes) { used_ -= bytes; }

private:
    int64_t budget_ = kDefaultBudget;
    int64_t used_ = 0;
    int64_t peak_ = 0;
};

} // namespace orv
