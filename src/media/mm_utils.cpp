/*
 * Implements the small helpers declared in the header; the functions stand alone and share no
 * state. The either-order range helpers sort their bounds before calling Clamp or InRange. The
 * memory helpers wrap the C library calls and skip them on a zero count. RoundHalfEven saturates
 * rather than overflowing, and MulDiv reports -1.
 */
#include "media/mm_utils.h"

#include "platform/files/join_path.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace orv::media {

int64_t ClampEitherOrder(int64_t value, int64_t bound1, int64_t bound2)
{
    if (bound1 > bound2)
        std::swap(bound1, bound2);
    return Clamp(value, bound1, bound2);
}

bool InRangeEitherOrder(int64_t value, int64_t bound1, int64_t bound2)
{
    if (bound1 > bound2)
        std::swap(bound1, bound2);
    return InRange(value, bound1, bound2);
}

void Swap16(int16_t& a, int16_t& b) { std::swap(a, b); }
void Swap32(int32_t& a, int32_t& b) { std::swap(a, b); }

void AddTo(int32_t& variable, int32_t delta)
{
    // The sum is taken as unsigned, so it wraps without signed overflow; INT32_MAX plus 1 gives
    // INT32_MIN.
    variable = static_cast<int32_t>(static_cast<uint32_t>(variable) + static_cast<uint32_t>(delta));
}

void FillBytes(void* dest, size_t count, uint8_t value)
{
    if (count)
        std::memset(dest, value, count);
}

void FillLongs(void* dest, size_t count, uint32_t value)
{
    auto* bytes = static_cast<unsigned char*>(dest);
    // Each word is copied with memcpy, so dest need not be aligned for 32-bit access; a count of 3
    // fills 12 bytes.
    for (size_t i = 0; i < count; ++i)
        std::memcpy(bytes + i * sizeof value, &value, sizeof value);
}

void MoveBytes(const void* source, void* dest, size_t count)
{
    if (count)
        std::memmove(dest, source, count);
}

bool CompareBytes(const void* a, const void* b, size_t count)
{
    return count == 0 || std::memcmp(a, b, count) == 0;
}

int64_t RoundHalfEven(double value)
{
    // Saturates instead of overflowing: NaN gives 0, out-of-range values the
    // nearest 64-bit bound.
    if (std::isnan(value))
        return 0;
    // 9.2e18 lies just below INT64_MAX (about 9.223e18), so any value that passes converts without
    // overflow.
    if (value >= 9.2e18)
        return INT64_MAX;
    if (value <= -9.2e18)
        return INT64_MIN;
    return static_cast<int64_t>(std::nearbyint(value)); // the default rounding mode is to nearest, ties to even
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    const int64_t product = static_cast<int64_t>(a) * b;
    // For a=7, b=1, c=2: the product is 7, q is 3 and r is 1. Twice 1 is not below 2, so q becomes
    // 4. For -7, r is -1 and q moves from -3 to -4.
    int64_t q = product / c;
    const int64_t r = product % c;
    // Half away from zero: compare twice the remainder with the divisor.
    if (2 * std::llabs(r) >= std::llabs(static_cast<int64_t>(c)))
        q += ((product < 0) != (c < 0)) ? -1 : 1;
    if (q > INT32_MAX || q < INT32_MIN)
        return -1;
    return static_cast<int32_t>(q);
}

long double Log10(long double value) { return std::log10(value); }

long double Power(long double base, long double exponent)
{
    return std::exp2(exponent * std::log2(base));
}

std::string CheckPath(const std::string& path, bool add)
{
    const bool ends = EndsWithSeparator(path);
    if (add)
        return ends ? path : path + '/';
    return ends ? path.substr(0, path.size() - 1) : path;
}

void* GlobalAllocMem(size_t n)
{
    // A zero-byte request asks for one byte, so a null result always means failure.
    void* p = std::calloc(n == 0 ? 1 : n, 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void GlobalFreeMem(void*& block)
{
    std::free(block);
    // Clearing the caller's pointer makes a second call on it free null, which std::free ignores.
    block = nullptr;
}

} // namespace orv::media
