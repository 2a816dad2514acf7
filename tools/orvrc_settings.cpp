// orvrc-settings: reads and writes the client's CONFIG record in the settings
// store, for scripts (the demo) until the Preferences dialog exists. Not a
// feature for users.
//
//   orvrc-settings show
//   orvrc-settings set host=127.0.0.1 port=8888 user=u password=p refresh=200 autoconnect=1
//
// The store and key are the client's: $ORVRC_REGISTRY_DIR (else the user's
// store), the key and root "orvrc.ini" of the program folder names. "set"
// starts from the stored record (its defaults when there is none), changes
// the fields named and writes the whole record back.
#include "remote/settings/registry_key_setting.h"
#include "remote/settings/tregconfig.h"
#include "settings/config_fields.h"
#include "tool_options.h"

#include <exception>
#include <iostream>
#include <sstream>
#include <string>

namespace {

void PrintUsage(std::ostream& out)
{
    out << "usage: orvrc-settings show\n"
           "       orvrc-settings set name=value...\n"
           "fields:\n";
    for (const orvtools::ConfigField& f : orvtools::ConfigFields())
        out << "  " << f.name << "\t" << f.meaning << "\n";
}

// The error's detail names the path and the reason where the store gives one.
std::string Reason(const std::exception& e)
{
    if (const auto* store = dynamic_cast<const orv::SettingsStoreError*>(&e))
        return std::string(store->what()) + ": " + store->detail();
    return e.what();
}

} // namespace

int main(int argc, char** argv)
{
    std::ostringstream usage;
    PrintUsage(usage);
    const orvtools::ToolOptions tool("orvrc-settings", usage.str());
    const std::vector<std::string> words = tool.Operands(argc, argv);
    const std::string command = words.empty() ? "" : words[0];
    if (command != "show" && command != "set")
        tool.Fail(command.empty() ? "give show or set" : "unknown command " + command);
    if (command == "show" && words.size() > 1)
        tool.Fail("show takes no fields");
    if (command == "set" && words.size() < 2)
        tool.Fail("give name=value");
    try {
        orv::SetRegistryKeySetting(orv::ReadRegistryKeyFromIni());
        orv::tregconfig store;
        orv::ConfigRecord config;
        store.ReadConfig(config);
        if (command == "show") {
            for (const orvtools::ConfigField& f : orvtools::ConfigFields())
                std::cout << f.name << "=" << orvtools::ShowConfigField(config, f.name) << "\n";
            return 0;
        }
        if (argc < 3) {
            PrintUsage(std::cerr);
            return 2;
        }
        for (int i = 2; i < argc; ++i) {
            const std::string error = orvtools::SetConfigField(config, argv[i]);
            if (!error.empty()) {
                std::cerr << "orvrc-settings: " << error << "\n";
                PrintUsage(std::cerr);
                return 2;
            }
        }
        store.WriteConfig(config);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "orvrc-settings: " << Reason(e) << "\n";
        return 1;
    }
}
