#include "settings/config_fields.h"

#include <charconv>
#include <functional>
#include <limits>
#include <map>

namespace orvtools {

namespace {

using orv::ConfigRecord;

struct Accessors {
    std::function<std::string(const ConfigRecord&)> get;
    // Returns false when the text is not a value of the field.
    std::function<bool(ConfigRecord&, const std::string&)> set;
};

bool ParseInt(const std::string& text, int32_t& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && stop == end && !text.empty();
}

Accessors Text(std::string (ConfigRecord::*get)() const, void (ConfigRecord::*set)(std::string_view))
{
    return {[get](const ConfigRecord& c) { return (c.*get)(); },
            [set](ConfigRecord& c, const std::string& v) {
                (c.*set)(v);
                return true;
            }};
}

Accessors Number(int32_t (ConfigRecord::*get)() const, void (ConfigRecord::*set)(int32_t))
{
    return {[get](const ConfigRecord& c) { return std::to_string((c.*get)()); },
            [set](ConfigRecord& c, const std::string& v) {
                int32_t n = 0;
                if (!ParseInt(v, n))
                    return false;
                (c.*set)(n);
                return true;
            }};
}

Accessors Flag(bool (ConfigRecord::*get)() const, void (ConfigRecord::*set)(bool))
{
    return {[get](const ConfigRecord& c) { return std::string((c.*get)() ? "1" : "0"); },
            [set](ConfigRecord& c, const std::string& v) {
                if (v != "0" && v != "1")
                    return false;
                (c.*set)(v == "1");
                return true;
            }};
}

struct Entry {
    ConfigField field;
    Accessors access;
};

const std::vector<Entry>& Table()
{
    static const std::vector<Entry> table = {
        {{"host", "host name or address"}, Text(&ConfigRecord::HostAddress, &ConfigRecord::SetHostAddress)},
        {{"port", "host's TCP port"}, Number(&ConfigRecord::HostPort, &ConfigRecord::SetHostPort)},
        {{"user", "login user name"}, Text(&ConfigRecord::UserName, &ConfigRecord::SetUserName)},
        {{"password", "login password"}, Text(&ConfigRecord::Password, &ConfigRecord::SetPassword)},
        {{"hostname", "name of the selected host entry"},
         Text(&ConfigRecord::SelectedHostName, &ConfigRecord::SetSelectedHostName)},
        {{"datafolder", "data folder"}, Text(&ConfigRecord::DataFolder, &ConfigRecord::SetDataFolder)},
        {{"refresh", "picture refresh interval, ms"},
         Number(&ConfigRecord::RefreshInterval, &ConfigRecord::SetRefreshInterval)},
        {{"autoconnect", "connect at start-up (0/1)"}, Flag(&ConfigRecord::AutoConnect, &ConfigRecord::SetAutoConnect)},
        {{"monitoringoff", "connect with monitoring off (0/1)"},
         Flag(&ConfigRecord::ConnectWithMonitoringOff, &ConfigRecord::SetConnectWithMonitoringOff)},
        {{"noversioncheck", "no new-version check at start-up (0/1)"},
         Flag(&ConfigRecord::NoVersionCheck, &ConfigRecord::SetNoVersionCheck)},
        {{"width", "main window width"}, Number(&ConfigRecord::WindowWidth, &ConfigRecord::SetWindowWidth)},
        {{"height", "main window height"}, Number(&ConfigRecord::WindowHeight, &ConfigRecord::SetWindowHeight)},
        {{"panel", "thumbnail panel width"}, Number(&ConfigRecord::PanelWidth, &ConfigRecord::SetPanelWidth)},
    };
    return table;
}

const Entry* Find(const std::string& name)
{
    for (const Entry& e : Table())
        if (name == e.field.name)
            return &e;
    return nullptr;
}

} // namespace

const std::vector<ConfigField>& ConfigFields()
{
    static const std::vector<ConfigField> fields = [] {
        std::vector<ConfigField> out;
        for (const Entry& e : Table())
            out.push_back(e.field);
        return out;
    }();
    return fields;
}

std::string ShowConfigField(const ConfigRecord& config, const std::string& name)
{
    const Entry* e = Find(name);
    return e ? e->access.get(config) : std::string();
}

std::string SetConfigField(ConfigRecord& config, const std::string& assignment)
{
    const size_t eq = assignment.find('=');
    if (eq == std::string::npos)
        return "expected name=value: " + assignment;
    const std::string name = assignment.substr(0, eq);
    const Entry* e = Find(name);
    if (!e)
        return "unknown field: " + name;
    if (!e->access.set(config, assignment.substr(eq + 1)))
        return "bad value for " + name + ": " + assignment.substr(eq + 1);
    return "";
}

} // namespace orvtools
