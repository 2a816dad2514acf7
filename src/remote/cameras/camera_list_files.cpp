/*
 * Reads camera records from remcams.def or received bytes as fixed-size blocks, and reads, checks
 * and rewrites ignore.cam. Both ignore-list readers share ReadIgnoreFile: the display read reports
 * failures through a string, and the read before a change throws, so an unreadable file is never
 * overwritten. A change runs ReadIgnoreListForChange, WithIgnoredName, then WriteIgnoreList.
 */
#include "remote/cameras/camera_list_files.h"

#include "platform/files/atomic_file.h"
#include "platform/files/file_error.h"
#include "platform/files/unique_fd.h"
#include "platform/text/latin1_case.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <cstring>
#include <fstream>
#include <vector>

namespace orv {

std::vector<CameraRecord> ReadCameraDefinitions(const std::string& path)
{
    std::vector<CameraRecord> records;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return records;
    std::vector<uint8_t> buffer(CameraRecord::kSize);
    // read fails on a short last block, so a partial record is never added.
    while (in.read(reinterpret_cast<char*>(buffer.data()), std::streamsize(buffer.size())))
        records.push_back(CameraRecord::FromBytes(buffer.data(), buffer.size()));
    return records;
}

std::vector<CameraRecord> ParseCameraDefinitions(const std::vector<uint8_t>& bytes)
{
    std::vector<CameraRecord> records;
    // at only grows while a whole record remains, so the subtraction cannot wrap. Example: 2 ×
    // kSize + 10 bytes give two records.
    for (size_t at = 0; bytes.size() - at >= CameraRecord::kSize; at += CameraRecord::kSize)
        records.push_back(CameraRecord::FromBytes(bytes.data() + at, CameraRecord::kSize));
    return records;
}

namespace {

enum class IgnoreFile { Missing, Read, Failed };

// The whole text of ignore.cam; on failure `text` is why, naming the file.
IgnoreFile ReadIgnoreFile(const std::string& path, std::string& text)
{
    const auto failed = [&](const std::string& reason) {
        text = "Cannot read \"" + path + "\": " + reason;
        return IgnoreFile::Failed;
    };
    // O_NONBLOCK keeps the open from waiting on a FIFO. The S_ISREG check then rejects it.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd)
        return errno == ENOENT ? IgnoreFile::Missing : failed(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return failed(std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        return failed(std::strerror(EISDIR));
    if (!S_ISREG(st.st_mode))
        return failed("not a regular file");
    if (static_cast<uint64_t>(st.st_size) > kMaxIgnoreFileBytes)
        return failed("larger than " + std::to_string(kMaxIgnoreFileBytes) + " bytes");
    // The read size is fixed by the size from fstat, so growth after that is not read.
    text.assign(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(std::strerror(errno));
        // The resize below drops the unfilled tail.
        if (n == 0)
            break; // it shrank meanwhile
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    return IgnoreFile::Read;
}

} // namespace

std::vector<std::string> ReadIgnoreList(const std::string& path, std::string* error)
{
    if (error)
        error->clear();
    std::string text;
    switch (ReadIgnoreFile(path, text)) {
    case IgnoreFile::Missing:
        return {};
    case IgnoreFile::Failed:
        if (error)
            *error = text;
        return {};
    case IgnoreFile::Read:
        break;
    }
    return SplitTextLines(text);
}

std::vector<std::string> SplitTextLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            // Empty lines in the middle are kept. Example: "a\r\n\nb" gives "a", "", "b".
            lines.push_back(line);
            line.clear();
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line.push_back(ch);
        }
    }
    // Without this test a text ending in a line end would add an extra empty line.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

bool IsIgnored(const std::vector<std::string>& ignoreList, std::string_view name)
{
    // This is a linear scan, so a lookup costs one comparison per line.
    for (const std::string& line : ignoreList)
        if (Latin1EqualsIgnoreCase(line, name))
            return true;
    return false;
}

std::vector<std::string> ReadIgnoreListForChange(const std::string& path)
{
    std::string text;
    switch (ReadIgnoreFile(path, text)) {
    case IgnoreFile::Missing:
        return {};
    case IgnoreFile::Failed:
        throw FileError(text);
    case IgnoreFile::Read:
        break;
    }
    return SplitTextLines(text);
}

std::vector<std::string> WithIgnoredName(std::vector<std::string> list, const std::string& name)
{
    list.push_back(name);
    // Empty lines are removed here, so a blank name is never written.
    std::erase_if(list, [](const std::string& line) { return line.empty(); });
    // stable_sort keeps names that differ only in case in list order. Since the new name was
    // pushed last, unique keeps the existing spelling. Example: {"Porch"} plus "porch" stays
    // {"Porch"}.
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
