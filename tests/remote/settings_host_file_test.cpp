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
    // Each text is written as a length byte followed by its characters. Bytes past the text stay
    // zero up to the next field.
    std::string r(1552, '\0');
    const auto put = [&](size_t offset, const char* text) {
        r[offset] = static_cast<char>(std::strlen(text));
        for (size_t i = 0; text[i]; ++i)
            r[offset + 1 + i] = text[i];
    };
    put(0, name);
    put(256, address);
    // The port is written low byte first. For example, 8888 is 0x22B8, stored as B8 22 00 00.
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
    // The 100 bytes after the two records make up less than one record, and the load drops them.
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
    // The copy must be exactly 2 × 1552 bytes, with each record's reserved tail carried through
    // the load unchanged.
    EXPECT_EQ(readFile(home.file("copy.dat")), shed + front);
}

TEST(HostFile, MissingFileIsEmptyAndAHugeOneIsRefused)
{
    orvtest::ScratchHome home;
    // A file that does not exist loads as an empty list rather than throwing.
    EXPECT_TRUE(LoadHostFile(home.file("hosts.dat")).empty());
    QFile big(QString::fromStdString(home.file("big.dat")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The file is sized for one record more than kMaxHostRecords and its contents are all zeros,
    // so its size alone must cause the refusal.
    ASSERT_TRUE(big.resize(qint64(kMaxHostRecords + 1) * 1552)); // sparse
    big.close();
    EXPECT_THROW(LoadHostFile(home.file("big.dat")), std::runtime_error);
}

// A record whose texts hold control characters, or whose port no host can
// have, is damaged: it is left out of the load and counted.
TEST(HostFile, DamagedRecordsAreLeftOutAndCounted)
{
    // Ports from 0 to 65535 are sound, while 65536 and -1 are not. Bytes below 0x20, 0x7F and 0x81
    // mark a text as damaged, while a blank, 0x80 and letters above 0x80 do not.
    const struct {
        const char* label;
        std::string record;
        bool sound;
    } cases[] = {
        {"plain", TableRecord("Shed", "10.0.0.9", 8888, "me", "pw", 1), true},
        {"port 0 (shown as the usual port)", TableRecord("a", "b", 0, "c", "d", 1), true},
        {"port 65535", TableRecord("a", "b", 65535, "c", "d", 1), true},
        {"port 65536", TableRecord("a", "b", 65536, "c", "d", 1), false},
        {"port -1", TableRecord("a", "b", -1, "c", "d", 1), false},
        {"name with 0x1F", TableRecord("a\x1f", "b", 1, "c", "d", 1), false},
        {"name with a blank", TableRecord("a b", "b", 1, "c", "d", 1), true},
        {"address with DEL", TableRecord("a", "b\x7f", 1, "c", "d", 1), false},
        {"user with undefined 0x81", TableRecord("a", "b", 1, "c\x81", "d", 1), false},
        {"password with the euro sign 0x80", TableRecord("a", "b", 1, "c", "p\x80", 1), true},
        {"password with a line end", TableRecord("a", "b", 1, "c", "p\n", 1), false},
        {"Windows-1252 letters", TableRecord("\x8a\xe4\xff", "b", 1, "c", "d", 1), true},
    };
    std::string file;
    size_t sound = 0;
    // Each case is checked alone through IsSound and then appended to one file, so the load below
    // must skip exactly the unsound cases.
    for (const auto& c : cases) {
        HostFileRecord record;
        std::copy(c.record.begin(), c.record.end(), record.bytes().begin());
        EXPECT_EQ(record.IsSound(), c.sound) << c.label;
        file += c.record;
        sound += c.sound ? 1 : 0;
    }
    // Bytes past a text's length are not part of it.
    HostFileRecord tail;
    tail.SetHostName("x");
    // The byte after a one-character name lies past the text's length, so a control value there
    // does not make the record damaged.
    tail.bytes()[2] = 0x01;
    EXPECT_TRUE(tail.IsSound());

    orvtest::ScratchHome home;
    ASSERT_TRUE(writeFile(home.file("hosts.dat"), file));
    size_t damaged = 0;
    EXPECT_EQ(LoadHostFile(home.file("hosts.dat"), &damaged).size(), sound);
    EXPECT_EQ(damaged, std::size(cases) - sound);
    HostList list;
    // LoadFromFile returns the number of damaged records it left out.
    EXPECT_EQ(list.LoadFromFile(home.file("hosts.dat")), std::size(cases) - sound);
    EXPECT_EQ(DamagedHostRecordsText("/x/hosts.dat", 1), "\"/x/hosts.dat\" holds 1 damaged host record; left out of the list");
    // The message uses "record" for a count of 1 and "records" for 2.
    EXPECT_EQ(DamagedHostRecordsText("/x/hosts.dat", 2), "\"/x/hosts.dat\" holds 2 damaged host records; left out of the list");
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
    // Six names are added but five are listed. "office" matches the existing "Office" without
    // regard to case, and the first spelling is the one kept. The name starting with byte 0xC9
    // sorts after "shed".
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"attic", "Barn", "Office", "shed", "\xC9tage"}));
    EXPECT_EQ(list.IndexOf("OFFICE"), 2);
    // Looking it up with 0xE9 as its first byte finds the 0xC9 entry at 4.
    EXPECT_EQ(list.IndexOf("\xE9TAGE"), 4); // Latin-1 letters fold too
    EXPECT_EQ(list.IndexOf("cellar"), -1);
    list.Delete(2);
    // Deleting index 99, past the end, leaves the list unchanged, so the count drops only once,
    // from 5 to 4.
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
    // The file holds zeta before Alpha, but the loaded list is sorted, so index 1 is zeta with
    // address "z".
    list.LoadFromFile(home.file("hosts.dat"));
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"Alpha", "zeta"}));
    EXPECT_EQ(list.Object(1).Record.Address(), "z");
    list.SaveToFile(home.file("hosts.dat"));
    // The save follows list order, so the file becomes Alpha then zeta, each record with its own
    // reserved tail.
    EXPECT_EQ(readFile(home.file("hosts.dat")), alpha + zeta);
}
