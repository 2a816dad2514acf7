// The multimedia library's small helpers: integer helpers, rounding, the
// base-10 logarithm and power, the folder-separator helper and zero-filled
// blocks. The clamp here is the library's own rule (the low bound wins when
// the bounds are crossed), not std::clamp, which requires low <= high.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace orv::media {

inline int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
inline int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }

// low when value < low, else the smaller of value and high. The value's type
// is the type of the arithmetic.
template <class T> T Clamp(T value, std::type_identity_t<T> low, std::type_identity_t<T> high)
{
    return value < low ? low : (value < high ? value : high);
}
// The same with the bounds in either order.
int64_t ClampEitherOrder(int64_t value, int64_t bound1, int64_t bound2);

// low <= value <= high.
inline bool InRange(int64_t value, int64_t low, int64_t high) { return low <= value && value <= high; }
bool InRangeEitherOrder(int64_t value, int64_t bound1, int64_t bound2);

void Swap16(int16_t& a, int16_t& b);
void Swap32(int32_t& a, int32_t& b);
// variable += delta (wrapping as 32-bit arithmetic does).
void AddTo(int32_t& variable, int32_t delta);

void FillBytes(void* dest, size_t count, uint8_t value);
void FillLongs(void* dest, size_t count, uint32_t value); // count 32-bit words
void MoveBytes(const void* source, void* dest, size_t count); // areas may overlap
bool CompareBytes(const void* a, const void* b, size_t count); // true when equal

// Round to nearest, halves to even (0.5 -> 0, 1.5 -> 2, 2.5 -> 2); beyond
// the 64-bit range it saturates, NaN gives 0.
int64_t RoundHalfEven(double value);
// a * b / c with a 64-bit intermediate, rounded half away from zero; -1 when
// c is 0.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

long double Log10(long double value);
// base ^ exponent, as 2 ^ (exponent * log2(base)).
long double Power(long double base, long double exponent);

// With add, a "/" is appended unless the path already ends in a separator
// ("/" or a stored "\"); without, one trailing separator is removed.
std::string CheckPath(const std::string& path, bool add);

// A zero-filled block of n bytes; throws std::bad_alloc when there is no
// memory for it.
void* GlobalAllocMem(size_t n);
// Frees a block of GlobalAllocMem and clears the pointer.
void GlobalFreeMem(void*& block);

} // namespace orv::media
