// Settings record "GALMSET" (1,300 bytes): the global alarm settings, read at
// start-up and never written. Only the alarm editor reads its fields.
#pragma once

#include "remote/settings/record_fields.h"

namespace orv {

// Byte layout of GALMSET. Bytes not named here (512..767, 1290, 1297..1299)
// are carried unchanged.
struct AlarmSettingsLayout {
    static constexpr size_t kSize = 1300;
    static constexpr StringField WavFile{0, 255};
    static constexpr StringField EmailAddress{256, 255};
    static constexpr StringField WebAddress{768, 255};
    static constexpr StringField ProgramToRun{1024, 255};
    static constexpr Int32Field MaxAlarmRate{1280};    // minutes, 0..1440
    static constexpr Int32Field FilterInterval{1284};  // seconds, 1..60
    static constexpr BoolField LogToEventLog{1288};
    static constexpr BoolField AudibleAlert{1289};
    static constexpr BoolField SelectCamera{1291};
    static constexpr BoolField EmailNotification{1292};
    static constexpr BoolField AttachPicture{1293};
    static constexpr BoolField WebRequest{1294};
    static constexpr BoolField FilterSingleEvents{1295};
    static constexpr BoolField RunProgram{1296};
};

class AlarmSettingsRecord : public FixedRecord<AlarmSettingsLayout::kSize> {
public:
    using L = AlarmSettingsLayout;
    static constexpr const char* kValueName = "GALMSET";

    // All zero.
    AlarmSettingsRecord() = default;

    // "Audible Alert : WAV File :" and its file
    bool AudibleAlert() const { return get<L::AudibleAlert>(); }
    void SetAudibleAlert(bool v) { set<L::AudibleAlert>(v); }
    std::string WavFile() const { return get<L::WavFile>(); }
    void SetWavFile(std::string_view v) { set<L::WavFile>(v); }
    // "Email Alarm Notifications to :" and its address
    bool EmailNotification() const { return get<L::EmailNotification>(); }
    void SetEmailNotification(bool v) { set<L::EmailNotification>(v); }
    std::string EmailAddress() const { return get<L::EmailAddress>(); }
    void SetEmailAddress(std::string_view v) { set<L::EmailAddress>(v); }
    // "Include Picture as Attachment"
    bool AttachPicture() const { return get<L::AttachPicture>(); }
    void SetAttachPicture(bool v) { set<L::AttachPicture>(v); }
    // "Send Request to Web Address : http://" and the address
    bool WebRequest() const { return get<L::WebRequest>(); }
    void SetWebRequest(bool v) { set<L::WebRequest>(v); }
    std::string WebAddress() const { return get<L::WebAddress>(); }
    void SetWebAddress(std::string_view v) { set<L::WebAddress>(v); }
    // "Run Program : " and the program
    bool RunProgram() const { return get<L::RunProgram>(); }
    void SetRunProgram(bool v) { set<L::RunProgram>(v); }
    std::string ProgramToRun() const { return get<L::ProgramToRun>(); }
    void SetProgramToRun(std::string_view v) { set<L::ProgramToRun>(v); }
    // "Maximum Alarm Rate - One Every " .. "Minutes"
    int32_t MaxAlarmRate() const { return get<L::MaxAlarmRate>(); }
    void SetMaxAlarmRate(int32_t v) { set<L::MaxAlarmRate>(v); }
    // "Filter Single Motion Events more than" .. "seconds apart."
    bool FilterSingleEvents() const { return get<L::FilterSingleEvents>(); }
    void SetFilterSingleEvents(bool v) { set<L::FilterSingleEvents>(v); }
    int32_t FilterInterval() const { return get<L::FilterInterval>(); }
    void SetFilterInterval(int32_t v) { set<L::FilterInterval>(v); }
    // "Log Alarm to Event Log"
    bool LogToEventLog() const { return get<L::LogToEventLog>(); }
    void SetLogToEventLog(bool v) { set<L::LogToEventLog>(v); }
    // "Select Camera"
    bool SelectCamera() const { return get<L::SelectCamera>(); }
    void SetSelectCamera(bool v) { set<L::SelectCamera>(v); }
};

} // namespace orv
