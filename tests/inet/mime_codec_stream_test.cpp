// The codec streams: memory blocks, growable output, files and numbered
// series of files, text mode, progress marks and error codes.
#include "inet/mime/codec_file_stream.h"
#include "inet/mime/codec_memory_stream.h"
#include "inet/mime/mime_errors.h"
#include "mime_test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orv::mime;
using namespace mimetest;

namespace {

// Collects lines until ReadLine returns 0; each must be NUL-terminated at buf[n], and the lengths
// keep embedded NULs. The default limit of 272 stays below the 300-byte buffer.
std::vector<std::string> readLines(CodecStream& s, size_t max = 272)
{
    std::vector<std::string> lines;
    char buf[300];
    while (const size_t n = s.ReadLine(buf, max)) {
        EXPECT_EQ(buf[n], '\0');
        lines.emplace_back(buf, n);
    }
    return lines;
}

} // namespace

// In text mode an LF is stored as CR LF and needs two free bytes: with capacity 3, "ab\n" has its
// LF refused whole, leaving "ab" with no lone CR, while capacity 4 takes "ab\r\n".
TEST(MimeMemoryStream, CapacityBoundsWhatIsWrittenAndTextModeNeedsRoomForCrLf)
{
    struct Case {
        size_t capacity;
        bool text;
        std::string bytes;
        int firstRefused; // index of the byte refused with 9, -1 when all fit
        std::string stored;
    };
    const Case cases[] = {
        {3, false, "abcd", 3, "abc"},
        {3, true, "ab\n", 2, "ab"},
        {4, true, "ab\n", -1, "ab\r\n"},
        {0, false, "a", 0, ""},
    };
    for (const Case& c : cases) {
        std::string block(c.capacity, '\0');
        CodecMemoryStream s(block.data(), block.size());
        s.Open("", Access::Write, !c.text, 0);
        int refused = -1;
        for (size_t i = 0; i < c.bytes.size() && refused < 0; ++i)
            if (const int r = s.PutChar(static_cast<uint8_t>(c.bytes[i]))) {
                EXPECT_EQ(r, kNoSpace);
                refused = static_cast<int>(i);
            }
        EXPECT_EQ(refused, c.firstRefused) << c.bytes;
        EXPECT_EQ(block.substr(0, s.Done), c.stored) << c.bytes;
        EXPECT_EQ(s.Error, c.firstRefused < 0 ? 0 : kNoSpace);
        // Neither Error nor Flush clears the code; only TakeError returns it and resets Error to
        // 0.
        EXPECT_EQ(s.Flush(), s.Error); // Flush reports without clearing
        EXPECT_EQ(s.TakeError(), c.firstRefused < 0 ? 0 : kNoSpace);
        EXPECT_EQ(s.Error, 0);
    }
    // Write stops at the first byte that does not fit.
    std::string block(5, '\0');
    CodecMemoryStream s(block.data(), block.size());
    EXPECT_EQ(s.Write("abcdefg"), kNoSpace);
    EXPECT_EQ(block, "abcde");
}

// A line ends after an LF, after a NUL byte, which stays in the line, or at the limit minus one
// byte, so a limit of 4 gives "abc". Only an opened text stream turns CR LF into LF.
TEST(MimeMemoryStream, ReadLineEndsAtLfZeroOrTheLimitAndTextModeDropsTheCr)
{
    {
        CodecMemoryStream s(std::string_view("x\r\ny"));
        s.Open("", Access::Read, false, 0);
        EXPECT_EQ(readLines(s), (std::vector<std::string>{"x\n", "y"}));
    }
    {
        CodecMemoryStream s(std::string_view("x\r\ny"));
        EXPECT_EQ(readLines(s), (std::vector<std::string>{"x\r\n", "y"})); // binary keeps CR LF
    }
    {
        const std::string bytes("ab\0cd\r\n\r\n", 9);
        CodecMemoryStream s(bytes);
        s.Open("", Access::Read, false, 0);
        EXPECT_EQ(readLines(s), (std::vector<std::string>{std::string("ab\0", 3), "cd\n", "\n"}));
    }
    {
        CodecMemoryStream s(std::string_view("abcdefg\n"));
        EXPECT_EQ(readLines(s, 4), (std::vector<std::string>{"abc", "def", "g\n"}));
    }
}

// Over a std::string the stream grows its output, so a 100000-byte write succeeds even before
// Open, and Done counts all 100003 bytes, the added CR included.
TEST(MimeMemoryStream, GrowableOutputTakesEveryByte)
{
    std::string out;
    CodecMemoryStream s(out);
    const std::string big(100000, 'x');
    EXPECT_EQ(s.Write(big), 0);
    s.Open("", Access::Write, false, 0);
    EXPECT_EQ(s.Write("a\n"), 0);
    EXPECT_EQ(out, big + "a\r\n");
    EXPECT_EQ(s.Done, out.size());
}

// Reading 100 bytes ten at a time gives a mark at 0 and at each multiple of the step as it is
// reached; 100 comes from reading only when a multiple lands on it, as with 25, and otherwise from
// the destructor of an Active stream. Step 0 gives no marks.
TEST(MimeCodecStream, ProgressMarksAndTheCompletionOfAnActiveStream)
{
    struct Case {
        uint16_t step;
        bool active;
        std::vector<uint16_t> marks;
    };
    const Case cases[] = {
        {25, false, {0, 25, 50, 75, 100}},
        {30, true, {0, 30, 60, 90, 100}}, // the destructor adds 100
        {30, false, {0, 30, 60, 90}},
        {0, true, {}},
    };
    const std::string bytes(100, 'a');
    for (const Case& c : cases) {
        std::vector<uint16_t> marks;
        {
            CodecMemoryStream s(bytes, [&](uint16_t p) { marks.push_back(p); }, c.step);
            s.Active = c.active;
            char buf[10];
            while (s.Read(buf, sizeof buf)) {
            }
        }
        EXPECT_EQ(marks, c.marks) << c.step;
    }
    // Cut off half way, an active stream reports the rest at its end.
    std::vector<uint16_t> marks;
    {
        CodecMemoryStream s(bytes, [&](uint16_t p) { marks.push_back(p); }, 40);
        s.Active = true;
        char buf[50];
        s.Read(buf, 50);
    }
    EXPECT_EQ(marks, (std::vector<uint16_t>{0, 40, 80, 100}));
}

// A 260-byte name gives kNameTooLong for reading and writing alike; an existing file needs
// overwrite set, a missing one cannot be read, and a file in a missing folder cannot be created.
TEST(MimeFileStream, OpenCodes)
{
    Scratch dir;
    dir.write("old", "old");
    struct Case {
        std::string name;
        Access access;
        bool overwrite;
        int code;
    };
    const Case cases[] = {
        {dir.file("old"), Access::Write, false, kFileExists},
        {dir.file("old"), Access::Write, true, 0},
        {dir.file("missing"), Access::Read, false, kCannotOpen},
        {dir.file("no/such/folder"), Access::Write, true, kCannotCreate},
        {std::string(260, 'n'), Access::Write, true, kNameTooLong},
        {std::string(260, 'n'), Access::Read, false, kNameTooLong},
    };
    for (const Case& c : cases) {
        CodecFileStream s(nullptr, c.overwrite, SeriesKind::Base64);
        EXPECT_EQ(s.Open(c.name, c.access, true, 4096), c.code) << c.name;
    }
    EXPECT_EQ(dir.read("old"), ""); // replaced
}

TEST(MimeFileStream, WritesThroughItsBufferAndReportsAFullDisk)
{
    Scratch dir;
    {
        CodecFileStream s(nullptr, false, SeriesKind::Base64);
        ASSERT_EQ(s.Open(dir.file("out"), Access::Write, false, 0), 0);
        const std::string line(3000, 'z');
        EXPECT_EQ(s.Write(line + "\n"), 0);
        EXPECT_EQ(s.PutChar('!'), 0);
        // 3003 is the 3000 bytes plus CR LF for the text-mode newline plus "!"; the file holds
        // them all once the stream is destroyed.
        EXPECT_EQ(s.Done, 3003u);
    }
    EXPECT_EQ(dir.read("out"), std::string(3000, 'z') + "\r\n!");

    CodecFileStream full(nullptr, true, SeriesKind::Base64);
    // /dev/full opens but rejects every write; the byte that fills the 1024-byte buffer forces a
    // write that fails, and later bytes keep failing.
    ASSERT_EQ(full.Open("/dev/full", Access::Write, true, 1024), 0);
    EXPECT_EQ(full.Write(std::string(1023, 'a')), 0); // still in the buffer
    EXPECT_EQ(full.PutChar('a'), kPutCharFailed);    // the full buffer cannot be written
    EXPECT_EQ(full.Error, kCannotWrite);
    EXPECT_EQ(full.PutChar('b'), kPutCharFailed);

    CodecFileStream flushOnly(nullptr, true, SeriesKind::Base64);
    ASSERT_EQ(flushOnly.Open("/dev/full", Access::Write, true, 1024), 0);
    // One buffered byte shows no error until Flush tries to write it.
    EXPECT_EQ(flushOnly.PutChar('a'), 0);
    EXPECT_EQ(flushOnly.Flush(), kCannotWrite);
}

TEST(MimeFileStream, ReadingAFolderFailsWith5)
{
    Scratch dir;
    CodecFileStream s(nullptr, false, SeriesKind::Base64);
    ASSERT_EQ(s.Open(dir.path(), Access::Read, true, 0), 0); // a folder opens, but cannot be read
    char buf[16];
    EXPECT_EQ(s.Read(buf, sizeof buf), 0u);
    EXPECT_EQ(s.Error, kCannotRead);
    EXPECT_EQ(s.TakeError(), kCannotRead);
    // TakeError cleared the code, so this ReadLine sets kCannotRead again.
    EXPECT_EQ(s.ReadLine(buf, sizeof buf), 0u);
    EXPECT_EQ(s.Error, kCannotRead);
}

TEST(MimeFileStream, TextModeGivesLfAndDropsACtrlZThatEndsTheFile)
{
    Scratch dir;
    dir.write("t.txt", "one\r\ntw\x1ao\r\nend\x1a");
    CodecFileStream s(nullptr, false, SeriesKind::Base64);
    ASSERT_EQ(s.Open(dir.file("t.txt"), Access::Read, false, 0), 0);
    // Total is the raw size, 15 bytes with CRs and Ctrl-Zs; only the Ctrl-Z that is the file's
    // last byte is dropped, and one inside a line stays.
    EXPECT_EQ(s.Total, 15u);
    EXPECT_EQ(readLines(s), (std::vector<std::string>{"one\n", "tw\x1ao\n", "end"}));

    // A Ctrl-Z that ends a piece inside the data is a byte like any other.
    dir.write("z.txt", "ab\x1a" "cd\x1a");
    CodecFileStream z(nullptr, false, SeriesKind::Base64);
    ASSERT_EQ(z.Open(dir.file("z.txt"), Access::Read, false, 0), 0);
    // With limit 4 the first piece ends at a Ctrl-Z that is not the file's last byte, so it is
    // kept, while the final one is dropped.
    EXPECT_EQ(readLines(z, 4), (std::vector<std::string>{"ab\x1a", "cd"}));
}

TEST(MimeFileStream, ANumberedSeriesIsOneInputForReadLineButNotForRead)
{
    Scratch dir;
    dir.write("msg000.B64", "aa\nb");
    dir.write("msg001.B64", "b\ncc\n");
    dir.write("msg002.B64", "dd");
    uint16_t counter = 0;
    {
        CodecFileStream s(&counter, false, SeriesKind::Base64);
        ASSERT_EQ(s.Open(dir.file("msg???.txt"), Access::Read, true, 0), 0);
        EXPECT_EQ(s.Total, 4u + 5u + 2u);
        EXPECT_EQ(counter, 0);
        // ReadLine runs across file ends, joining "b" and "b\n" into "bb\n", and the counter
        // stands at 2 after the third file.
        EXPECT_EQ(readLines(s), (std::vector<std::string>{"aa\n", "bb\n", "cc\n", "dd"}));
        EXPECT_EQ(s.Error, 0); // the end of the series is no error
        EXPECT_EQ(counter, 2);
    }
    counter = 0;
    CodecFileStream s(&counter, false, SeriesKind::Base64);
    ASSERT_EQ(s.Open(dir.file("msg???"), Access::Read, true, 0), 0);
    char buf[64];
    EXPECT_EQ(std::string(buf, s.Read(buf, sizeof buf)), "aa\nb");
    // Read stops at each file's end and returns 0 until NextFile opens the next one.
    EXPECT_EQ(s.Read(buf, sizeof buf), 0u);
    EXPECT_EQ(s.NextFile(), 0);
    EXPECT_EQ(std::string(buf, s.Read(buf, sizeof buf)), "b\ncc\n");
}

// Bytes lent in place are those Read gives: whole pieces also where a piece
// runs across the end of the file stream's buffer (512 KiB) into its refill.
TEST(MimeCodecStream, ReadInPlaceGivesThePiecesReadGives)
{
    // A size past kMaxBuffer makes the file stream refill while reading, so some 54-byte piece
    // spans the refill.
    const std::string bytes = RandomBytes(CodecFileStream::kMaxBuffer + 1000, 5);
    Scratch dir;
    dir.write("in.bin", bytes);
    CodecFileStream file(nullptr, false, SeriesKind::Base64);
    ASSERT_EQ(file.Open(dir.file("in.bin"), Access::Read, true, 0), 0);
    CodecMemoryStream memory{std::string_view(bytes)};
    for (CodecStream* s : {static_cast<CodecStream*>(&file), static_cast<CodecStream*>(&memory)}) {
        std::string got;
        char scratch[54];
        size_t shortPieces = 0;
        for (std::string_view piece; !(piece = s->ReadInPlace(scratch, sizeof scratch)).empty();) {
            got.append(piece);
            shortPieces += piece.size() < sizeof scratch ? 1 : 0;
        }
        EXPECT_TRUE(got == bytes);
        EXPECT_EQ(shortPieces, 1u); // the last one
        EXPECT_EQ(s->Done, bytes.size());
        EXPECT_EQ(s->Error, 0);
    }
}

TEST(MimeFileStream, WritingANumberedSeriesCountsEachFileAnew)
{
    Scratch dir;
    uint16_t counter = 0;
    {
        CodecFileStream s(&counter, false, SeriesKind::QuotedPrintable);
        // Two question marks give two digits, and QuotedPrintable uses ".Q_P"; NextFile resets
        // Done, which then counts only "second".
        ASSERT_EQ(s.Open(dir.file("part??"), Access::Write, true, 0), 0);
        EXPECT_EQ(s.Write("first"), 0);
        EXPECT_EQ(s.NextFile(), 0);
        EXPECT_EQ(s.Done, 0u);
        EXPECT_EQ(s.Write("second"), 0);
        EXPECT_EQ(s.Done, 6u);
        EXPECT_EQ(s.FileName(), dir.file("part01.Q_P"));
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"part00.Q_P", "part01.Q_P"}));
    EXPECT_EQ(dir.read("part01.Q_P"), "second");
    // A single file has no next one.
    CodecFileStream single(nullptr, false, SeriesKind::UUEncoded);
    ASSERT_EQ(single.Open(dir.file("single"), Access::Write, true, 0), 0);
    // A name without question marks has no next file.
    EXPECT_EQ(single.NextFile(), kNoMoreFiles);
}
