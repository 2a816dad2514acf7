// A reader of ini files with the original platform's rules: sections and keys
// match case-insensitively, blanks around keys and values are dropped, a
// value in matching quotes loses them, and lines starting with ';' are
// comments. The file is read again at every call, as the platform did.
#pragma once

#include <string>

namespace orv {

class TIniFile {
public:
    explicit TIniFile(std::string path) : path_(std::move(path)) {}

    const std::string& FileName() const { return path_; }

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

private:
    std::string path_;
};

} // namespace orv
