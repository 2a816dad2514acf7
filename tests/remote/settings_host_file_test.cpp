// The host file "hosts.dat": 1,552-byte records back to back, the reserved
// tail carried unchanged; the host list sorted by name without regard to
// case.
#include "remote/settings/host_file_record.h"
#include "remote/settings/host_list.h"
#include "support/test_files.h"
#include "support/test_support.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace orv;

namespace {

using orvtest::readFile;
using orvtest::writeFile;

// A record written from the table of the file format, not from the code:
// name at 0, address at 256, port at 512, user at 516, password at 772,
// and a reserved tail from 1028 filled with a pattern.
std::string TableRecord(const char* name, const char* address, int32_t port, const char* user,
                       const char* password, char reservedSeed)
{
    std::string r(1552, '\0');
    const auto put = [&](size_t offset, const char* text) {
        r[offset] = static_cast<char>(std::strlen(text));
        for (size_t i = 0; text[i]; ++i)
            r[offset + 1 + i] = text[i];
    };
    put(0, name);
    put(256, address);
    for (size_t i = 0; i < 4; ++i)
        r[512 + i] = static_cast<char>((static_cast<uint32_t>(port) >> (8 * i)) & 0xFF);
    put(516, user);
    put(772, password);
    for (size_t i = 1028; i < 1552; ++i)
        r[i] = static_cast<char>(reservedSeed + i * 3);
    return r;
}

} // namespace

TEST(HostFile, ReadsTheTableLayoutAndIgnoresATrailingPartialRecord)
{
    orvtest::ScratchHome home;
    const std::string shed = TableRecord("Shed", "10.0.0.9", 8888, "me", "pw1", 1);
    const std::string front = TableRecord("front", "cam.example.invalid", 9000, "ops", "pw2", 2);
    ASSERT_TRUE(writeFile(home.file("hosts.dat"), shed + front + std::string(100, '\x55')));

    const std::vector<HostFileRecord> records = LoadHostFile(home.file("hosts.dat"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].HostName(), "Shed");
    EXPECT_EQ(records[0].Address(), "10.0.0.9");
    EXPECT_EQ(records[0].Port(), 8888);
    EXPECT_EQ(records[0].UserName(), "me");
    EXPECT_EQ(records[0].Password(), "pw1");
    EXPECT_EQ(records[1].Port(), 9000);

    // Rewritten whole: the same bytes, reserved tails included, no stray bytes.
    SaveHostFile(home.file("copy.dat"), records);
    EXPECT_EQ(readFile(home.file("copy.dat")), shed + front);
}

TEST(HostFile, MissingFileIsEmptyAndAHugeOneIsRefused)
{
    orvtest::ScratchHome home;
    EXPECT_TRUE(LoadHostFile(home.file("hosts.dat")).empty());
    QFile big(QString::fromStdString(home.file("big.dat")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(qint64(kMaxHostRecords + 1) * 1552)); // sparse
    big.close();
    EXPECT_THROW(LoadHostFile(home.file("big.dat")), std::runtime_error);
}

TEST(HostFile, ReservedBytesCopyFromAnotherRecord)
{
    HostFileRecord older, newer;
    for (size_t i = 0; i < 1552; ++i)
        older.bytes()[i] = static_cast<uint8_t>(i);
    newer.SetHostName("x");
    newer.CopyReservedFrom(older);
    for (size_t i = 0; i < 1028; ++i)
        ASSERT_EQ(newer.bytes()[i], i == 0 ? 1 : (i == 1 ? 'x' : 0)) << i;
    for (size_t i = 1028; i < 1552; ++i)
        ASSERT_EQ(newer.bytes()[i], static_cast<uint8_t>(i)) << i;
}

TEST(HostList, SortedWithoutRegardToCaseAndNamesAreKeys)
{
    HostList list;
    for (const char* name : {"shed", "Office", "attic", "\xC9tage", "Barn", "office"}) {
        HostFileRecord r;
        r.SetHostName(name);
        r.SetPort(static_cast<int32_t>(std::strlen(name)));
        list.Add(r);
    }
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"attic", "Barn", "Office", "shed", "\xC9tage"}));
    EXPECT_EQ(list.IndexOf("OFFICE"), 2);
    EXPECT_EQ(list.IndexOf("\xE9TAGE"), 4); // Latin-1 letters fold too
    EXPECT_EQ(list.IndexOf("cellar"), -1);
    list.Delete(2);
    list.Delete(99);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.IndexOf("office"), -1);
}

TEST(HostList, LoadsAndSavesInListOrder)
{
    orvtest::ScratchHome home;
    const std::string zeta = TableRecord("zeta", "z", 1, "", "", 7);
    const std::string alpha = TableRecord("Alpha", "a", 2, "", "", 9);
    ASSERT_TRUE(writeFile(home.file("hosts.dat"), zeta + alpha));
    HostList list;
    list.LoadFromFile(home.file("hosts.dat"));
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"Alpha", "zeta"}));
    EXPECT_EQ(list.Object(1).Record.Address(), "z");
    list.SaveToFile(home.file("hosts.dat"));
    EXPECT_EQ(readFile(home.file("hosts.dat")), alpha + zeta);
}
