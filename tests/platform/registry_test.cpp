/*
 * Exercises a registry emulation that keeps each key as a folder and each value as a file holding
 * exactly the value's bytes, under a store folder chosen from environment variables. Key paths
 * split on backslashes; each part becomes a folder below one named after the root
 * (HKEY_CURRENT_USER unless SetRootKey changes it). Names match on disk without regard to case,
 * files get mode 0600 and folders 0700, and a write leaves no temporary file behind. Read and
 * write failures are thrown as RegistryError with a kind, while OpenKey reports failure through
 * its result and LastError. Each test works in its own ScratchHome store folder.
 */
#include "platform/registry/registry.h"
#include "platform/registry/registry_error.h"
#include "platform/registry/registry_location.h"
#include "platform/registry/registry_names.h"
#include "support/scoped_state.h"
#include "support/test_files.h"
#include "support/test_support.h"

#include <QDir>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

using orv::RegistryError;
using orv::RegistryRoot;
using orv::TRegistry;

namespace {

using orvtest::readFile;
using orvtest::writeFile;

// Masks with 07777 so only permission, set-id and sticky bits are compared, not the file-type
// bits; if stat fails the zeroed struct makes the result 0.
mode_t modeOf(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Hidden entries are listed too, so a leftover dot-named temporary file would show up; "." and
// ".." are left out, and a missing folder yields an empty list.
std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    for (const QString& n : QDir(QString::fromStdString(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        names.push_back(n.toStdString());
    return names;
}

// A null value unsets the variable rather than setting it empty, because the tests treat an empty
// variable and an unset one differently.
void setEnv(const char* name, const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

} // namespace

TEST(RegistryStore, LocationFollowsTheEnvironment)
{
    orvtest::ScratchHome home; // restores ORVRC_REGISTRY_DIR afterwards
    std::string oldXdg = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    // Kept apart from oldXdg so that restoring can unset a variable that was unset before, instead
    // of leaving it set to an empty string.
    bool hadXdg = getenv("XDG_CONFIG_HOME") != nullptr;
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";

    // With the ScratchHome override in place, the store folder is the override itself.
    EXPECT_EQ(orv::RegistryStoreFolder(), home.registryPath());
    // An empty override is ignored, so the location falls through to XDG_CONFIG_HOME.
    setEnv("ORVRC_REGISTRY_DIR", "");
    setEnv("XDG_CONFIG_HOME", "/xdg");
    EXPECT_EQ(orv::RegistryStoreFolder(), "/xdg/orvalen/registry");
    setEnv("XDG_CONFIG_HOME", nullptr);
    // With XDG_CONFIG_HOME unset, the folder is built as HOME + "/.config/orvalen/registry".
    setEnv("HOME", "/home/someone");
    EXPECT_EQ(orv::RegistryStoreFolder(), "/home/someone/.config/orvalen/registry");
    // A relative XDG_CONFIG_HOME is ignored and HOME is used, as if it were unset.
    setEnv("XDG_CONFIG_HOME", "relative/path");
    EXPECT_EQ(orv::RegistryStoreFolder(), "/home/someone/.config/orvalen/registry");

    // Only HOME and XDG_CONFIG_HOME are restored here; ScratchHome's destructor restores
    // ORVRC_REGISTRY_DIR.
    setEnv("HOME", oldHome.c_str());
    setEnv("XDG_CONFIG_HOME", hadXdg ? oldXdg.c_str() : nullptr);
}

TEST(RegistryStore, KeyPathsSplitOnBackslash)
{
    using V = std::vector<std::string>;
    // A leading backslash adds no empty first part.
    EXPECT_EQ(orv::SplitKeyPath("\\Software\\QuenDral\\orvclient1"), (V{"Software", "QuenDral", "orvclient1"}));
    // Doubled and trailing backslashes add no empty parts: "Software\\\\X\\" gives just two.
    EXPECT_EQ(orv::SplitKeyPath("Software\\\\X\\"), (V{"Software", "X"}));
    EXPECT_EQ(orv::SplitKeyPath(""), V{});
    // A slash is not a separator, so "a/b" stays one part, which IsStorableName then refuses as a
    // file name.
    EXPECT_EQ(orv::SplitKeyPath("a/b"), V{"a/b"});
    EXPECT_FALSE(orv::IsStorableName("a/b"));
    EXPECT_FALSE(orv::IsStorableName(".."));
    // 255 characters is the longest storable name; 256 is refused.
    EXPECT_FALSE(orv::IsStorableName(std::string(256, 'k')));
    EXPECT_TRUE(orv::IsStorableName(std::string(255, 'k')));
}

TEST(RegistryStore, ValueIsAFileHoldingExactlyItsBytes)
{
    orvtest::ScratchHome home;
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\QuenDral\\orvclient1", true)) << reg.LastError();
    // The length 12 is passed explicitly so the leading NUL byte is kept: four binary bytes plus "
    // payload".
    const std::string bytes("\x00\x01\xfe\xff payload", 12);
    reg.WriteBinaryData("CONFIG", bytes.data(), bytes.size());

    std::string folder = home.registryPath() + "/HKEY_CURRENT_USER/Software/QuenDral/orvclient1";
    EXPECT_EQ(readFile(folder + "/CONFIG"), bytes);
    // After the write only CONFIG remains in the folder; any temporary file used for the write
    // must be gone.
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"CONFIG"}) << "no temporary file is left";
    EXPECT_EQ(modeOf(folder + "/CONFIG"), 0600u);
    EXPECT_EQ(modeOf(folder), 0700u);
    // Folders created on the way to the key get 0700 as well, not only the key's own folder.
    EXPECT_EQ(modeOf(home.registryPath() + "/HKEY_CURRENT_USER/Software"), 0700u);

    char buf[32] = {};
    // A buffer larger than the value is allowed; the result is the value's length, 12, not the
    // buffer's 32.
    EXPECT_EQ(reg.ReadBinaryData("CONFIG", buf, sizeof buf), bytes.size());
    EXPECT_EQ(std::string(buf, bytes.size()), bytes);
}

TEST(RegistryStore, RootsAreSeparateFolders)
{
    orvtest::ScratchHome home;
    TRegistry reg;
    reg.SetRootKey(RegistryRoot::LocalMachine);
    ASSERT_TRUE(reg.OpenKey("Software\\X", true));
    reg.WriteBinaryData("V", "m", 1);
    // The LocalMachine root stores under a HKEY_LOCAL_MACHINE folder beside the current user's.
    EXPECT_EQ(readFile(home.registryPath() + "/HKEY_LOCAL_MACHINE/Software/X/V"), "m");
    reg.SetRootKey(RegistryRoot::CurrentUser);
    EXPECT_FALSE(reg.HasCurrentKey()) << "changing the root closes the key";
    // The key exists only under HKEY_LOCAL_MACHINE, so opening it without creation under
    // CurrentUser fails.
    EXPECT_FALSE(reg.OpenKey("Software\\X", false));
}

TEST(RegistryStore, KeysAndValuesMatchWithoutRegardToCase)
{
    orvtest::ScratchHome home;
    // The folders are made with a spelling that differs from the path opened below, to test
    // matching without regard to case.
    std::string folder = home.registryPath() + "/HKEY_CURRENT_USER/SOFTWARE/quendral";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    writeFile(folder + "/Config", "old");

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\QuenDral", false)) << reg.LastError();
    // CurrentFolder gives the spelling found on disk, not the one passed to OpenKey.
    EXPECT_EQ(reg.CurrentFolder(), folder);
    EXPECT_TRUE(reg.ValueExists("CONFIG"));
    char buf[8] = {};
    EXPECT_EQ(reg.ReadBinaryData("CONFIG", buf, sizeof buf), 3u);
    EXPECT_EQ(std::string(buf, 3), "old");

    // A write replaces the value under the spelling it already has.
    reg.WriteBinaryData("CONFIG", "new", 3);
    // No second file "CONFIG" appears beside "Config".
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"Config"});
    EXPECT_EQ(readFile(folder + "/Config"), "new");
}

TEST(RegistryStore, MissingKeyIsCreatedOnlyWhenAsked)
{
    orvtest::ScratchHome home;
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey("\\Software\\Nothing", false));
    // A failed open leaves a message in LastError and no current key.
    EXPECT_FALSE(reg.LastError().empty());
    EXPECT_FALSE(reg.HasCurrentKey());
    // With create set, the same missing path is made and opened, holding no values yet.
    EXPECT_TRUE(reg.OpenKey("\\Software\\Nothing", true));
    EXPECT_FALSE(reg.ValueExists("CONFIG"));
}

TEST(RegistryStore, KeyThatCannotBeAFolderFailsToOpen)
{
    orvtest::ScratchHome home;
    std::string hive = home.registryPath() + "/HKEY_CURRENT_USER";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(hive)));
    // A plain file occupies the name the Software key folder would need.
    writeFile(hive + "/Software", "a file where the key folder should be");

    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey("\\Software\\QuenDral", true));
    // The error names the clash with "not a key"; the streamed LastError shows the actual text on
    // failure.
    EXPECT_NE(reg.LastError().find("not a key"), std::string::npos) << reg.LastError();
    // A ".." part is refused, so a key cannot reach outside its root folder.
    EXPECT_FALSE(reg.OpenKey("\\..\\escape", true));
    // A 300-character part is longer than the 255 a name may have.
    EXPECT_FALSE(reg.OpenKey(std::string(300, 'k'), true));
}

TEST(RegistryStore, ReadRefusesWhatIsNotABinaryValueOrTooLarge)
{
    orvtest::ScratchHome home;
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("K", true));
    reg.WriteBinaryData("BIG", "0123456789", 10);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(reg.CurrentFolder() + "/SUBKEY")));

    // Returns the kind of RegistryError a read throws; a read that succeeds is itself a test
    // failure and returns Failure.
    auto kindOfReading = [&](const std::string& name, size_t size) {
        char buf[16];
        try {
            reg.ReadBinaryData(name, buf, size);
        } catch (const RegistryError& e) {
            return e.kind();
        }
        ADD_FAILURE() << name << " was read";
        return RegistryError::Kind::Failure;
    };
    using Kind = RegistryError::Kind;
    // A 9-byte buffer for the 10-byte value is refused as TooLarge rather than truncated.
    EXPECT_EQ(kindOfReading("BIG", 9), Kind::TooLarge);
    // A subfolder is a key, not a value, so reading it as one gives NotBinary.
    EXPECT_EQ(kindOfReading("SUBKEY", 9), Kind::NotBinary);
    EXPECT_EQ(kindOfReading("MISSING", 9), Kind::Missing);
    // A name with a slash is refused with the general Failure kind, not Missing.
    EXPECT_EQ(kindOfReading("bad/name", 9), Kind::Failure);
    char exact[10];
    // A buffer exactly the value's size is enough.
    EXPECT_EQ(reg.ReadBinaryData("BIG", exact, sizeof exact), 10u);

    reg.CloseKey();
    // With no key open, reads and writes both throw.
    EXPECT_THROW(reg.ReadBinaryData("BIG", exact, sizeof exact), RegistryError);
    EXPECT_THROW(reg.WriteBinaryData("BIG", exact, sizeof exact), RegistryError);
}

TEST(RegistryStore, EmptyValueReadsAsNoBytes)
{
    orvtest::ScratchHome home;
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("K", true));
    reg.WriteBinaryData("EMPTY", "", 0);
    char buf[4] = {'x', 'x', 'x', 'x'};
    // A zero-length value reads as 0 bytes and writes nothing into the buffer, so the 'x' stays.
    EXPECT_EQ(reg.ReadBinaryData("EMPTY", buf, sizeof buf), 0u);
    EXPECT_EQ(buf[0], 'x');
}

TEST(RegistryStore, WriteOverAKeyOfTheSameNameIsRefusedAndReported)
{
    orvtest::ScratchHome home;
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("K", true));
    // A subkey folder takes the name the value would need.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(reg.CurrentFolder() + "/CONFIG")));
    EXPECT_THROW(reg.WriteBinaryData("CONFIG", "x", 1), RegistryError);
    // The refused write leaves the subkey folder and adds no file.
    EXPECT_EQ(entriesOf(reg.CurrentFolder()), std::vector<std::string>{"CONFIG"});
}

// The file-size limit stops the write half-way, and root cannot bypass it.
TEST(RegistryStore, WriteFailingHalfWayKeepsThePreviousValue)
{
    orvtest::ScratchHome home;
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("K", true));
    const std::string previous(100, 'p');
    reg.WriteBinaryData("CONFIG", previous.data(), previous.size());

    // 2944 bytes is more than the 1000-byte file-size limit set below, so the write stops part of
    // the way through.
    const std::string bigger(2944, 'n');
    std::string message;
    {
        // The limit holds only inside this block and is lifted when small goes out of scope.
        orvtest::ScopedFileSizeLimit small(1000);
        ASSERT_TRUE(small.active());
        try {
            reg.WriteBinaryData("CONFIG", bigger.data(), bigger.size());
        } catch (const RegistryError& e) {
            message = e.what();
        }
    }

    // The failure is thrown, and its message contains "Cannot write".
    EXPECT_NE(message.find("Cannot write"), std::string::npos) << message;
    // The earlier 100-byte value survives whole, because the failed write did not touch the file
    // in place.
    EXPECT_EQ(readFile(reg.CurrentFolder() + "/CONFIG"), previous);
    EXPECT_EQ(entriesOf(reg.CurrentFolder()), std::vector<std::string>{"CONFIG"}) << "temporary file removed";
}
