// fuzz-links: orv_fuzz_support orv_remote orv_platform
// "orvrc.ini" as the start-up reads it: [system] checkdup, regkey and
// use_HKEY_MACHINE, then the settings store opened at the key it names, the
// records read and CONFIG written back. Whatever the key says, the store
// writes nothing outside its own folder.
#include "fuzz/support/fuzz_env.h"
#include "platform/ini_file.h"
#include "remote/settings/registry_key_setting.h"
#include "remote/settings/tregconfig.h"

#include <cstdlib>
#include <filesystem>
#include <set>

using namespace orvfuzz;
namespace fs = std::filesystem;

namespace {

std::set<std::string> Entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartQt();
    FreshStore();
    WriteFile(orv::OrvrcIniPath(), std::string_view(reinterpret_cast<const char*>(data), size));
    const fs::path scratch = fs::path(StoreFolder()).parent_path();
    const std::set<std::string> before = Entries(scratch);

    const orv::TIniFile ini(orv::OrvrcIniPath());
    (void)ini.ReadString("system", "checkdup", "true");
    (void)ini.ReadInteger("system", "regkey", 0);
    (void)ini.ReadBool("system", "use_HKEY_MACHINE", false);
    orv::SetRegistryKeySetting(orv::ReadRegistryKeyFromIni());
    (void)orv::ReadRegistryRootFromIni();
    orv::tregconfig store;
    orv::ConfigRecord config;
    orv::ExtraRecord extra;
    try {
        store.ReadConfig(config);
        store.WriteConfig(config);
        store.ReadExtra(extra);
    } catch (const std::exception&) {
        // "Init Error": the start-up names the path and the reason
    }
    if (Entries(scratch) != before)
        std::abort(); // the key reached outside the store
    return 0;
}
