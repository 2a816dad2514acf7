// Schedule files: the cell of each day and half hour at its offset, files of
// exactly one record read, every other size refused, saves byte for byte.
#include "remote/schedules/schedule_record.h"
#include "support/read_only_folder.h"
#include "support/test_files.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace orv;

// The expected offsets fit 256 + (day − 1) × 48 + (halfHour − 1). For example, Wednesday 08:00 is
// day 3, half hour 17, which gives 256 + 96 + 16 = 368, and Sunday's last cell is 256 + 288 + 47 =
// 591.
TEST(ScheduleRecord, EachHalfHourHasItsOffset)
{
    struct Row {
        int day, halfHour;
        size_t offset;
    };
    const Row rows[] = {
        {1, 1, 256},  // Monday 00:00-00:30
        {1, 48, 303}, // Monday 23:30-24:00
        {2, 1, 304},  // Tuesday 00:00-00:30
        {3, 17, 368}, // Wednesday 08:00-08:30
        {7, 48, 591}, // Sunday 23:30-24:00: the record's last byte
    };
    for (const Row& r : rows)
        EXPECT_EQ(ScheduleRecord::CellOffset(r.day, r.halfHour), r.offset) << "day " << r.day << " half hour "
                                                                           << r.halfHour;
    // A day outside 1 to 7 or a half hour outside 1 to 48 throws std::out_of_range.
    for (auto [day, half] : {std::pair{0, 1}, {8, 1}, {1, 0}, {1, 49}})
        EXPECT_THROW(ScheduleRecord::CellOffset(day, half), std::out_of_range) << day << "/" << half;

    ScheduleRecord record;
    record.SetCell(7, 48, 'R');
    EXPECT_EQ(record.bytes()[591], 'R');
    record.SetName("Nights");
    // The name is stored as a length byte followed by its characters, so "Nights" puts 6 at byte
    // 0.
    EXPECT_EQ(record.bytes()[0], 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record.bytes()[1]), 6), "Nights");
}

TEST(ScheduleRecord, AFileOfOneRecordLoadsAndSavesByteForByte)
{
    orvtest::ScratchFolder folder;
    std::string bytes(592, '\0');
    // The pattern i × 7 + 3 makes neighbouring bytes differ, so a write shifted by even one byte
    // would not match.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + 3);
    // A length byte of 255 makes the name fill bytes 1 to 255.
    bytes[0] = static_cast<char>(255); // a name of 255 characters
    ASSERT_TRUE(orvtest::writeFile(folder.file("a.sch"), bytes));

    const ScheduleRecord record = LoadScheduleFile(folder.file("a.sch"));
    EXPECT_EQ(record.Name(), bytes.substr(1, 255));
    EXPECT_EQ(record.Cell(7, 48), static_cast<uint8_t>(bytes[591]));
    SaveScheduleFile(folder.file("b.sch"), record);
    EXPECT_EQ(orvtest::readFile(folder.file("b.sch")), bytes);
}

TEST(ScheduleRecord, EveryOtherSizeIsAFileReadError)
{
    orvtest::ScratchFolder folder;
    // Only exactly 592 bytes loads. One byte short, one byte over, two whole records, and an empty
    // file are all refused with the same message.
    for (size_t size : {size_t(0), size_t(1), size_t(591), size_t(593), size_t(1184)}) {
        ASSERT_TRUE(orvtest::writeFile(folder.file("x.sch"), std::string(size, 'R')));
        try {
            LoadScheduleFile(folder.file("x.sch"));
            ADD_FAILURE() << size << " bytes loaded";
        } catch (const ScheduleFileError& e) {
            EXPECT_STREQ(e.what(), "File read error") << size;
        }
    }
    EXPECT_THROW(LoadScheduleFile(folder.file("missing.sch")), ScheduleFileError);
    EXPECT_THROW(LoadScheduleFile(folder.path()), ScheduleFileError); // a folder
}

TEST(ScheduleRecord, ASaveThatCannotBeWrittenNamesTheFile)
{
    orvtest::ScratchFolder folder;
    // The path runs through folders that do not exist, so the save cannot create the file. The
    // error text must contain the full path.
    const std::string path = folder.file("no/such/folder/a.sch");
    try {
        SaveScheduleFile(path, ScheduleRecord());
        ADD_FAILURE() << "saved";
    } catch (const ScheduleFileError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

TEST(ScheduleRecord, AWritableFileInAFolderThatIsNotIsStillReplaced)
{
    orvtest::ScratchFolder folder;
    const std::string path = folder.file("shared.sch");
    ASSERT_TRUE(orvtest::writeFile(path, std::string(592, 'O')));
    // The file itself is writable, by its owner and by others.
    QFile::setPermissions(QString::fromStdString(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                             | QFileDevice::ReadOther | QFileDevice::WriteOther);
    ScheduleRecord record;
    record.SetName("Shared");
    {
        // While the folder is read-only, no new file can be created in it, so the save must write
        // into the existing file.
        orvtest::ScopedReadOnlyFolder readOnly(folder.path());
        ASSERT_TRUE(readOnly.active());
        SaveScheduleFile(path, record);
    }
    // The whole 592-byte record must replace the file's earlier contents.
    EXPECT_EQ(orvtest::readFile(path), std::string(reinterpret_cast<const char*>(record.bytes().data()), 592));
}
