// Files and folders for tests: whole-file reads and writes, and a scratch
// folder that goes away with the test.
#pragma once

#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvtest {

// Every byte of the file; "" when it cannot be read.
std::string readFile(const std::string& path);

// Creates or truncates the file and writes exactly these bytes; false when
// it cannot (the test then says so).
bool writeFile(const std::string& path, std::string_view bytes);
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// The names in a folder, hidden ones too, sorted (a temporary file left
// behind shows here).
std::vector<std::string> folderEntries(const std::string& folder);

// An empty folder of its own, removed with everything in it at the end of
// the scope.
class ScratchFolder {
public:
    ScratchFolder();
    bool valid() const { return dir_.isValid(); }
    std::string path() const;
    std::string file(const std::string& name) const; // path() + "/" + name

private:
    QTemporaryDir dir_;
};

} // namespace orvtest
