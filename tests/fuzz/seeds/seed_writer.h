// Writing seed files: <corpus folder>/<target>/seed-<name>.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace orvseeds {

// A function-local static, empty until main assigns the corpus folder; Write joins every path onto
// it.
inline std::filesystem::path& Root()
{
    static std::filesystem::path root;
    return root;
}

inline void Write(const std::string& target, const std::string& name, std::string_view bytes)
{
    const std::filesystem::path dir = Root() / target;
    // Creates the target folder if needed, and trunc replaces any earlier seed of the same name.
    std::filesystem::create_directories(dir);
    std::ofstream(dir / ("seed-" + name), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace orvseeds
