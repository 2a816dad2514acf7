// The settings store: the seven settings records, each one binary value under
// the registry key named by RegistryKeySetting(), in the root "orvrc.ini"
// chooses.
//
// The store is closed between operations; each operation opens it (taking
// the root and key afresh), reads or writes one record whole, and closes it,
// also when it fails.
//
// A read first gives the record its initial content (its defaults table, or
// zeros), then overlays the stored value: a shorter value overlays only its own
// length; a missing value, one that is not binary data, or one larger than
// the record leaves the initial content. A key that is missing and cannot
// be created (a read-only store) reads as missing values too. Other failures
// to read, and every failure to write, reach the caller as exceptions; the
// error's detail (SettingsStoreError::detail, RegistryError::what) names the
// path and the reason.
#pragma once

#include "platform/registry/registry.h"
#include "remote/settings/alarm_settings_record.h"
#include "remote/settings/config_record.h"
#include "remote/settings/diskman_record.h"
#include "remote/settings/extra1_record.h"
#include "remote/settings/extra_record.h"
#include "remote/settings/ftp_settings_record.h"
#include "remote/settings/rac_settings_record.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

namespace orv {

// Raised when the key cannot be opened or created; what() is the fixed text
// "Registry open key failed", detail() says why.
class SettingsStoreError : public std::runtime_error {
public:
    explicit SettingsStoreError(std::string detail)
        : std::runtime_error("Registry open key failed"), detail_(std::move(detail))
    {
    }
    const std::string& detail() const { return detail_; }

private:
    std::string detail_;
};

class tregconfig {
public:
    tregconfig() = default;
    ~tregconfig() { Close(); }
    tregconfig(const tregconfig&) = delete;
    tregconfig& operator=(const tregconfig&) = delete;

    // Opens the key (creating it when missing) when not open yet. Throws
    // SettingsStoreError, leaving the store closed, when it cannot.
    void Open();
    void Close();
    bool IsOpen() const { return registry_ != nullptr; }

    void ReadConfig(ConfigRecord& record);
    void WriteConfig(const ConfigRecord& record);
    void ReadAlarmSettings(AlarmSettingsRecord& record);
    void ReadFtpSettings(FtpSettingsRecord& record);
    void WriteFtpSettings(const FtpSettingsRecord& record);
    void ReadRacSettings(RacSettingsRecord& record);
    void WriteRacSettings(const RacSettingsRecord& record);
    void ReadExtra1(Extra1Record& record);
    void WriteExtra1(const Extra1Record& record);
    // An empty data folder reads as the program folder with a trailing "/".
    void ReadExtra(ExtraRecord& record);
    void WriteExtra(const ExtraRecord& record);
    void ReadDiskMan(DiskManRecord& record);
    void WriteDiskMan(const DiskManRecord& record);

    // Removes what a write killed half-way left in the key's folder: the
    // atomic replace's temporary files older than kLeftoverAge (younger
    // ones may be another running copy's writes). Returns how many; a key
    // that cannot be opened has none.
    static constexpr std::chrono::seconds kLeftoverAge{60};
    int RemoveLeftoverTemporaryFiles();

private:
    // Opens the key for a read: false when there is no key to read (missing
    // and cannot be created); throws as Open does for anything else.
    bool openForReading();
    template <typename R>
    void readRecord(R& record);
    template <typename R>
    void writeRecord(const R& record);

    std::unique_ptr<TRegistry> registry_;
};

} // namespace orv
