// fuzz-links: orv_fuzz_support orv_remote orv_platform
// "hosts.dat" as the Preferences dialog reads it: the host list loaded from
// the file, every host's fields as the dialog shows them, and the list
// saved again; a list saved and loaded again is the same list.
#include "fuzz/support/fuzz_env.h"
#include "remote/settings/host_list.h"

#include <cstdlib>
#include <stdexcept>

using namespace orvfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string folder = FreshFolder("hosts");
    const std::string path = folder + "/hosts.dat";
    WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    orv::HostList hosts;
    try {
        hosts.LoadFromFile(path);
    } catch (const std::runtime_error&) {
        return 0; // a damaged file: the dialog says so
    }
    for (int i = 0; i < hosts.Count(); ++i) {
        const orv::HostFileRecord& r = hosts.Object(i).Record;
        (void)hosts.IndexOf(hosts.Name(i));
        (void)r.Address();
        (void)r.Port();
        (void)r.UserName();
        (void)r.Password();
    }
    hosts.SaveToFile(path);
    orv::HostList again;
    again.LoadFromFile(path);
    if (again.Names() != hosts.Names())
        std::abort();
    for (int i = 0; i < hosts.Count(); ++i)
        if (!(again.Object(i).Record == hosts.Object(i).Record))
            std::abort();
    return 0;
}
