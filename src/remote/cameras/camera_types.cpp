/*
 * Loads camera-type records from a folder's ".cdf" files and finds them by name, ignoring case.
 * CdfFiles lists the matching regular files in sorted order. Load reads the first record of each
 * file and keeps its lower-cased name at the same index, so an index from Find also selects the
 * record.
 */
#include "remote/cameras/camera_types.h"

#include "platform/text/latin1_case.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace orv {

namespace {

bool HasCdfExtension(const std::string& name)
{
    // The name must be longer than four characters, so a file named just ".cdf" is skipped while
    // "a.cdf" is taken.
    return name.size() > 4 && Latin1EqualsIgnoreCase(std::string_view(name).substr(name.size() - 4), ".cdf");
}

std::vector<std::string> CdfFiles(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be read, or an error while iterating, ends the loop quietly with the
    // names found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        std::string name = it->path().filename().string();
        if (HasCdfExtension(name))
            names.push_back(std::move(name));
    }
    // Directory order is arbitrary; name order makes the first of two files
    // with the same type name win every time.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

void CameraTypeList::Load(const std::string& folder)
{
    names_.clear();
    records_.clear();
    for (const std::string& name : CdfFiles(folder)) {
        std::ifstream in(std::filesystem::path(folder) / name, std::ios::binary);
        if (!in)
            continue;
        std::vector<uint8_t> buffer(CameraTypeRecord::kSize, 0);
        in.read(reinterpret_cast<char*>(buffer.data()), std::streamsize(buffer.size()));
        // A 10-byte file gives got = 10, and the rest of buffer stays zero.
        const auto got = static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0));
        // The check comes before adding, so the throw leaves 600 types already loaded.
        if (records_.size() >= MaxTypes)
            throw std::runtime_error("Too many camera defs");
        records_.push_back(CameraTypeRecord::FromBytes(buffer.data(), got));
        names_.push_back(Latin1LowerCase(records_.back().Name()));
    }
}

int CameraTypeList::Find(std::string_view name) const
{
    const std::string key = Latin1LowerCase(name);
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == key)
            return static_cast<int>(i);
    return -1;
}

} // namespace orv
