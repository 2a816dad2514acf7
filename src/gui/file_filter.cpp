/*
 * Parses "description|patterns" filter strings into entries, each with its non-blank patterns.
 * Matches file names against those wildcard patterns without regard to case. Builds Qt dialog
 * filter strings with each pattern also in lower and upper case, and appends a default extension
 * to a bare name.
 */
#include "gui/file_filter.h"

#include "gui/canvas.h"

#include <QRegularExpression>

namespace orv::gui {

namespace {

// Empty pieces are kept, so "a||b" gives "a", "", "b", a trailing separator gives a trailing empty
// string, and empty text gives one empty string.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

std::string Trimmed(const std::string& text)
{
    // Only spaces are trimmed; tabs and other whitespace stay.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

bool FileFilterEntry::Matches(const std::string& fileName) const
{
    const QString name = ToQString(fileName);
    for (const std::string& pattern : patterns) {
        // "*.*" and "*" match any name, including one without a dot, which the wildcard form of
        // "*.*" would not.
        if (pattern == "*.*" || pattern == "*")
            return true;
        // The wildcard expression is anchored to the whole name, so "*.cdf" does not match
        // "a.cdf.bak".
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(ToQString(pattern)),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(name).hasMatch())
            return true;
    }
    return false;
}

std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter)
{
    std::vector<FileFilterEntry> entries;
    const std::vector<std::string> parts = Split(filter, '|');
    // Pieces are read in pairs, and a final description with no pattern piece is dropped:
    // "A|*.a|B" gives one entry.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        FileFilterEntry entry{Trimmed(parts[i]), {}};
        for (const std::string& p : Split(parts[i + 1], ';'))
            if (std::string pattern = Trimmed(p); !pattern.empty())
                entry.patterns.push_back(pattern);
        // A description whose patterns are all blank is dropped.
        if (!entry.patterns.empty())
            entries.push_back(std::move(entry));
    }
    return entries;
}

QStringList QtNameFilters(const std::string& filter)
{
    QStringList out;
    for (const FileFilterEntry& entry : ParseFileFilter(filter)) {
        QStringList patterns;
        for (const std::string& p : entry.patterns) {
            const QString pattern = ToQString(p);
            // "*.CDF" becomes "*.CDF *.cdf". A case form already in the list is skipped, so "*.*"
            // appears once.
            for (const QString& variant : {pattern, pattern.toLower(), pattern.toUpper()})
                if (!patterns.contains(variant))
                    patterns << variant;
        }
        out << ToQString(entry.description) + " (" + patterns.join(u' ') + ")";
    }
    return out;
}

std::string ApplyDefaultExt(const std::string& name, const std::string& ext)
{
    if (name.empty() || ext.empty())
        return name;
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    // Only a dot after the last "/" counts as an extension. "dir.v2/file" gets one added, while
    // "a.txt" and "file." are returned unchanged.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return name;
    // A leading dot on ext is dropped, so ".cdf" and "cdf" both give "name.cdf".
    return name + "." + (ext.front() == '.' ? ext.substr(1) : ext);
}

} // namespace orv::gui
