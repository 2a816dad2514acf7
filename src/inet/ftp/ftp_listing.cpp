#include "inet/ftp/ftp_listing.h"

namespace orv {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c, char lower) { return c == lower || c == static_cast<char>(lower - 'a' + 'A'); }

// Reads the line word by word: a word runs from the first character that is
// not a blank or tab to the next blank, tab or the end of the line.
class Words {
public:
    explicit Words(std::string_view line) : line_(line) {}

    std::string_view Next()
    {
        skipBlanks();
        const size_t start = pos_;
        while (pos_ < line_.size() && !isBlank(line_[pos_]))
            ++pos_;
        return line_.substr(start, pos_ - start);
    }

    // Everything after the blanks and tabs that follow the last word.
    std::string_view Rest()
    {
        skipBlanks();
        return line_.substr(pos_);
    }

private:
    void skipBlanks()
    {
        while (pos_ < line_.size() && isBlank(line_[pos_]))
            ++pos_;
    }

    std::string_view line_;
    size_t pos_ = 0;
};

// Words joined by one blank each (empty words included, as they come).
std::string joined(std::initializer_list<std::string_view> words)
{
    std::string out;
    bool first = true;
    for (std::string_view w : words) {
        if (!first)
            out += ' ';
        out.append(w);
        first = false;
    }
    return out;
}

} // namespace

int32_t ListingNumber(std::string_view word)
{
    size_t i = 0;
    const bool negative = !word.empty() && word[0] == '-';
    if (negative)
        i = 1;
    uint32_t value = 0;
    for (; i < word.size() && isDigit(word[i]); ++i)
        value = value * 10u + static_cast<uint32_t>(word[i] - '0');
    if (negative)
        value = 0u - value;
    return static_cast<int32_t>(value);
}

std::optional<FtpDirEntry> ParseListingLine(std::string_view line, bool longForm)
{
    if (longForm && line.size() >= 2 && isLetter(line[0], 't') && isLetter(line[1], 'o'))
        return std::nullopt;

    FtpDirEntry entry;
    entry.DirEntry.assign(line);
    if (!longForm) {
        entry.FileName.assign(line);
        return entry;
    }

    Words words(line);
    if (!line.empty() && isDigit(line[0])) {
        // DOS form: date, time, "<DIR>" or the size, then the name.
        const std::string_view date = words.Next();
        const std::string_view time = words.Next();
        const std::string_view sizeOrDir = words.Next();
        entry.FileTime = joined({date, time});
        if (!sizeOrDir.empty() && sizeOrDir[0] == '<')
            entry.IsDir = true;
        else
            entry.FileSize = ListingNumber(sizeOrDir);
        entry.FileName.assign(words.Rest());
        return entry;
    }

    // Unix form: mode, links, owner, group, size, three words of time, name.
    entry.IsDir = !line.empty() && line[0] == 'd';
    for (int i = 0; i < 4; ++i)
        words.Next();
    entry.FileSize = ListingNumber(words.Next());
    const std::string_view month = words.Next();
    const std::string_view day = words.Next();
    const std::string_view yearOrTime = words.Next();
    entry.FileTime = joined({month, day, yearOrTime});
    entry.FileName.assign(words.Rest());
    return entry;
}

} // namespace orv
