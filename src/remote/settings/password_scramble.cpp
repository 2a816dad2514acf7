#include "remote/settings/password_scramble.h"

#include <algorithm>

namespace orv {

namespace {
// Adds sign * (i mod 4) to the byte at each position i counted from 1.
void shiftBytes(std::string& s, int sign)
{
    for (size_t i = 0; i < s.size(); ++i) {
        int step = static_cast<int>((i + 1) % 4) * sign;
        s[i] = static_cast<char>(static_cast<unsigned char>(s[i]) + step);
    }
}
} // namespace

std::string ScramblePassword(std::string_view text)
{
    std::string s(text.rbegin(), text.rend());
    shiftBytes(s, +1);
    return s;
}

std::string UnscramblePassword(std::string_view text)
{
    std::string s(text);
    shiftBytes(s, -1);
    std::reverse(s.begin(), s.end());
    return s;
}

} // namespace orv
