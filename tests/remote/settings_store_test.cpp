/*
 * Exercises tregconfig, the store that saves each settings record as one binary value under a
 * registry key, emulated as one file per value in a folder tree under the scratch home's registry
 * path. Each Read or Write opens the key, transfers the bytes and closes it again, so the store is
 * closed between calls. The hive from orvrc.ini and the registry-key setting are therefore taken
 * afresh at every call. A read overlays only the stored bytes onto the record's initial content.
 * Failures to open or write reach the caller as SettingsStoreError or RegistryError, carrying a
 * path and a reason.
 */
#include "platform/program_folder.h"
#include "platform/registry/registry_error.h"
#include "remote/settings/registry_key_setting.h"
#include "remote/settings/tregconfig.h"
#include "support/scoped_state.h"
#include "support/read_only_folder.h"
#include "support/test_files.h"
#include "support/test_support.h"

#include <QDir>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace orv;
using orvtest::readFile;

namespace {

// Each test gets its own ScratchHome. The registry-key setting is reset before and after each test
// because one test changes it and the change would otherwise outlive that test.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override { SetRegistryKeySetting(kDefaultRegistryKey); }
    void TearDown() override { SetRegistryKeySetting(kDefaultRegistryKey); }

    // Maps a key to its folder: the registry path, then the hive name, then the key path with
    // forward slashes.
    std::string keyFolder(const char* hive = "HKEY_CURRENT_USER",
                          const char* key = "Software/QuenDral/orvclient1") const
    {
        return home.registryPath() + "/" + hive + "/" + key;
    }
    std::string valueFile(const char* name) const { return keyFolder() + "/" + name; }

    // Writes a raw value file directly, bypassing the store, so a test can plant a value of any
    // length. mkpath creates the key folders first.
    void storeValue(const char* name, const std::string& bytes) const
    {
        QDir().mkpath(QString::fromStdString(keyFolder()));
        orvtest::writeFile(valueFile(name), bytes);
    }
    template <typename R>
    void storeRecord(const R& r) const
    {
        // Plants a record's full bytes as the value named by the record type's kValueName.
        storeValue(R::kValueName, std::string(r.bytes().begin(), r.bytes().end()));
    }
    void writeIni(const std::string& text) const { std::ofstream(home.file("orvrc.ini")) << text; }

    orvtest::ScratchHome home;
};

// Takes a seed, unlike the records test's pattern, so two patterned records of one type differ. i
// * 13 + seed wraps modulo 256.
template <typename R>
R patterned(uint8_t seed)
{
    R r;
    for (size_t i = 0; i < R::kSize; ++i)
        r.bytes()[i] = static_cast<uint8_t>(i * 13 + seed);
    return r;
}

template <typename R>
std::string bytesOf(const R& r)
{
    return std::string(r.bytes().begin(), r.bytes().end());
}

} // namespace

// Every record starts patterned, so equality with a default-constructed record shows the read
// reset it to its initial content when no value was stored.
TEST_F(SettingsStore, FreshStoreGivesDefaultsAndZeros)
{
    tregconfig store;
    ConfigRecord config = patterned<ConfigRecord>(1);
    store.ReadConfig(config);
    EXPECT_EQ(config, ConfigRecord());
    Extra1Record extra1 = patterned<Extra1Record>(1);
    store.ReadExtra1(extra1);
    EXPECT_EQ(extra1, Extra1Record());
    DiskManRecord diskman = patterned<DiskManRecord>(1);
    store.ReadDiskMan(diskman);
    EXPECT_EQ(diskman, DiskManRecord());
    FtpSettingsRecord ftp = patterned<FtpSettingsRecord>(1);
    store.ReadFtpSettings(ftp);
    EXPECT_EQ(ftp, FtpSettingsRecord());
    RacSettingsRecord rac = patterned<RacSettingsRecord>(1);
    store.ReadRacSettings(rac);
    EXPECT_EQ(rac, RacSettingsRecord());
    AlarmSettingsRecord alarm = patterned<AlarmSettingsRecord>(1);
    store.ReadAlarmSettings(alarm);
    EXPECT_EQ(alarm, AlarmSettingsRecord());

    EXPECT_FALSE(store.IsOpen()) << "closed between operations";
    EXPECT_TRUE(QDir(QString::fromStdString(keyFolder())).exists()) << "opening creates the key";
    EXPECT_EQ(config.RefreshInterval(), 0) << "a fresh installation stores no interval";
    EXPECT_EQ(config.EffectiveRefreshInterval(), 1000);
}

// A 100-byte CONFIG replaces bytes 0–99 and the rest keep the defaults. The panel width at 4–7
// becomes 0x5a5a5a5a, while the window width at 592 stays 640. The 10-byte FTP value does the same
// over zeros.
TEST_F(SettingsStore, ShortValueOverlaysOnlyItsLength)
{
    storeValue("CONFIG", std::string(100, '\x5a'));
    storeValue("FTPSETTINGS", std::string(10, '\x11'));
    tregconfig store;

    ConfigRecord config;
    store.ReadConfig(config);
    ConfigRecord defaults;
    for (size_t i = 0; i < ConfigRecord::kSize; ++i)
        ASSERT_EQ(config.bytes()[i], i < 100 ? 0x5a : defaults.bytes()[i]) << "at offset " << i;
    EXPECT_EQ(config.PanelWidth(), 0x5a5a5a5a);
    EXPECT_EQ(config.WindowWidth(), 640);

    FtpSettingsRecord ftp;
    store.ReadFtpSettings(ftp);
    for (size_t i = 0; i < FtpSettingsRecord::kSize; ++i)
        ASSERT_EQ(ftp.bytes()[i], i < 10 ? 0x11 : 0) << "at offset " << i;
}

// A value one byte too long (2945 for the 2944-byte CONFIG, 265 for the 264-byte EXTRA), or a
// folder where DISKMAN's file should be, is not loaded. The patterned records come back at their
// initial content.
TEST_F(SettingsStore, OversizeOrNonBinaryValueKeepsTheInitialContent)
{
    storeValue("CONFIG", std::string(2945, '\x5a'));
    storeValue("EXTRA", std::string(265, '\x5a'));
    QDir().mkpath(QString::fromStdString(valueFile("DISKMAN"))); // a key, not a value
    tregconfig store;

    ConfigRecord config = patterned<ConfigRecord>(3);
    store.ReadConfig(config);
    EXPECT_EQ(config, ConfigRecord());
    DiskManRecord diskman = patterned<DiskManRecord>(3);
    store.ReadDiskMan(diskman);
    EXPECT_EQ(diskman, DiskManRecord());
    ExtraRecord extra;
    store.ReadExtra(extra);
    // EXTRA was too long to load, so the window state keeps the all-zero initial content.
    EXPECT_EQ(extra.WindowState(), 0);
    EXPECT_FALSE(store.IsOpen());
}

TEST_F(SettingsStore, FullSizeValueIsTakenWhole)
{
    auto stored = patterned<ConfigRecord>(7);
    storeRecord(stored);
    tregconfig store;
    ConfigRecord config;
    store.ReadConfig(config);
    EXPECT_EQ(config, stored);
}

// Writes are checked first against the raw files and then by reading back. The alarm record has no
// write here, so it is planted directly and only read back.
TEST_F(SettingsStore, EveryRecordRoundTripsByteForByte)
{
    tregconfig store;
    auto config = patterned<ConfigRecord>(1);
    auto ftp = patterned<FtpSettingsRecord>(2);
    auto rac = patterned<RacSettingsRecord>(3);
    auto extra1 = patterned<Extra1Record>(4);
    auto extra = patterned<ExtraRecord>(5);
    auto diskman = patterned<DiskManRecord>(6);
    store.WriteConfig(config);
    store.WriteFtpSettings(ftp);
    store.WriteRacSettings(rac);
    store.WriteExtra1(extra1);
    store.WriteExtra(extra);
    store.WriteDiskMan(diskman);
    // Still closed after six writes, because each write closed the key it opened.
    EXPECT_FALSE(store.IsOpen());

    EXPECT_EQ(readFile(valueFile("CONFIG")), bytesOf(config));
    EXPECT_EQ(readFile(valueFile("FTPSETTINGS")), bytesOf(ftp));
    EXPECT_EQ(readFile(valueFile("RACSETTINGS")), bytesOf(rac));
    EXPECT_EQ(readFile(valueFile("EXTRA1")), bytesOf(extra1));
    EXPECT_EQ(readFile(valueFile("EXTRA")), bytesOf(extra));
    EXPECT_EQ(readFile(valueFile("DISKMAN")), bytesOf(diskman));

    ConfigRecord config2;
    FtpSettingsRecord ftp2;
    RacSettingsRecord rac2;
    Extra1Record extra1b;
    ExtraRecord extra2;
    DiskManRecord diskman2;
    store.ReadConfig(config2);
    store.ReadFtpSettings(ftp2);
    store.ReadRacSettings(rac2);
    store.ReadExtra1(extra1b);
    store.ReadExtra(extra2);
    store.ReadDiskMan(diskman2);
    EXPECT_EQ(config2, config);
    EXPECT_EQ(ftp2, ftp);
    EXPECT_EQ(rac2, rac);
    EXPECT_EQ(extra1b, extra1);
    EXPECT_EQ(extra2, extra);
    EXPECT_EQ(diskman2, diskman);

    auto alarm = patterned<AlarmSettingsRecord>(8);
    storeRecord(alarm);
    AlarmSettingsRecord alarm2;
    store.ReadAlarmSettings(alarm2);
    EXPECT_EQ(alarm2, alarm);
}

// A record read from the store, one field edited and written back keeps
// every byte nothing named.
TEST_F(SettingsStore, EditedRecordCarriesEveryOtherByte)
{
    // The stored record starts patterned, so any byte the read-edit-write cycle fails to carry
    // would show up as a difference.
    auto stored = patterned<ConfigRecord>(9);
    storeRecord(stored);
    tregconfig store;
    ConfigRecord config;
    store.ReadConfig(config);
    config.SetHostAddress("192.168.0.10");
    store.WriteConfig(config);

    std::string after = readFile(valueFile("CONFIG"));
    ASSERT_EQ(after.size(), ConfigRecord::kSize);
    for (size_t i = 0; i < ConfigRecord::kSize; ++i) {
        // Only the host field may differ: its length byte 12 (0x0c) at 864, plus 12 characters
        // through 876.
        if (i >= 864 && i <= 864 + 12)
            continue;
        ASSERT_EQ(static_cast<uint8_t>(after[i]), stored.bytes()[i]) << "at offset " << i;
    }
    EXPECT_EQ(after.substr(864, 13), std::string("\x0c" "192.168.0.10"));
}

// The machine hive is used only when use_HKEY_MACHINE under [system] is "true" in any letter case.
// Section and key names also match without regard to case, and spaces around '=' and CRLF endings
// are accepted. yes, 1, false or the wrong section keep the current-user hive.
TEST_F(SettingsStore, MachineRootOnlyForTrueInAnyCase)
{
    struct Case {
        const char* ini; // nullptr: no orvrc.ini
        const char* hive;
    };
    const Case cases[] = {
        {nullptr, "HKEY_CURRENT_USER"},
        {"[system]\nuse_HKEY_MACHINE=TRUE\n", "HKEY_LOCAL_MACHINE"},
        {"[System]\r\nUSE_hkey_machine = True\r\n", "HKEY_LOCAL_MACHINE"},
        {"[system]\nuse_HKEY_MACHINE=true\n", "HKEY_LOCAL_MACHINE"},
        {"[system]\nuse_HKEY_MACHINE=yes\n", "HKEY_CURRENT_USER"},
        {"[system]\nuse_HKEY_MACHINE=1\n", "HKEY_CURRENT_USER"},
        {"[system]\nuse_HKEY_MACHINE=false\n", "HKEY_CURRENT_USER"},
        {"[other]\nuse_HKEY_MACHINE=true\n", "HKEY_CURRENT_USER"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ini ? k.ini : "no ini");
        // A fresh ScratchHome for each case keeps one case's orvrc.ini from affecting the next.
        orvtest::ScratchHome scratch;
        if (k.ini)
            std::ofstream(scratch.file("orvrc.ini")) << k.ini;
        else
            std::remove(scratch.file("orvrc.ini").c_str());
        tregconfig store;
        ExtraRecord extra;
        extra.SetWindowState(2);
        store.WriteExtra(extra);
        std::string file = scratch.registryPath() + "/" + k.hive + "/Software/QuenDral/orvclient1/EXTRA";
        EXPECT_EQ(readFile(file), bytesOf(extra));
    }
}

// Writing the ini between two writes on one store object sends the second write to the machine
// hive. The hive choice is not cached in the store.
TEST_F(SettingsStore, RootIsTakenAtEveryOpen)
{
    tregconfig store;
    ExtraRecord extra;
    store.WriteExtra(extra);
    writeIni("[system]\nuse_HKEY_MACHINE=true\n");
    store.WriteExtra(extra);
    EXPECT_EQ(readFile(keyFolder("HKEY_CURRENT_USER") + "/EXTRA").size(), 264u);
    EXPECT_EQ(readFile(keyFolder("HKEY_LOCAL_MACHINE") + "/EXTRA").size(), 264u);
}

// A regkey read from orvrc.ini takes effect only once passed to SetRegistryKeySetting. The first
// write goes to the default key, the second to the new one, and the later read follows it. The
// backslash key maps to slash-separated folders.
TEST_F(SettingsStore, RegkeyFromTheIniIsUsedAtTheNextOperation)
{
    EXPECT_EQ(ReadRegistryKeyFromIni(), "\\Software\\QuenDral\\orvclient1") << "no orvrc.ini";
    writeIni("[system]\nregkey=\\Software\\Other\\client\n");
    EXPECT_EQ(ReadRegistryKeyFromIni(), "\\Software\\Other\\client");

    tregconfig store;
    DiskManRecord diskman;
    store.WriteDiskMan(diskman); // the setting still holds the default
    SetRegistryKeySetting(ReadRegistryKeyFromIni());
    diskman.SetCellWidth(200);
    store.WriteDiskMan(diskman);

    EXPECT_EQ(readFile(keyFolder() + "/DISKMAN"), bytesOf(DiskManRecord()));
    EXPECT_EQ(readFile(keyFolder("HKEY_CURRENT_USER", "Software/Other/client") + "/DISKMAN"), bytesOf(diskman));

    DiskManRecord back;
    store.ReadDiskMan(back);
    EXPECT_EQ(back.CellWidth(), 200);
}

// A key folder already present with different letter case is reused for both reading and writing,
// and no second folder with the default spelling appears.
TEST_F(SettingsStore, KeyMatchesExistingFoldersWithoutRegardToCase)
{
    std::string folder = home.registryPath() + "/HKEY_CURRENT_USER/SOFTWARE/quendral/OrvClient1";
    QDir().mkpath(QString::fromStdString(folder));
    Extra1Record stored;
    stored.SetPrintRows(4);
    std::ofstream(folder + "/extra1", std::ios::binary) << bytesOf(stored);

    tregconfig store;
    Extra1Record extra1;
    store.ReadExtra1(extra1);
    EXPECT_EQ(extra1.PrintRows(), 4);
    store.WriteExtra1(extra1);
    EXPECT_FALSE(QDir(QString::fromStdString(keyFolder())).exists()) << "no second spelling of the key";
}

// An empty data-folder field reads back as the program folder (the scratch home) with a trailing
// slash; a stored folder is returned unchanged.
TEST_F(SettingsStore, EmptyDataFolderReadsAsTheProgramFolder)
{
    tregconfig store;
    ExtraRecord extra;
    store.ReadExtra(extra);
    EXPECT_EQ(extra.DataFolder(), home.path() + "/");

    ExtraRecord stored;
    stored.SetDataFolder("/srv/cams/");
    store.WriteExtra(stored);
    store.ReadExtra(extra);
    EXPECT_EQ(extra.DataFolder(), "/srv/cams/");

    // The program folder is cut to the field's 255 characters.
    std::string deep = home.path() + "/" + std::string(300, 'd');
    // Points the program folder at a 300-character path, longer than the field, so the folder read
    // back is cut to 255 characters including the slash.
    setenv("ORVRC_HOME", deep.c_str(), 1);
    ExtraRecord empty;
    store.WriteExtra(empty);
    store.ReadExtra(extra);
    EXPECT_EQ(extra.DataFolder(), (deep + "/").substr(0, 255));
}

// A plain file named Software sits where the key's folder must go, so opening fails. The error's
// what() text is fixed, while detail() carries the specifics.
TEST_F(SettingsStore, KeyThatCannotBeOpenedRaisesTheFixedText)
{
    QDir().mkpath(QString::fromStdString(home.registryPath() + "/HKEY_CURRENT_USER"));
    std::ofstream(home.registryPath() + "/HKEY_CURRENT_USER/Software") << "in the way";
    tregconfig store;

    ConfigRecord config = patterned<ConfigRecord>(2);
    try {
        store.ReadConfig(config);
        FAIL() << "no error";
    } catch (const SettingsStoreError& e) {
        EXPECT_STREQ(e.what(), "Registry open key failed");
        EXPECT_FALSE(e.detail().empty());
    }
    // Even when the open fails, the record ends at its initial content, not the pattern it held.
    EXPECT_EQ(config, ConfigRecord()) << "the record holds its initial content";
    EXPECT_FALSE(store.IsOpen());

    EXPECT_THROW(store.WriteConfig(config), SettingsStoreError);
    EXPECT_FALSE(store.IsOpen()) << "a failed open leaves the store closed, for writes too";

    // Once the obstacle is gone the next operation opens the right key.
    std::remove((home.registryPath() + "/HKEY_CURRENT_USER/Software").c_str());
    config.SetHostPort(8888);
    // The same store object succeeds once the file is gone, so no failure state carries over
    // between operations.
    store.WriteConfig(config);
    EXPECT_EQ(readFile(valueFile("CONFIG")), bytesOf(config));
}

// A read-only store: values that are there are read, a key that is not
// there (and cannot be made) reads as missing values, and every write fails
// with the path and the reason.
TEST_F(SettingsStore, AReadOnlyStoreIsReadAndRefusesWritesWithThePathAndTheReason)
{
    // CONFIG is planted and its key folder then made read-only. The read still returns the value,
    // and the write fails with a RegistryError whose text quotes the value file's path and the
    // system's reason.
    ConfigRecord stored = patterned<ConfigRecord>(6);
    storeRecord(stored);
    tregconfig store;
    ::chmod(valueFile("CONFIG").c_str(), 0644); // readable, as a user's own file is to that user
    {
        orvtest::ScopedReadOnlyFolder guard(keyFolder());
        ASSERT_TRUE(guard.active());
        ConfigRecord config;
        store.ReadConfig(config);
        EXPECT_EQ(config, stored);
        try {
            store.WriteConfig(ConfigRecord());
            FAIL() << "written";
        } catch (const RegistryError& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + valueFile("CONFIG") + "\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Permission denied"), std::string::npos) << e.what();
        }
    }
    // After the guard restores permissions, the file still holds the planted bytes, so the failed
    // write changed nothing.
    EXPECT_EQ(readFile(valueFile("CONFIG")), bytesOf(stored));

    // An empty, read-only registry root means the hive folder cannot be created. The read treats
    // the key as absent, and the write fails with a detail naming the hive path.
    QDir(QString::fromStdString(home.registryPath())).removeRecursively();
    QDir().mkpath(QString::fromStdString(home.registryPath()));
    orvtest::ScopedReadOnlyFolder guard(home.registryPath());
    ASSERT_TRUE(guard.active());
    Extra1Record extra1 = patterned<Extra1Record>(7);
    store.ReadExtra1(extra1);
    EXPECT_EQ(extra1, Extra1Record()) << "no key: the initial content";
    EXPECT_FALSE(store.IsOpen());
    try {
        store.WriteExtra1(extra1);
        FAIL() << "written";
    } catch (const SettingsStoreError& e) {
        EXPECT_NE(e.detail().find("\"" + home.registryPath() + "/HKEY_CURRENT_USER\": Permission denied"),
                  std::string::npos)
            << e.detail();
    }
}

// A file where the store's folder should be is named, for reads and writes.
TEST_F(SettingsStore, AFileInPlaceOfTheStoreFolderIsNamed)
{
    const std::string file = home.file("not-a-folder");
    std::ofstream(file) << "x";
    // The destructor restores ORVRC_REGISTRY_DIR, so a failed assertion or an exception still
    // leaves later tests pointed at this test's store.
    struct PointBack { // at the test's own store, however the test ends
        std::string store;
        ~PointBack() { setenv("ORVRC_REGISTRY_DIR", store.c_str(), 1); }
    } pointBack{home.registryPath()};
    setenv("ORVRC_REGISTRY_DIR", file.c_str(), 1);
    tregconfig store;
    ConfigRecord config;
    // Reads and writes must both report that the path is not a folder, rather than a read treating
    // it as an empty store.
    for (bool write : {false, true}) {
        try {
            write ? store.WriteConfig(config) : store.ReadConfig(config);
            FAIL() << "no error";
        } catch (const SettingsStoreError& e) {
            EXPECT_EQ(e.detail(), "\"" + file + "\" is not a folder") << write;
        }
    }
}

// The file-size limit stops the write half-way; root cannot bypass it.
TEST_F(SettingsStore, FailedWriteKeepsThePreviousValueAndReachesTheCaller)
{
    // Writes a full value first. The 1000-byte limit below is smaller than CONFIG's 2944 bytes, so
    // the second write stops part-way, and the first value must still read back afterwards.
    tregconfig store;
    ConfigRecord previous = patterned<ConfigRecord>(4);
    store.WriteConfig(previous);

    ConfigRecord next = patterned<ConfigRecord>(5);
    bool raised = false;
    {
        orvtest::ScopedFileSizeLimit small(1000);
        ASSERT_TRUE(small.active());
        try {
            store.WriteConfig(next);
        } catch (const RegistryError&) {
            raised = true;
        }
    }

    EXPECT_TRUE(raised);
    // The store is closed even after a write that raised.
    EXPECT_FALSE(store.IsOpen());
    ConfigRecord back;
    store.ReadConfig(back);
    EXPECT_EQ(back, previous);
}
