// Settings record "FTPSETTINGS" (2,306 bytes), edited only by the "FTP Global
// Settings" dialog.
#pragma once

#include "remote/settings/record_fields.h"

namespace orv {

// Byte layout of FTPSETTINGS. Bytes not named here are carried unchanged.
struct FtpSettingsLayout {
    static constexpr size_t kSize = 2306;
    static constexpr StringField RemoteHost{0, 255};
    static constexpr StringField UserName{256, 255};
    static constexpr StringField Password{512, 255};
    static constexpr StringField RemotePath{768, 255};
    static constexpr BoolField UsePassiveMode{1024};
    static constexpr BoolField WriteLogFile{1025};
    static constexpr StringField AlarmRemotePath{1026, 255};
};

class FtpSettingsRecord : public FixedRecord<FtpSettingsLayout::kSize> {
public:
    using L = FtpSettingsLayout;
    static constexpr const char* kValueName = "FTPSETTINGS";

    // All zero.
    FtpSettingsRecord() = default;

    // "Remote Host:"
    std::string RemoteHost() const { return get<L::RemoteHost>(); }
    void SetRemoteHost(std::string_view v) { set<L::RemoteHost>(v); }
    // "Username:"
    std::string UserName() const { return get<L::UserName>(); }
    void SetUserName(std::string_view v) { set<L::UserName>(v); }
    // "Password", as typed
    std::string Password() const { return get<L::Password>(); }
    void SetPassword(std::string_view v) { set<L::Password>(v); }
    // "Remote Path:"
    std::string RemotePath() const { return get<L::RemotePath>(); }
    void SetRemotePath(std::string_view v) { set<L::RemotePath>(v); }
    // "Use Passive Mode"
    bool UsePassiveMode() const { return get<L::UsePassiveMode>(); }
    void SetUsePassiveMode(bool v) { set<L::UsePassiveMode>(v); }
    // "Write FTP Logfile"
    bool WriteLogFile() const { return get<L::WriteLogFile>(); }
    void SetWriteLogFile(bool v) { set<L::WriteLogFile>(v); }
    // "Alarm RemotePath:"
    std::string AlarmRemotePath() const { return get<L::AlarmRemotePath>(); }
    void SetAlarmRemotePath(std::string_view v) { set<L::AlarmRemotePath>(v); }
};

} // namespace orv
