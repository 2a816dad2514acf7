#include "remote/settings/tregconfig.h"

#include "platform/program_folder.h"
#include "platform/registry/registry_error.h"
#include "platform/files/join_path.h"
#include "platform/files/leftover_files.h"
#include "remote/settings/registry_key_setting.h"

#include <ctime>

namespace orv {

namespace {
// Closes the store when an operation ends, however it ends.
class CloseAtEnd {
public:
    explicit CloseAtEnd(tregconfig& store) : store_(store) {}
    ~CloseAtEnd() { store_.Close(); }
    CloseAtEnd(const CloseAtEnd&) = delete;
    CloseAtEnd& operator=(const CloseAtEnd&) = delete;

private:
    tregconfig& store_;
};
} // namespace

void tregconfig::Open()
{
    if (IsOpen())
        return;
    registry_ = std::make_unique<TRegistry>();
    registry_->SetRootKey(ReadRegistryRootFromIni());
    if (!registry_->OpenKey(RegistryKeySetting(), true)) {
        // Closed again, so that no later operation works on a store without
        // its key.
        std::string why = registry_->LastError();
        Close();
        throw SettingsStoreError(why);
    }
}

void tregconfig::Close() { registry_.reset(); }

int tregconfig::RemoveLeftoverTemporaryFiles()
{
    if (!openForReading())
        return 0;
    CloseAtEnd closer(*this);
    return orv::RemoveLeftoverTemporaryFiles(registry_->CurrentFolder(), std::time(nullptr) - kLeftoverAge.count());
}

bool tregconfig::openForReading()
{
    try {
        Open();
        return true;
    } catch (const SettingsStoreError&) {
        // A store that cannot be written (read-only) may still be read; and
        // where it holds no key yet, every value is missing.
        registry_ = std::make_unique<TRegistry>();
        registry_->SetRootKey(ReadRegistryRootFromIni());
        if (registry_->OpenKey(RegistryKeySetting(), false))
            return true;
        const bool missing = registry_->KeyMissing();
        Close();
        if (missing)
            return false;
        throw;
    }
}

template <typename R>
void tregconfig::readRecord(R& record)
{
    record = R();
    if (!openForReading())
        return; // no key: the initial content stands
    CloseAtEnd closer(*this);
    if (!registry_->ValueExists(R::kValueName))
        return;
    // Read into a copy so that a failed read cannot leave half a value.
    typename R::Bytes overlaid = record.bytes();
    try {
        registry_->ReadBinaryData(R::kValueName, overlaid.data(), overlaid.size());
    } catch (const RegistryError& e) {
        using Kind = RegistryError::Kind;
        if (e.kind() == Kind::Missing || e.kind() == Kind::NotBinary || e.kind() == Kind::TooLarge)
            return; // the initial content stands
        throw;
    }
    record.bytes() = overlaid;
}

template <typename R>
void tregconfig::writeRecord(const R& record)
{
    Open();
    CloseAtEnd closer(*this);
    registry_->WriteBinaryData(R::kValueName, record.bytes().data(), record.bytes().size());
}

void tregconfig::ReadConfig(ConfigRecord& record) { readRecord(record); }
void tregconfig::WriteConfig(const ConfigRecord& record) { writeRecord(record); }
void tregconfig::ReadAlarmSettings(AlarmSettingsRecord& record) { readRecord(record); }
void tregconfig::ReadFtpSettings(FtpSettingsRecord& record) { readRecord(record); }
void tregconfig::WriteFtpSettings(const FtpSettingsRecord& record) { writeRecord(record); }
void tregconfig::ReadRacSettings(RacSettingsRecord& record) { readRecord(record); }
void tregconfig::WriteRacSettings(const RacSettingsRecord& record) { writeRecord(record); }
void tregconfig::ReadExtra1(Extra1Record& record) { readRecord(record); }
void tregconfig::WriteExtra1(const Extra1Record& record) { writeRecord(record); }
void tregconfig::WriteExtra(const ExtraRecord& record) { writeRecord(record); }
void tregconfig::ReadDiskMan(DiskManRecord& record) { readRecord(record); }
void tregconfig::WriteDiskMan(const DiskManRecord& record) { writeRecord(record); }

void tregconfig::ReadExtra(ExtraRecord& record)
{
    readRecord(record);
    if (record.DataFolder().empty()) {
        std::string folder = ProgramFolder();
        if (!EndsWithSeparator(folder))
            folder += "/";
        record.SetDataFolder(folder); // cut to the field's 255 characters
    }
}

} // namespace orv
