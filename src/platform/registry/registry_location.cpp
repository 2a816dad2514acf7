/*
 * Picks the registry store folder from the environment: an explicit override first, then the XDG
 * configuration base, then the home folder taken from HOME or the password database.
 */
#include "platform/registry/registry_location.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace orv {

namespace {
std::string fromEnvironment(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string homeFolder()
{
    std::string home = fromEnvironment("HOME");
    if (home.empty())
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
            home = pw->pw_dir;
    // With neither HOME nor a password entry, "." makes the store relative to the working folder.
    return home.empty() ? std::string(".") : home;
}
} // namespace

std::string RegistryStoreFolder()
{
    if (std::string dir = fromEnvironment("ORVRC_REGISTRY_DIR"); !dir.empty())
        return dir;
    std::string config = fromEnvironment("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') // relative paths are to be ignored
        config = homeFolder() + "/.config";
    return config + "/orvalen/registry";
}

} // namespace orv
