/*
 * Reads single values from an ini file. lookUp scans the file line by line for the first matching
 * key in a matching section, and the typed readers build on ReadString, so each call opens and
 * parses the file afresh. A missing file, section or key yields the caller's default.
 */
#include "platform/ini_file.h"

#include "platform/text/latin1_case.h"

#include <charconv>
#include <fstream>
#include <optional>

namespace orv {

namespace {

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Every header line resets inSection, so a section may appear several times; the first matching
// key met in any of them wins.
std::optional<std::string> lookUp(const std::string& path, const std::string& section,
                                  const std::string& key)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        std::string t = trim(line);
        if (t.empty() || t[0] == ';')
            continue;
        if (t[0] == '[') {
            size_t close = t.find(']');
            // A header line without a closing ']' leaves the lines after it outside every section.
            inSection = close != std::string::npos && Latin1EqualsIgnoreCase(trim(t.substr(1, close - 1)), trim(section));
            continue;
        }
        if (!inSection)
            continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos || !Latin1EqualsIgnoreCase(trim(t.substr(0, eq)), trim(key)))
            continue;
        std::string value = trim(t.substr(eq + 1));
        // Quotes are removed only when both ends hold the same mark: "abc" gives abc, but "abc' is
        // kept whole.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

} // namespace

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const
{
    return lookUp(path_, section, key).value_or(defaultValue);
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const
{
    // An empty value counts as missing here, while ReadString returns it as an empty string.
    std::string v = ReadString(section, key, "");
    if (v.empty())
        return defaultValue;
    int base = 10;
    std::string digits = v;
    bool negative = false;
    // from_chars takes neither a '+' sign nor a base prefix, so the sign and a 0x or $ prefix are
    // stripped before parsing.
    if (digits[0] == '-' || digits[0] == '+') {
        negative = digits[0] == '-';
        digits.erase(0, 1);
    }
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.erase(0, 2);
    } else if (!digits.empty() && digits[0] == '$') {
        base = 16;
        digits.erase(0, 1);
    }
    long long n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n, base);
    // Magnitudes up to INT32_MAX + 1 are let through so that -2147483648 can be negated into
    // range; 2147483648 without a sign then fails the check below.
    if (ec != std::errc() || end != digits.data() + digits.size() || n > INT32_MAX + 1LL)
        return defaultValue;
    n = negative ? -n : n;
    if (n > INT32_MAX || n < INT32_MIN)
        return defaultValue;
    return static_cast<int>(n);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const
{
    // Any non-zero number is true; text such as yes does not parse, so it gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

} // namespace orv
