/*
 * Text helpers for the SMTP client that do no I/O. FoldHeader breaks long header values with CR LF
 * TAB. ScanAddressList pulls bare addresses out of a list header and passes each one through
 * UnfoldAddress. SenderAddress builds the bracketed MAIL FROM argument, and DotStuff escapes
 * leading dots in the message body. The remaining functions convert between line vectors and
 * single strings.
 */
#include "inet/smtp/smtp_text.h"

namespace orv {

std::string FoldHeader(std::string_view text, uint16_t width)
{
    if (width == 0)
        return std::string(text);
    std::string out;
    // Each fold adds three bytes (CR LF TAB), and there is at most one fold per width bytes.
    out.reserve(text.size() + 3 * (text.size() / width + 1));
    // count drops by one per byte and is reset only when a fold is written. With width 3, "a b c
    // d" gives "a b\r\n\tc d": the first blank comes before count reaches 0, so the break is taken
    // at the second blank.
    int count = width;
    for (size_t i = 0; i < text.size(); ++i) {
        char b = text[i];
        if (b == '\r' || b == '\n')
            b = ' ';
        --count;
        if (count <= 0 && (b == ' ' || b == '\t' || b == ',')) {
            if (b == ',')
                out += ',';
            // A break byte that is the last byte writes no fold, so the output never ends in CR LF
            // TAB.
            if (i + 1 < text.size()) {
                out += "\r\n\t";
                count = width;
            }
            continue;
        }
        out += b;
    }
    return out;
}

std::string UnfoldAddress(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // inRun collapses each run into one blank, so "a\r\n\tb" gives "a b". A blank already before
    // the run stays: "a \r\nb" gives "a  b".
    bool inRun = false;
    for (char b : text) {
        if (b == '\r' || b == '\n' || b == '\t') {
            if (!inRun)
                out += ' ';
            inRun = true;
            continue;
        }
        inRun = false;
        out += b;
    }
    return out;
}

std::vector<std::string> ScanAddressList(std::string_view t)
{
    std::vector<std::string> found;
    // [start, end) is the current address. end moves only over bytes above 32 while closed is
    // false, so trailing blanks and any text after ">" or after a closing comment are left out.
    size_t start = 0, end = 0;
    bool quoted = false, closed = false;
    int depth = 0;
    auto emit = [&] {
        if (start < end)
            found.push_back(UnfoldAddress(t.substr(start, end - start)));
    };
    for (size_t i = 0; i < t.size(); ++i) {
        const char b = t[i];
        if (b == '"')
            quoted = !quoted;
        // depth counts nested parentheses, and bytes inside a comment never move end. A comment
        // before any address text moves start past it; a comment after the text ends the address.
        if (depth > 0) {
            if (b == '(') {
                ++depth;
            } else if (b == ')' && --depth == 0) {
                if (start < end)
                    closed = true;
                else
                    start = i + 1;
            }
        } else if (b == '(') {
            depth = 1;
        } else if (b == '<') {
            start = end = i + 1;
        } else if (b == '>') {
            closed = true;
        } else if (b == ',' && !quoted) {
            emit();
            start = i + 1;
            closed = false;
        } else if (static_cast<signed char>(b) > 32) {
            if (!closed)
                end = i + 1;
        } else if (i == start) {
            start = i + 1; // leading blanks
        }
    }
    emit();
    return found;
}

std::string SenderAddress(std::string_view from)
{
    std::string_view t = from;
    if (!t.empty() && t.front() == '<')
        t.remove_prefix(1);
    if (!t.empty() && t.back() == '>')
        t.remove_suffix(1);
    if (!t.empty() && t.front() == '\x07')
        return UnfoldAddress(t.substr(1));
    // "Name <a@b>" lost its ">" above and becomes "a@b" here, so the result is "<a@b>".
    if (const size_t open = t.find('<'); open != std::string_view::npos) {
        t = t.substr(open + 1);
        if (const size_t close = t.find('>'); close != std::string_view::npos)
            t = t.substr(0, close);
    }
    return "<" + UnfoldAddress(t) + ">";
}

std::string DotStuff(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 16);
    // Starting as if after an LF lets a leading "." be doubled too: ".a\n.b" gives "..a\n..b".
    char previous = '\n';
    for (char b : text) {
        if (b == '.' && previous == '\n')
            out += '.';
        out += b;
        previous = b;
    }
    return out;
}

std::string JoinAddressLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines) {
        // The separator goes before every line but the first, even when the first is empty: {"",
        // "b"} gives ", b".
        if (!out.empty() || &line != &lines.front())
            out += ", ";
        out += line;
    }
    return out;
}

std::string ListText(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out.append(line).append("\r\n");
    return out;
}

std::vector<std::string> ListLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < text.size()) {
        const size_t eol = text.find_first_of("\r\n", i);
        if (eol == std::string_view::npos) {
            lines.emplace_back(text.substr(i));
            break;
        }
        lines.emplace_back(text.substr(i, eol - i));
        i = eol + 1;
        // A CR directly followed by an LF counts as one line end. "a\r\n\r\nb" gives "a", "", "b",
        // and "\r\r" gives two empty lines.
        if (text[eol] == '\r' && i < text.size() && text[i] == '\n')
            ++i;
    }
    return lines;
}

} // namespace orv
