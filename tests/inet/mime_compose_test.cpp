// Building messages: the example byte for byte, round trips through memory
// and files, decoded parts as files, progress, and failures on the way.
#include "inet/mime/mime_errors.h"
#include "mime_engine_fixture.h"

#include <regex>
#include <unistd.h>

using namespace orv;
using namespace mimetest;

namespace {
// These are the headers the engine gives a part of plain text with no name. The first test asserts
// them for part 0 before composing.
const std::string kTextHeaders = "Content-Type: text/plain\r\nContent-Transfer-Encoding: 7bit\r\n";
}

// Action 4 composes the parts into Message in memory. Each part is written as "--" and the
// boundary, its headers, a blank line, the body and CR LF. After the last part comes the boundary
// closed with "--". The content type and its boundary attribute appear in MessageHeaders and are
// also split out into ContentType and ContentTypeAttr.
TEST_F(MimeEngineTest, ComposesTheTwoPartExample)
{
    ASSERT_EQ(set(E::kPartCount, int64_t{2}), 0);
    ASSERT_EQ(set(E::kPartData, "a", 0), 0);
    ASSERT_EQ(set(E::kPartData, "b", 1), 0);
    ASSERT_EQ(text(E::kPartHeaders, 0), kTextHeaders);
    ASSERT_EQ(set(E::kBoundary, "XX"), 0);
    ASSERT_EQ(set(E::kAction, int64_t{4}), 0);
    EXPECT_EQ(text(E::kMessage), "--XX\r\n" + kTextHeaders + "\r\na\r\n--XX\r\n" + kTextHeaders + "\r\nb\r\n--XX--\r\n");
    EXPECT_EQ(text(E::kMessageHeaders), "MIME-Version: 1.0 (produced by the Orvalen MIME engine)\r\n"
                                        "Content-Type: multipart/mixed; boundary=\"XX\"");
    EXPECT_EQ(text(E::kContentType), "multipart/mixed");
    EXPECT_EQ(text(E::kContentTypeAttr), "boundary=\"XX\"");
}

// With one part no boundary lines are written. Message is then the encoded body alone, and the
// part's own headers move into MessageHeaders. The bytes 01 02 03 are classed as binary, so they
// go out as base64 "AQID".
TEST_F(MimeEngineTest, OnePartIsTheBodyAloneWithItsHeadersInTheMessageHeaders)
{
    set(E::kPartCount, int64_t{1});
    set(E::kPartData, PropValue(std::string("\x01\x02\x03", 3)));
    ASSERT_EQ(set(E::kAction, int64_t{4}), 0);
    EXPECT_EQ(text(E::kMessage), "AQID\r\n");
    EXPECT_EQ(text(E::kMessageHeaders), "MIME-Version: 1.0 (produced by the Orvalen MIME engine)\r\n"
                                        "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n");
    EXPECT_EQ(text(E::kContentType), "application/octet-stream");
    // A generated boundary, unused by one part.
    EXPECT_TRUE(std::regex_match(text(E::kBoundary),
                                 std::regex(R"(Boundary\.generator\.Orvalen\.v4\.MIME\.20\d\d[01]\d\d\d+\.\d+)")))
        << text(E::kBoundary);
}

// With zero parts, action 4 returns 0 and leaves Message, MessageHeaders and Boundary exactly as
// they were.
TEST_F(MimeEngineTest, ComposingNoPartsChangesNothing)
{
    set(E::kMessage, "kept");
    EXPECT_EQ(set(E::kAction, int64_t{4}), 0);
    EXPECT_EQ(text(E::kMessage), "kept");
    EXPECT_EQ(text(E::kMessageHeaders), "");
    EXPECT_EQ(text(E::kBoundary), "");
}

// Part 0 is a file of text, part 1 is binary bytes and part 2 is plain words. After composing,
// action 2 parses Message again while the engine still holds the composing state. All three bodies
// must come back byte for byte, and the file part keeps its text/plain type, file name and
// encoding 1.
TEST_F(MimeEngineTest, RoundTripThroughMemoryWithoutReset)
{
    const std::string text64k = Utf8Text(65536, 2); // its quoted-printable form is far beyond the estimate
    const std::string binary = RandomBytes(5000, 9);
    Scratch dir;
    dir.write("notes.txt", text64k);
    set(E::kPartCount, int64_t{3});
    ASSERT_EQ(set(E::kPartFile, dir.file("notes.txt").c_str(), 0), 0);
    ASSERT_EQ(set(E::kPartData, PropValue(binary), 1), 0);
    ASSERT_EQ(set(E::kPartData, "plain words\r\n", 2), 0);
    ASSERT_EQ(set(E::kAction, int64_t{4}), 0);
    const std::string message = text(E::kMessage);
    EXPECT_GT(message.size(), 65536u * 2 + 5000);

    ASSERT_EQ(set(E::kAction, int64_t{2}), 0); // the headers of the composition stand
    ASSERT_EQ(num(E::kPartCount), 3);
    EXPECT_EQ(text(E::kPartContentType, 0), "text/plain");
    EXPECT_EQ(text(E::kPartFilename, 0), "notes.txt");
    EXPECT_EQ(num(E::kPartEncoding, 0), 1);
    EXPECT_EQ(text(E::kPartData, 0), text64k);
    EXPECT_EQ(text(E::kPartData, 1), binary);
    EXPECT_EQ(text(E::kPartData, 2), "plain words\r\n");
}

// TMPDIR points at a scratch folder, so every temporary file the engine makes can be counted.
// Action 3 writes the composition to the file named by Message, and action 1 parses that file.
// Part 1 is forced to encoding 1, so "é" and "=" go through escapes and must decode exactly.
TEST_F(MimeEngineTest, RoundTripThroughAFileAndDecodedPartsAsFiles)
{
    ScopedTmpDir tmp;
    Scratch dir;
    const std::string binary = RandomBytes(70000, 4);
    dir.write("photo.jpg", binary);
    set(E::kPartCount, int64_t{2});
    ASSERT_EQ(set(E::kPartFile, dir.file("photo.jpg").c_str(), 0), 0);
    ASSERT_EQ(set(E::kPartData, "caf\xC3\xA9 =\n", 1), 0);
    set(E::kPartEncoding, int64_t{1}, 1);
    set(E::kMessage, dir.file("out.eml").c_str());
    ASSERT_EQ(set(E::kAction, int64_t{3}), 0);
    EXPECT_TRUE(dir.read("out.eml").ends_with("--\r\n"));

    // Reading PartData leaves no temporary file behind. Reading PartFile of part 0 decodes it once
    // into a file whose name starts with "mim". That file stays, and the next read of PartFile
    // returns the same path.
    ASSERT_EQ(set(E::kAction, int64_t{1}), 0);
    ASSERT_EQ(num(E::kPartCount), 2);
    EXPECT_TRUE(tmp.dir.names().empty());
    EXPECT_EQ(text(E::kPartData, 1), "caf\xC3\xA9 =\n");
    EXPECT_TRUE(tmp.dir.names().empty()); // the copy of the body is gone again
    const std::string file = text(E::kPartFile, 0);
    EXPECT_EQ(readFile(file), binary);
    EXPECT_EQ(text(E::kPartData, 0), binary);
    ASSERT_EQ(tmp.dir.names().size(), 1u); // the decoded file stays
    EXPECT_TRUE(tmp.dir.names()[0].starts_with("mim"));
    EXPECT_EQ(file, tmp.dir.file(tmp.dir.names()[0]));
    EXPECT_EQ(text(E::kPartFile, 0), file); // made once
    EXPECT_EQ(readFile(text(E::kPartFile, 1)), "caf\xC3\xA9 =\n");
}

// With two parts, the progress values must be exactly 0, 25, 50, 50, 75, 100, so any change in
// where progress is raised shows here. With 101 empty parts no progress event is raised at all.
TEST_F(MimeEngineTest, ProgressRunsOverAllPartsAndIsSilentBeyond100)
{
    set(E::kPartCount, int64_t{2});
    set(E::kPartData, PropValue(RandomBytes(1000, 1)), 0);
    set(E::kPartData, "plain text", 1);
    ASSERT_EQ(set(E::kAction, int64_t{4}), 0);
    EXPECT_EQ(progress, (std::vector<int>{0, 25, 50, 50, 75, 100}));

    progress.clear();
    set(E::kPartCount, int64_t{101});
    ASSERT_EQ(set(E::kAction, int64_t{4}), 0);
    EXPECT_TRUE(progress.empty());
}

TEST_F(MimeEngineTest, AHandlerMayResetOrDestroyTheEngineWhileItComposes)
{
    set(E::kPartCount, int64_t{3});
    for (int i = 0; i < 3; ++i)
        set(E::kPartData, PropValue(RandomBytes(3000, i)), i);
    // On the second event the handler resets the engine through action 5. Composing still returns
    // 0, and the part count is 0 afterwards.
    onProgress = [&] {
        if (progress.size() == 2)
            set(E::kAction, int64_t{5});
    };
    EXPECT_EQ(set(E::kAction, int64_t{4}), 0);
    EXPECT_EQ(num(E::kPartCount), 0);

    set(E::kPartCount, int64_t{2});
    set(E::kPartData, PropValue(RandomBytes(3000, 1)), 0);
    set(E::kPartData, PropValue(RandomBytes(3000, 2)), 1);
    progress.clear();
    // Here the handler destroys the engine during its own SetProp call, so the return value is not
    // used. engine is null afterwards, and exactly one event arrived, so nothing was raised once
    // the engine was gone.
    onProgress = [&] { engine.reset(); };
    engine->SetProp(E::kAction, 0, int64_t{4});
    EXPECT_EQ(engine, nullptr);
    EXPECT_EQ(progress.size(), 1u);
}

// Part 1's file is attached and then deleted before composing. Composing stops at that part with
// kCannotOpen, and "third" is never written. The part's boundary and empty header block are still
// present, and the closing boundary still ends the message.
TEST_F(MimeEngineTest, TheFirstFailingPartEndsTheCompositionAndTheCloseIsStillWritten)
{
    Scratch dir;
    dir.write("gone.bin", "x");
    set(E::kPartCount, int64_t{3});
    set(E::kPartData, "first", 0);
    ASSERT_EQ(set(E::kPartFile, dir.file("gone.bin").c_str(), 1), 0);
    set(E::kPartData, "third", 2);
    ::unlink(dir.file("gone.bin").c_str());
    set(E::kBoundary, "B");
    EXPECT_EQ(set(E::kAction, int64_t{4}), mime::kCannotOpen);
    EXPECT_EQ(lastError(), "Can't open the file for read (doesn't exist?)");
    const std::string message = text(E::kMessage);
    EXPECT_EQ(message.find("third"), std::string::npos);
    EXPECT_TRUE(message.ends_with("\r\n--B\r\n\r\n--B--\r\n")) << message;

    // A disk that fills up is reported, also when only the last bytes fail.
    set(E::kAction, int64_t{5});
    set(E::kPartCount, int64_t{1});
    set(E::kPartData, "small");
    set(E::kMessage, "/dev/full");
    // "small" fits in any write buffer, so on /dev/full only the final write can fail. That
    // failure is still reported as kCannotWrite.
    EXPECT_EQ(set(E::kAction, int64_t{3}), mime::kCannotWrite);
    EXPECT_EQ(lastError(), "Can't write to file (disk full?)");
    set(E::kMessage, dir.file("no/folder/x.eml").c_str());
    // A path into a folder that does not exist fails with kCannotCreate.
    EXPECT_EQ(set(E::kAction, int64_t{3}), mime::kCannotCreate);
}
