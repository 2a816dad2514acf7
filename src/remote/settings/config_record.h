// The main settings record, registry value "CONFIG" (2,944 bytes): the host
// and login, the refresh interval, the window geometry and behaviour options.
#pragma once

#include "remote/settings/record_fields.h"

namespace orv {

// Byte layout of CONFIG. Bytes not named here are carried unchanged.
struct ConfigLayout {
    static constexpr size_t kSize = 2944;
    static constexpr BoolField NoVersionCheck{0};
    static constexpr Int32Field PanelWidth{4};
    static constexpr Int32Field OverallFpsChecked{332};
    static constexpr Int32Field WindowWidth{592};
    static constexpr Int32Field WindowHeight{596};
    static constexpr StringField SelectedHostName{608, 255};
    static constexpr StringField HostAddress{864, 255};
    static constexpr Int32Field HostPort{1120};
    static constexpr StringField UserName{1124, 255};
    static constexpr StringField Password{1380, 255};
    static constexpr StringField DataFolder{1636, 255};
    static constexpr StringField ThirdLoginString{1892, 255};
    static constexpr Int32Field RefreshInterval{2916};
    static constexpr BoolField AutoConnect{2932};
    static constexpr BoolField ConnectWithMonitoringOff{2933};
};

class ConfigRecord : public FixedRecord<ConfigLayout::kSize> {
public:
    using L = ConfigLayout;
    static constexpr const char* kValueName = "CONFIG";

    // The defaults table.
    ConfigRecord();

    // Non-zero: no check for a newer version at start-up.
    bool NoVersionCheck() const { return get<L::NoVersionCheck>(); }
    void SetNoVersionCheck(bool v) { set<L::NoVersionCheck>(v); }

    // Width in pixels of the right-hand thumbnail panel.
    int32_t PanelWidth() const { return get<L::PanelWidth>(); }
    void SetPanelWidth(int32_t v) { set<L::PanelWidth>(v); }

    // The "Overall Frames Per Sec (OFPS)" menu item: stored as 1 or 0.
    bool OverallFpsChecked() const { return get<L::OverallFpsChecked>() == 1; }
    void SetOverallFpsChecked(bool v) { set<L::OverallFpsChecked>(int32_t(v ? 1 : 0)); }

    // Main window size in the normal state.
    int32_t WindowWidth() const { return get<L::WindowWidth>(); }
    void SetWindowWidth(int32_t v) { set<L::WindowWidth>(v); }
    int32_t WindowHeight() const { return get<L::WindowHeight>(); }
    void SetWindowHeight(int32_t v) { set<L::WindowHeight>(v); }

    // The key of the selected host's entry in "hosts.dat".
    std::string SelectedHostName() const { return get<L::SelectedHostName>(); }
    void SetSelectedHostName(std::string_view v) { set<L::SelectedHostName>(v); }

    // Host name or dotted address; empty = no host defined yet.
    std::string HostAddress() const { return get<L::HostAddress>(); }
    void SetHostAddress(std::string_view v) { set<L::HostAddress>(v); }

    int32_t HostPort() const { return get<L::HostPort>(); }
    void SetHostPort(int32_t v) { set<L::HostPort>(v); }

    // Login strings sent in every request; the password as typed.
    std::string UserName() const { return get<L::UserName>(); }
    void SetUserName(std::string_view v) { set<L::UserName>(v); }
    std::string Password() const { return get<L::Password>(); }
    void SetPassword(std::string_view v) { set<L::Password>(v); }
    std::string ThirdLoginString() const { return get<L::ThirdLoginString>(); }
    void SetThirdLoginString(std::string_view v) { set<L::ThirdLoginString>(v); }

    // Data folder handed to the camera manager at every connect.
    std::string DataFolder() const { return get<L::DataFolder>(); }
    void SetDataFolder(std::string_view v) { set<L::DataFolder>(v); }

    // The stored picture refresh interval in milliseconds, as the Preferences
    // dialog wrote it (0 on a fresh installation).
    int32_t RefreshInterval() const { return get<L::RefreshInterval>(); }
    void SetRefreshInterval(int32_t v) { set<L::RefreshInterval>(v); }

    // The interval cameras poll at: a stored value of 0 or less would leave a
    // camera's timer idle after its first picture, so it polls once a second.
    static constexpr int32_t kFallbackRefreshInterval = 1000;
    int32_t EffectiveRefreshInterval() const
    {
        int32_t v = RefreshInterval();
        return v > 0 ? v : kFallbackRefreshInterval;
    }

    bool AutoConnect() const { return get<L::AutoConnect>(); }
    void SetAutoConnect(bool v) { set<L::AutoConnect>(v); }

    // Set: connect with monitoring off (the inverse of "Monitoring enabled on connect").
    bool ConnectWithMonitoringOff() const { return get<L::ConnectWithMonitoringOff>(); }
    void SetConnectWithMonitoringOff(bool v) { set<L::ConnectWithMonitoringOff>(v); }
};

} // namespace orv
