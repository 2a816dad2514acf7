/*
 * Splits a header block into Header records and reads "key=value" parameters from a header's
 * parameter text. WalkHeaders takes the name before each colon, then one value token, then the
 * rest of the header up to the LF that starts a new header, so continuation lines land in params.
 * The records are views into the block, so the block must outlive them. FindParam and the name
 * helpers search the parameter text without regard to case, and valueAt reads either a quoted or a
 * bare value.
 */
#include "inet/mime/header_walk.h"

#include "platform/text/latin1_case.h"

namespace orv::mime {

namespace {

// Every byte from 0 to 32 counts alike, so blanks, tabs, CR and LF all end a value.
bool isSpaceOrControl(char c) { return static_cast<uint8_t>(c) <= 32; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A LF that ends a header: the next line starts with a character above 13
// that is not a blank (other lines continue the header).
bool endsHeader(std::string_view s, size_t lf)
{
    // A tab (9), CR, LF or blank after the LF continues the header. For example "\n\tcharset=x"
    // continues, while "\nX-Id: 1" ends it.
    return s[lf] == '\n' && lf + 1 < s.size() && static_cast<uint8_t>(s[lf + 1]) > 13 && s[lf + 1] != ' ';
}

size_t findNoCase(std::string_view hay, std::string_view needle, size_t from)
{
    if (needle.size() > hay.size())
        return std::string_view::npos;
    // Each window from `from` on is compared without regard to case, so a match inside a longer
    // word such as "filename=" is found too.
    for (size_t i = from; i + needle.size() <= hay.size(); ++i)
        if (Latin1EqualsIgnoreCase(hay.substr(i, needle.size()), needle))
            return i;
    return std::string_view::npos;
}

std::string valueAt(std::string_view params, size_t start)
{
    std::string_view rest = params.substr(start);
    // A quoted value with no closing quote runs to the end of params, because find returns npos
    // and substr then keeps the rest.
    if (!rest.empty() && rest[0] == '"') {
        rest.remove_prefix(1);
        return std::string(rest.substr(0, rest.find('"')));
    }
    size_t end = 0;
    while (end < rest.size() && !isSpaceOrControl(rest[end]) && rest[end] != ';')
        ++end;
    return std::string(rest.substr(0, end));
}

} // namespace

bool SameText(std::string_view a, std::string_view b) { return Latin1EqualsIgnoreCase(a, b); }

std::vector<Header> WalkHeaders(std::string_view block)
{
    std::vector<Header> headers;
    size_t pos = 0;
    size_t nextColon = 0; // kept between headers: a block of many lines finds each colon once
    while (pos < block.size()) {
        if (nextColon < pos || nextColon == 0)
            nextColon = block.find(':', pos);
        if (nextColon == std::string_view::npos)
            break;
        const std::string_view s = block.substr(pos);
        const size_t colon = nextColon - pos;
        Header h;
        size_t v = 1;
        // A line starting with a blank or control byte gets no name, and its value is read from
        // offset 1, so the colon found for it is not used here.
        if (!isSpaceOrControl(s[0])) {
            h.name = s.substr(0, colon);
            v = colon + 1;
            if (v < s.size() && s[v] == ' ')
                ++v;
        }
        while (v < s.size() && (s[v] == ' ' || s[v] == '\t'))
            ++v;
        size_t e = v;
        while (e < s.size() && !isSpaceOrControl(s[e]) && s[e] != ';')
            ++e;
        h.value = s.substr(v, e - v);

        size_t p = e;
        bool noParams = false;
        // This scans the separators after the value. If a header-ending LF comes before any other
        // byte, the header has no params. For "Content-Type: text/plain\r\nX: y", the value is
        // "text/plain", CR and LF are skipped, and the LF before 'X' ends the header.
        for (; p < s.size() && (isSpaceOrControl(s[p]) || s[p] == ';'); ++p) {
            if (endsHeader(s, p)) {
                noParams = true;
                break;
            }
        }
        if (noParams) {
            headers.push_back(h);
            pos += p + 1;
            continue;
        }
        // Otherwise params run to the LF that ends the header, or to the block's end when there is
        // none.
        size_t lf = p;
        while (lf < s.size() && !endsHeader(s, lf))
            ++lf;
        size_t end = lf;
        while (end > p && isSpaceOrControl(s[end - 1])) // the line end before the next header
            --end;
        h.params = s.substr(p, end - p);
        headers.push_back(h);
        // The last header of the block ends the walk here, since no LF follows it.
        if (lf >= s.size())
            break;
        pos += lf + 1;
    }
    return headers;
}

bool FindParam(std::string_view params, std::string_view key, std::string& value)
{
    const size_t at = findNoCase(params, key, 0);
    if (at == std::string_view::npos)
        return false;
    value = valueAt(params, at + key.size());
    return true;
}

std::vector<std::string> NameParams(std::string_view params)
{
    static constexpr std::string_view kName = "name=";
    std::vector<std::string> values;
    for (size_t at = findNoCase(params, kName, 0); at != std::string_view::npos;
         at = findNoCase(params, kName, at + 1)) {
        // A match preceded by a letter is skipped, and the search resumes one byte later.
        if (at == 0 || !isLetter(params[at - 1]))
            values.push_back(valueAt(params, at + kName.size()));
    }
    return values;
}

bool FirstNameParam(std::string_view params, std::string& value) { return FindParam(params, "name=", value); }

bool FirstNameParamThatCounts(std::string_view params, std::string& value)
{
    const size_t at = findNoCase(params, "name=", 0);
    if (at == std::string_view::npos || (at > 0 && isLetter(params[at - 1])))
        return false;
    // 5 is the length of "name=".
    value = valueAt(params, at + 5);
    return true;
}

} // namespace orv::mime
