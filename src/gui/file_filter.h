// File-dialog filters as the forms write them: "Description|patterns" pairs
// joined by "|", several patterns in one pair separated by ";", e.g.
// "Camera Definitions|*.CDF|All files|*.*". Patterns match file names
// without regard to case, as on the original platform, so "*.CDF" also
// finds "front.cdf".
#pragma once

#include <QStringList>
#include <string>
#include <vector>

namespace orv::gui {

struct FileFilterEntry {
    std::string description;
    std::vector<std::string> patterns;
    // Whether a file name (no folder) matches one of the patterns.
    bool Matches(const std::string& fileName) const;
};

// The pairs in order; a description without patterns is dropped.
std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter);

// The filters for a Qt file dialog, e.g. "Camera Definitions (*.CDF *.cdf)":
// each pattern also in lower and upper case, so that a dialog that compares
// with case still finds every file.
QStringList QtNameFilters(const std::string& filter);

// name + "." + ext when the name's last component has no extension and ext
// is not empty.
std::string ApplyDefaultExt(const std::string& name, const std::string& ext);

} // namespace orv::gui
