// Settings record "EXTRA1" (1,560 bytes): tool-button states, the AVI frame
// rate, the print layout and the program's passwords.
#pragma once

#include "remote/settings/record_fields.h"

namespace orv {

// Byte layout of EXTRA1. Bytes not named here are carried unchanged.
struct Extra1Layout {
    static constexpr size_t kSize = 1560;
    static constexpr BoolField CameraBarShown{513};
    static constexpr BoolField TimerOffDown{514};
    static constexpr BoolField AlarmsOffDown{515};
    static constexpr ByteField AviFrameRate{518};
    static constexpr BoolField AdminPasswordRequired{519};
    static constexpr BoolField UserPasswordRequired{520};
    static constexpr BoolField PasswordForEverything{521};
    static constexpr Int32Field PrintRows{524};
    static constexpr Int32Field PrintColumns{528};
    static constexpr StringField UnusedText536{536, 255};
    static constexpr StringField UnusedText792{792, 255};
    static constexpr StringField ScrambledAdminPassword{1048, 255};
    static constexpr StringField ScrambledUserPassword{1304, 255};
};

class Extra1Record : public FixedRecord<Extra1Layout::kSize> {
public:
    using L = Extra1Layout;
    static constexpr const char* kValueName = "EXTRA1";

    // The defaults table.
    Extra1Record();

    bool CameraBarShown() const { return get<L::CameraBarShown>(); }
    void SetCameraBarShown(bool v) { set<L::CameraBarShown>(v); }

    // "Timer Off" and "Alarms Off" tool buttons down, stored at close.
    bool TimerOffDown() const { return get<L::TimerOffDown>(); }
    void SetTimerOffDown(bool v) { set<L::TimerOffDown>(v); }
    bool AlarmsOffDown() const { return get<L::AlarmsOffDown>(); }
    void SetAlarmsOffDown(bool v) { set<L::AlarmsOffDown>(v); }

    // Frames per second of AVI export, 1..50.
    uint8_t AviFrameRate() const { return get<L::AviFrameRate>(); }
    void SetAviFrameRate(uint8_t v) { set<L::AviFrameRate>(v); }

    // "Admin Password Required to Make Changes"
    bool AdminPasswordRequired() const { return get<L::AdminPasswordRequired>(); }
    void SetAdminPasswordRequired(bool v) { set<L::AdminPasswordRequired>(v); }
    // "User Password Required to Run Program"
    bool UserPasswordRequired() const { return get<L::UserPasswordRequired>(); }
    void SetUserPasswordRequired(bool v) { set<L::UserPasswordRequired>(v); }
    // "Password required to do anything (start,stop,exit, etc)"
    bool PasswordForEverything() const { return get<L::PasswordForEverything>(); }
    void SetPasswordForEverything(bool v) { set<L::PasswordForEverything>(v); }

    // Printed pictures per column (rows of a page) and per row (columns), 1..6.
    int32_t PrintRows() const { return get<L::PrintRows>(); }
    void SetPrintRows(int32_t v) { set<L::PrintRows>(v); }
    int32_t PrintColumns() const { return get<L::PrintColumns>(); }
    void SetPrintColumns(int32_t v) { set<L::PrintColumns>(v); }

    // Two texts nothing uses; the Preferences dialog may empty them.
    std::string UnusedText536() const { return get<L::UnusedText536>(); }
    void SetUnusedText536(std::string_view v) { set<L::UnusedText536>(v); }
    std::string UnusedText792() const { return get<L::UnusedText792>(); }
    void SetUnusedText792(std::string_view v) { set<L::UnusedText792>(v); }

    // The program's passwords in their scrambled storage form (see
    // ScramblePassword); empty = none set.
    std::string ScrambledAdminPassword() const { return get<L::ScrambledAdminPassword>(); }
    void SetScrambledAdminPassword(std::string_view v) { set<L::ScrambledAdminPassword>(v); }
    std::string ScrambledUserPassword() const { return get<L::ScrambledUserPassword>(); }
    void SetScrambledUserPassword(std::string_view v) { set<L::ScrambledUserPassword>(v); }

    // Start-up clamp: rows or columns outside 1..6 become 1.
    static constexpr int32_t kMaxPrintCells = 6;
    void ClampPrintLayout();
};

} // namespace orv
