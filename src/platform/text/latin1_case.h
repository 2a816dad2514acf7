// Case folding of single-byte (Latin-1) text: the one comparison for every
// name the program matches without regard to case (ini sections and keys,
// registry keys and values, camera-type names, the camera names of
// ignore.cam, "*.CDF").
#pragma once

#include <string>
#include <string_view>

namespace orv {

inline char Latin1Lower(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char>(c + 32);
    return ch;
}

inline char Latin1Upper(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char>(c - 32);
    return ch;
}

inline std::string Latin1LowerCase(std::string_view text)
{
    std::string out(text);
    for (char& ch : out)
        ch = Latin1Lower(ch);
    return out;
}

inline bool Latin1EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Latin1Lower(a[i]) != Latin1Lower(b[i]))
            return false;
    return true;
}

} // namespace orv
