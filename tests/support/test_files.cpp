/*
 * Whole-file reads and writes in binary mode, a sorted folder listing, and the paths of a scratch
 * folder kept by a QTemporaryDir.
 */
#include "support/test_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace orvtest {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves the stream failed, so the range is empty and the result
    // is "".
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool writeFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // close() flushes first, so a write that fails at the flush also shows in the returned state.
    out.close();
    return static_cast<bool>(out);
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return writeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code form: a missing or unreadable folder gives an empty list instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

ScratchFolder::ScratchFolder() = default;

std::string ScratchFolder::path() const { return dir_.path().toStdString(); }
std::string ScratchFolder::file(const std::string& name) const { return path() + "/" + name; }

} // namespace orvtest
