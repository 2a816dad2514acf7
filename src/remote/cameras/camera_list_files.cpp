#include "remote/cameras/camera_list_files.h"

#include "platform/files/atomic_file.h"
#include "platform/files/file_error.h"
#include "platform/text/latin1_case.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace orv {

std::vector<CameraRecord> ReadCameraDefinitions(const std::string& path)
{
    std::vector<CameraRecord> records;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return records;
    std::vector<uint8_t> buffer(CameraRecord::kSize);
    while (in.read(reinterpret_cast<char*>(buffer.data()), std::streamsize(buffer.size())))
        records.push_back(CameraRecord::FromBytes(buffer.data(), buffer.size()));
    return records;
}

std::vector<CameraRecord> ParseCameraDefinitions(const std::vector<uint8_t>& bytes)
{
    std::vector<CameraRecord> records;
    for (size_t at = 0; bytes.size() - at >= CameraRecord::kSize; at += CameraRecord::kSize)
        records.push_back(CameraRecord::FromBytes(bytes.data() + at, CameraRecord::kSize));
    return records;
}

std::vector<std::string> ReadIgnoreList(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return SplitTextLines(text);
}

std::vector<std::string> SplitTextLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            lines.push_back(line);
            line.clear();
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line.push_back(ch);
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

bool IsIgnored(const std::vector<std::string>& ignoreList, std::string_view name)
{
    for (const std::string& line : ignoreList)
        if (Latin1EqualsIgnoreCase(line, name))
            return true;
    return false;
}

std::vector<std::string> ReadIgnoreListForChange(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec)
        return {};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileError("Cannot read \"" + path + "\": " + std::strerror(errno));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw FileError("Cannot read \"" + path + "\": " + std::strerror(errno));
    return SplitTextLines(text);
}

std::vector<std::string> WithIgnoredName(std::vector<std::string> list, const std::string& name)
{
    list.push_back(name);
    std::erase_if(list, [](const std::string& line) { return line.empty(); });
    std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
        return Latin1LowerCase(a) < Latin1LowerCase(b);
    });
    list.erase(std::unique(list.begin(), list.end(),
                           [](const std::string& a, const std::string& b) { return Latin1EqualsIgnoreCase(a, b); }),
               list.end());
    return list;
}

void WriteIgnoreList(const std::string& path, const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + "\r\n";
    ReplaceFileAtomically(path, text.data(), text.size());
}

} // namespace orv
