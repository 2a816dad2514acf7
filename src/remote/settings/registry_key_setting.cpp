/*
 * Holds the program-wide key in a function-local static, set to the default on first use, and
 * reads the two [system] entries of orvrc.ini in the program folder. Each read opens the ini file
 * afresh.
 */
#include "remote/settings/registry_key_setting.h"

#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/files/join_path.h"

#include <algorithm>

namespace orv {

namespace {
std::string& keySetting()
{
    // Initialised on the first call, not at program start.
    static std::string key = kDefaultRegistryKey;
    return key;
}
} // namespace

std::string RegistryKeySetting() { return keySetting(); }

void SetRegistryKeySetting(std::string key) { keySetting() = std::move(key); }

std::string OrvrcIniPath() { return JoinPath(ProgramFolder(), "orvrc.ini"); }

std::string ReadRegistryKeyFromIni()
{
    return TIniFile(OrvrcIniPath()).ReadString("system", "regkey", kDefaultRegistryKey);
}

RegistryRoot ReadRegistryRootFromIni()
{
    std::string v = TIniFile(OrvrcIniPath()).ReadString("system", "use_HKEY_MACHINE", "false");
    // Lower-cases only the ASCII letters A-Z, so "TRUE" or "True" matches but " true" with a space
    // does not.
    std::transform(v.begin(), v.end(), v.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return v == "true" ? RegistryRoot::LocalMachine : RegistryRoot::CurrentUser;
}

} // namespace orv
