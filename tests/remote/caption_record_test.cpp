/*
 * Checks GlobalCaptionRecord, a fixed 312-byte buffer whose setters and getters read and write
 * caption settings at set byte offsets, and the functions that save it to a file and load it back.
 * Strings are stored as a length byte followed by single-byte Windows-1252 text, cut to fit their
 * field, and bytes that no setter names pass through untouched. Loading zero-fills a missing or
 * short file and ignores the excess of a long one, while a path that cannot be opened throws
 * std::runtime_error.
 */
#include "remote/captions/global_caption_record.h"
#include "support/test_files.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using orv::GlobalCaptionRecord;

namespace {

QByteArray ReadAll(const std::string& path) { return QByteArray::fromStdString(orvtest::readFile(path)); }

// A fatal assertion in a void helper returns only from the helper, so the calling test goes on
// after a failed write.
void WriteAll(const std::string& path, const QByteArray& bytes)
{
    ASSERT_TRUE(orvtest::writeFile(path, bytes.toStdString()));
}

QByteArray Pattern(int size)
{
    // Byte i is (i*37 + 11) mod 256, which gives 11, 48 and 85 for i = 0, 1 and 2. Because 37 is
    // odd, any 256 consecutive bytes hold every value once, so bytes that were left alone are easy
    // to tell from zeroed ones.
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    return bytes;
}

QByteArray BytesOf(const GlobalCaptionRecord& record)
{
    // Copies exactly kSize bytes, so comparisons cover the whole record, unnamed bytes included.
    return QByteArray(reinterpret_cast<const char*>(record.bytes().data()), GlobalCaptionRecord::kSize);
}

} // namespace

TEST(CaptionRecord, StartsAllZero)
{
    const GlobalCaptionRecord record;
    EXPECT_EQ(BytesOf(record), QByteArray(312, '\0'));
    EXPECT_FALSE(record.CaptionsOn());
    EXPECT_EQ(record.CaptionTemplate(), "");
    EXPECT_EQ(record.FontName(), "");
    EXPECT_EQ(record.FontSize(), 0);
    EXPECT_FALSE(record.TransparentBackground());
    EXPECT_EQ(record.VerticalPosition(), GlobalCaptionRecord::PositionTop);
    EXPECT_EQ(record.Alignment(), GlobalCaptionRecord::AlignLeft);
}

TEST(CaptionRecord, FieldsSitAtTheirOffsets)
{
    GlobalCaptionRecord record;
    record.SetCaptionsOn(true);
    record.SetCaptionTemplate("<CAMNAME>");
    record.SetFontName("Arial");
    record.SetFontColor(0x00332211);
    record.SetFontSize(-2);
    record.SetFontStyle(0x0F);
    record.SetWriteOnLastPicture(true);
    record.SetTransparentBackground(true);
    record.SetBackgroundColor(0x00C0FFEE);
    record.SetVerticalPosition(GlobalCaptionRecord::PositionBottom);
    record.SetAlignment(GlobalCaptionRecord::AlignCentre);

    // Layout as written here: the flag at 0 and the template's length and text from 1. The font
    // name's length sits at 257. The font colour at 292 and the background colour at 304 are
    // little-endian 32-bit values. The font size at 296 is a little-endian 16-bit value, so -2
    // becomes FE FF. Single bytes follow at 298, 299, 300, 308 and 309.
    QByteArray golden(312, '\0');
    golden[0] = 1;
    golden.replace(1, 10, QByteArray("\x09<CAMNAME>"));
    golden.replace(257, 6, QByteArray("\x05" "Arial"));
    golden.replace(292, 4, QByteArray("\x11\x22\x33\x00", 4));
    golden.replace(296, 2, QByteArray("\xFE\xFF", 2));
    golden[298] = 0x0F;
    golden[299] = 1;
    golden[300] = 1;
    golden.replace(304, 4, QByteArray("\xEE\xFF\xC0\x00", 4));
    golden[308] = 1;
    golden[309] = 2;
    EXPECT_EQ(BytesOf(record), golden);

    EXPECT_EQ(record.CaptionTemplate(), "<CAMNAME>");
    EXPECT_EQ(record.FontName(), "Arial");
    EXPECT_EQ(record.FontColor(), 0x00332211u);
    EXPECT_EQ(record.FontSize(), -2);
    EXPECT_EQ(record.BackgroundColor(), 0x00C0FFEEu);
    EXPECT_TRUE(record.WriteOnLastPicture());
}

TEST(CaptionRecord, UnnamedBytesAreCarriedUnchanged)
{
    GlobalCaptionRecord record;
    const QByteArray pattern = Pattern(312);
    std::copy(pattern.begin(), pattern.end(), record.bytes().begin());
    record.SetCaptionTemplate("ab");
    record.SetFontName("Sans");
    record.SetFontSize(12);
    record.SetFontColor(0);
    record.SetBackgroundColor(0);
    record.SetCaptionsOn(false);

    // Only bytes that a setter covers change. SetCaptionTemplate("ab") rewrites the length and two
    // characters but leaves the pattern in the rest of the template field, and bytes such as 291
    // and 301 to 303 keep their pattern values.
    QByteArray expected = pattern;
    expected[0] = 0;
    expected.replace(1, 3, QByteArray("\x02" "ab"));
    expected.replace(257, 5, QByteArray("\x04" "Sans"));
    expected.replace(292, 4, QByteArray(4, '\0'));
    expected.replace(296, 2, QByteArray("\x0C\x00", 2));
    expected.replace(304, 4, QByteArray(4, '\0'));
    EXPECT_EQ(BytesOf(record), expected); // reserved bytes and string tails kept
}

TEST(CaptionRecord, StringsAreCutToTheirFields)
{
    GlobalCaptionRecord record;
    // The template field holds 255 characters after its length byte and the font name holds 32, so
    // longer text is cut rather than refused.
    record.SetCaptionTemplate(QString(300, u'c'));
    EXPECT_EQ(record.CaptionTemplate(), QString(255, u'c'));
    record.SetFontName(QString(40, u'f'));
    EXPECT_EQ(record.FontName(), QString(32, u'f'));
    EXPECT_EQ(record.bytes()[290], 0); // nothing written past the name's field

    // A length byte larger than the name's field reads no further than it.
    record.bytes()[257] = 200;
    EXPECT_EQ(record.FontName(), QString(32, u'f'));

    // Single-byte Windows-1252 text: the euro sign has its byte, a tick none.
    record.SetCaptionTemplate(QString::fromUtf8("Caf\u00e9 \u20ac \u2713"));
    EXPECT_EQ(record.CaptionTemplate(), QString::fromUtf8("Caf\u00e9 \u20ac ?"));
    EXPECT_EQ(record.bytes()[5], 0xE9);
    EXPECT_EQ(record.bytes()[7], 0x80);
}

TEST(CaptionRecord, FileRoundTripKeepsEveryByte)
{
    orvtest::ScratchHome home;
    const std::string path = home.file(orv::GlobalCaptionFileName);
    GlobalCaptionRecord record;
    const QByteArray pattern = Pattern(312);
    std::copy(pattern.begin(), pattern.end(), record.bytes().begin());
    orv::SaveGlobalCaptionRecord(path, record);
    EXPECT_EQ(ReadAll(path), pattern);
    EXPECT_EQ(orv::LoadGlobalCaptionRecord(path), record);

    // Saving again replaces the whole file with one record.
    WriteAll(path, Pattern(500));
    orv::SaveGlobalCaptionRecord(path, GlobalCaptionRecord());
    EXPECT_EQ(ReadAll(path), QByteArray(312, '\0'));
}

TEST(CaptionRecord, MissingShortAndLongFilesLoseNothing)
{
    orvtest::ScratchHome home;
    const std::string path = home.file(orv::GlobalCaptionFileName);
    // Loading never writes: a missing file stays missing, and a short file is not padded on disk.
    EXPECT_EQ(orv::LoadGlobalCaptionRecord(path), GlobalCaptionRecord());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));

    const QByteArray shortFile = QByteArray("\x01\x05<FOO>", 7);
    WriteAll(path, shortFile);
    const GlobalCaptionRecord fromShort = orv::LoadGlobalCaptionRecord(path);
    // The 7 bytes from the file plus 305 zero bytes make up the 312-byte record, and byte 1 (5) is
    // the length of <FOO>.
    EXPECT_EQ(BytesOf(fromShort), shortFile + QByteArray(305, '\0'));
    EXPECT_TRUE(fromShort.CaptionsOn());
    EXPECT_EQ(fromShort.CaptionTemplate(), "<FOO>");
    EXPECT_EQ(ReadAll(path), shortFile); // the file is left as it was

    WriteAll(path, QByteArray());
    EXPECT_EQ(orv::LoadGlobalCaptionRecord(path), GlobalCaptionRecord());

    WriteAll(path, Pattern(400));
    // Of a 400-byte file only the first 312 bytes are read, and the other 88 are ignored.
    EXPECT_EQ(BytesOf(orv::LoadGlobalCaptionRecord(path)), Pattern(312));
}

TEST(CaptionRecord, FileErrorsAreReported)
{
    orvtest::ScratchHome home;
    // A folder in place of the file makes loading throw instead of returning an empty record. The
    // save error's message must name the path it failed on.
    ASSERT_TRUE(QDir(QString::fromStdString(home.path())).mkdir("globcap.dat"));
    EXPECT_THROW(orv::LoadGlobalCaptionRecord(home.file("globcap.dat")), std::runtime_error);
    try {
        orv::SaveGlobalCaptionRecord(home.file("no-such-folder/globcap.dat"), GlobalCaptionRecord());
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no-such-folder/globcap.dat"), std::string::npos) << e.what();
    }
}
