// fuzz-links: orv_fuzz_support orv_remote orv_platform
// "ignore.cam" as the program reads it: the names of the hidden cameras at
// Connect, and the Ignore command's change (read, add a name, write back);
// a list written and read again is the same list.
#include "fuzz/support/fuzz_env.h"
#include "platform/files/file_error.h"
#include "remote/cameras/camera_list_files.h"

#include <cstdlib>

using namespace orvfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FreshFolder("ignore") + "/ignore.cam";
    WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    const std::vector<std::string> hidden = orv::ReadIgnoreList(path);
    for (const char* name : {"Gate", "gate", "", "Hall"})
        (void)orv::IsIgnored(hidden, name);
    std::vector<std::string> names;
    try {
        names = orv::WithIgnoredName(orv::ReadIgnoreListForChange(path), "Gate");
        orv::WriteIgnoreList(path, names);
    } catch (const orv::FileError&) {
        return 0;
    }
    if (orv::WithIgnoredName(orv::ReadIgnoreListForChange(path), "Gate") != names)
        std::abort(); // the command's change is stable
    return 0;
}
