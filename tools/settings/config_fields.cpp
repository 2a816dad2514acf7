/*
 * Builds one table of the settings record's fields, each pairing a name and meaning with the
 * record's getter and setter through member-function pointers, and answers the three public calls
 * from it. The four helpers differ only in how they turn the record's value into command-line text
 * and back. The entry order is the order Fields() returns.
 */
#include "settings/config_fields.h"

namespace orvtools {

namespace {

using orv::ConfigRecord;
using Entry = FieldEntry<ConfigRecord>;

// Record text is Windows-1252, so reading converts to UTF-8 and writing converts back.
// RecordTextMisfit is the check, so Set rejects a value holding a character Windows-1252 lacks
// before the setter runs. That is why the setter can always report success.
Entry Text(NamedField field, std::string (ConfigRecord::*get)() const, void (ConfigRecord::*set)(std::string_view))
{
    return {field, [get](const ConfigRecord& c) { return ArgumentText((c.*get)()); },
            [set](ConfigRecord& c, const std::string& v) {
                (c.*set)(RecordText(v));
                return true;
            },
            RecordTextMisfit};
}

// A folder: the file system's bytes, as given.
Entry Path(NamedField field, std::string (ConfigRecord::*get)() const, void (ConfigRecord::*set)(std::string_view))
{
    // No conversion and no check: the folder's bytes go into and come out of the record unchanged.
    return {field, [get](const ConfigRecord& c) { return (c.*get)(); },
            [set](ConfigRecord& c, const std::string& v) {
                (c.*set)(v);
                return true;
            }};
}

Entry Number(NamedField field, int32_t (ConfigRecord::*get)() const, void (ConfigRecord::*set)(int32_t))
{
    return {field, [get](const ConfigRecord& c) { return std::to_string((c.*get)()); },
            [set](ConfigRecord& c, const std::string& v) {
                int32_t n = 0;
                // ParseInt32 takes the whole text or nothing. "8080" sets 8080, while "", " 80",
                // "+80" or "80ms" leave the record as it was, and Set answers "bad value for port:
                // +80".
                if (!ParseInt32(v, n))
                    return false;
                (c.*set)(n);
                return true;
            }};
}

Entry Flag(NamedField field, bool (ConfigRecord::*get)() const, void (ConfigRecord::*set)(bool))
{
    return {field, [get](const ConfigRecord& c) { return std::string((c.*get)() ? "1" : "0"); },
            [set](ConfigRecord& c, const std::string& v) {
                // Only the exact texts "0" and "1" count; "true" or "01" is a bad value.
                if (v != "0" && v != "1")
                    return false;
                (c.*set)(v == "1");
                return true;
            }};
}

const FieldTable<ConfigRecord>& Table()
{
    // A function-local static is built on the first call, only once even with several threads.
    // Lookups compare exact names and stop at the first match.
    static const FieldTable<ConfigRecord> table({
        Text({"host", "host name or address"}, &ConfigRecord::HostAddress, &ConfigRecord::SetHostAddress),
        Number({"port", "host's TCP port"}, &ConfigRecord::HostPort, &ConfigRecord::SetHostPort),
        Text({"user", "login user name"}, &ConfigRecord::UserName, &ConfigRecord::SetUserName),
        Text({"password", "login password"}, &ConfigRecord::Password, &ConfigRecord::SetPassword),
        Text({"hostname", "name of the selected host entry"}, &ConfigRecord::SelectedHostName,
             &ConfigRecord::SetSelectedHostName),
        Path({"datafolder", "data folder"}, &ConfigRecord::DataFolder, &ConfigRecord::SetDataFolder),
        Number({"refresh", "picture refresh interval, ms"}, &ConfigRecord::RefreshInterval,
               &ConfigRecord::SetRefreshInterval),
        Flag({"autoconnect", "connect at start-up (0/1)"}, &ConfigRecord::AutoConnect, &ConfigRecord::SetAutoConnect),
        Flag({"monitoringoff", "connect with monitoring off (0/1)"}, &ConfigRecord::ConnectWithMonitoringOff,
             &ConfigRecord::SetConnectWithMonitoringOff),
        Flag({"noversioncheck", "no new-version check at start-up (0/1)"}, &ConfigRecord::NoVersionCheck,
             &ConfigRecord::SetNoVersionCheck),
        Number({"width", "main window width"}, &ConfigRecord::WindowWidth, &ConfigRecord::SetWindowWidth),
        Number({"height", "main window height"}, &ConfigRecord::WindowHeight, &ConfigRecord::SetWindowHeight),
        Number({"panel", "thumbnail panel width"}, &ConfigRecord::PanelWidth, &ConfigRecord::SetPanelWidth),
    });
    return table;
}

} // namespace

const std::vector<ConfigField>& ConfigFields() { return Table().Fields(); }

std::string ShowConfigField(const ConfigRecord& config, const std::string& name)
{
    return Table().Show(config, name);
}

std::string SetConfigField(ConfigRecord& config, const std::string& assignment)
{
    // Set splits at the first "=", so "password=a=b" stores "a=b", and "port=" fails as a bad
    // value.
    return Table().Set(config, assignment);
}

} // namespace orvtools
