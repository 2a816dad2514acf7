// The engine's property model and the defaults of attached files and bytes.
#include "inet/mime/mime_errors.h"
#include "mime_engine_fixture.h"

using namespace orv;
using namespace mimetest;

// A boundary is cut to 80 characters. New parts start with encoding 0, an empty type and empty
// headers. Setting only a name rebuilds the headers, which then hold just the transfer-encoding
// line. Lowering the count to 1 drops parts 1 and 2.
TEST_F(MimeEngineTest, PropertyModel)
{
    EXPECT_EQ(engine->GetLastError(), nullptr);
    EXPECT_EQ(set(E::kBoundary, std::string(100, 'b').c_str()), 0);
    EXPECT_EQ(text(E::kBoundary), std::string(80, 'b'));

    EXPECT_EQ(set(E::kPartCount, int64_t{3}), 0);
    EXPECT_EQ(num(E::kPartCount), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(num(E::kPartEncoding, i), 0);
        EXPECT_EQ(text(E::kPartContentType, i), "");
        EXPECT_EQ(text(E::kPartHeaders, i), "");
    }
    EXPECT_EQ(set(E::kPartName, "n", 2), 0);
    EXPECT_EQ(text(E::kPartHeaders, 2), "Content-Transfer-Encoding: 7bit\r\n");
    EXPECT_EQ(set(E::kPartCount, int64_t{1}), 0);
    EXPECT_EQ(num(E::kPartCount), 1);

    // An index not below the count.
    EXPECT_EQ(set(E::kPartName, "x", 1), mime::kInvalidPartIdx);
    EXPECT_EQ(lastError(), "Invalid PartIdx");
    EXPECT_EQ(set(E::kPartName, "x", -1), mime::kInvalidPartIdx);
    const PropValue missing = get(E::kPartName, 1);
    EXPECT_TRUE(std::holds_alternative<int64_t>(missing)); // null
    EXPECT_EQ(lastError(), "Invalid PartIdx");
    EXPECT_EQ(engine->Method(E::kPartContentType, 1), mime::kInvalidPartIdx);
    EXPECT_EQ(engine->Method(E::kPartSize, 0), 0);
    // Message is not a per-part property, so index 1 is accepted there.
    EXPECT_EQ(engine->Method(E::kMessage, 1), 0);

    // Unknown and read-only ids.
    EXPECT_EQ(set(E::kPartSize, int64_t{5}), -1);
    EXPECT_EQ(set(99, int64_t{5}), -1);
    EXPECT_EQ(get(99), PropValue(int64_t{0}));
    EXPECT_EQ(set(E::kPartCount, int64_t{65536}), mime::kTooManyParts);
    EXPECT_EQ(set(E::kPartCount, int64_t{-1}), mime::kTooManyParts);
    EXPECT_EQ(num(E::kPartCount), 1);

    // A null text sets the empty text.
    EXPECT_EQ(set(E::kContentType, "text/x"), 0);
    // An integer 0 stands for a null text here, and it sets the text to empty.
    EXPECT_EQ(set(E::kContentType, int64_t{0}), 0);
    EXPECT_EQ(text(E::kContentType), "");
}

TEST_F(MimeEngineTest, AGettersFailureIsParkedUntilTheNextSuccessfulSet)
{
    ASSERT_EQ(parse("Content-Transfer-Encoding: base64\r\n\r\nQUJD\r\n"), 0);
    // After the parse the part's body lay inside the old Message. Replacing Message with "short"
    // makes reading that body fail.
    ASSERT_EQ(set(E::kMessage, "short"), 0); // the body now lies outside Message
    const PropValue data = get(E::kPartData, 0);
    EXPECT_TRUE(std::holds_alternative<int64_t>(data));
    EXPECT_EQ(lastError(), "Can't read from Message file");
    // A set that fails on its own reports its own code and leaves the parked failure in place. The
    // next set that would succeed returns the parked code instead and clears the error text to "".
    // The set after that is clean, and GetLastError is null again.
    EXPECT_EQ(set(E::kPartName, "x", 5), mime::kInvalidPartIdx); // a failing set does not take it
    EXPECT_EQ(set(E::kPartName, "x", 0), mime::kCannotReadMessage);
    EXPECT_EQ(lastError(), "");
    EXPECT_EQ(set(E::kPartName, "y", 0), 0); // once only
    EXPECT_EQ(engine->GetLastError(), nullptr);
}

TEST_F(MimeEngineTest, AttachingAFileFillsTheDefaultsByItsExtension)
{
    Scratch dir;
    struct Case {
        std::string name;
        int64_t encoding;
        std::string type, base;
    };
    // The extension is matched without regard to case. An unknown extension, no extension or a
    // compound one such as ".txt.gz" gives application/octet-stream with base64. The backslashes
    // in the first name are part of an ordinary file name here, yet the base name still drops
    // everything before the last one.
    const Case cases[] = {
        {"C:\\dir\\photo.JPG", 2, "image/jpg", "photo.JPG"}, // a file of that very name
        {"x.txt", 1, "text/plain", "x.txt"},
        {"page.HtM", 1, "text/html", "page.HtM"},
        {"a.gif", 2, "image/gif", "a.gif"},
        {"b.bmp", 2, "image/bmp", "b.bmp"},
        {"run.exe", 2, "application/octet-stream", "run.exe"},
        {"data.bin", 2, "application/octet-stream", "data.bin"},
        {"noext", 2, "application/octet-stream", "noext"},
        {"x.txt.gz", 2, "application/octet-stream", "x.txt.gz"},
    };
    for (const Case& c : cases) {
        dir.write(c.name, "12345");
        // Setting the count to 0 and then to 1 clears the previous part, so each case starts from
        // defaults.
        ASSERT_EQ(set(E::kPartCount, int64_t{0}), 0);
        ASSERT_EQ(set(E::kPartCount, int64_t{1}), 0);
        ASSERT_EQ(set(E::kPartFile, dir.file(c.name).c_str()), 0) << c.name;
        EXPECT_EQ(num(E::kPartEncoding), c.encoding) << c.name;
        EXPECT_EQ(text(E::kPartContentType), c.type) << c.name;
        EXPECT_EQ(text(E::kPartName), c.base) << c.name;
        EXPECT_EQ(text(E::kPartFilename), c.base) << c.name;
        EXPECT_EQ(text(E::kPartContentDisposition), "attachment") << c.name;
        EXPECT_EQ(num(E::kPartSize), 5) << c.name;
        EXPECT_EQ(text(E::kPartFile), dir.file(c.name));
    }
    set(E::kPartCount, int64_t{0});
    set(E::kPartCount, int64_t{1});
    ASSERT_EQ(set(E::kPartFile, dir.file("C:\\dir\\photo.JPG").c_str()), 0);
    // The name appears in both Content-Type and Content-Disposition, and the filename appears only
    // in the disposition.
    EXPECT_EQ(text(E::kPartHeaders), "Content-Type: image/jpg; name=\"photo.JPG\"\r\n"
                                     "Content-Disposition: attachment; name=\"photo.JPG\"; filename=\"photo.JPG\"\r\n"
                                     "Content-Transfer-Encoding: base64\r\n");
}

// When part 0 already has a content type, attaching a file keeps that type and fills none of the
// other defaults. Only the size comes from the file.
TEST_F(MimeEngineTest, AttachingToAPreparedPartOrAMissingFile)
{
    Scratch dir;
    dir.write("x.txt", "hello");
    ASSERT_EQ(set(E::kPartCount, int64_t{2}), 0);
    ASSERT_EQ(set(E::kPartContentType, "text/html"), 0);
    ASSERT_EQ(set(E::kPartFile, dir.file("x.txt").c_str()), 0);
    EXPECT_EQ(text(E::kPartContentType), "text/html");
    EXPECT_EQ(num(E::kPartEncoding), 0);
    EXPECT_EQ(text(E::kPartName), "");
    EXPECT_EQ(num(E::kPartSize), 5);
    EXPECT_EQ(text(E::kPartHeaders), "Content-Type: text/html\r\nContent-Transfer-Encoding: 7bit\r\n");

    // A missing path and a folder both fail with kNoFileGiven. Part 1 stays as it was.
    EXPECT_EQ(set(E::kPartFile, dir.file("missing").c_str(), 1), mime::kNoFileGiven);
    EXPECT_EQ(lastError(), "No file given");
    EXPECT_EQ(set(E::kPartFile, dir.path().c_str(), 1), mime::kNoFileGiven); // a folder is no file
    EXPECT_EQ(text(E::kPartContentType, 1), ""); // unchanged
    EXPECT_EQ(text(E::kPartHeaders, 1), "");
    EXPECT_EQ(num(E::kPartSize, 1), 0);
}

TEST_F(MimeEngineTest, AttachingBytesExaminesEveryByteButAFinalZero)
{
    struct Case {
        std::string data;
        int64_t encoding;
        std::string type;
    };
    // Printable ASCII, CR, LF and tab give 7bit. 0x7F anywhere gives quoted-printable while the
    // type stays text/plain. A control byte, a byte above 127 or an inner NUL gives base64 with
    // application/octet-stream. One final NUL is ignored for this choice, but two NULs are not.
    // The size still counts every byte, the final NUL included.
    const Case cases[] = {
        {"abc", 0, "text/plain"},
        {"", 0, "text/plain"},
        {"line\r\n\ttab", 0, "text/plain"},
        {std::string("a\0bc", 4), 2, "application/octet-stream"},
        {"a\x7F" "b", 1, "text/plain"},
        {"abc\x7F", 1, "text/plain"},
        {"caf\xE9", 2, "application/octet-stream"}, // the last byte counts as well
        {"\x01" "abc", 2, "application/octet-stream"},
        {std::string("text\0", 5), 0, "text/plain"}, // a zero-terminated text
        {std::string("te\0\0", 4), 2, "application/octet-stream"},
    };
    for (const Case& c : cases) {
        set(E::kPartCount, int64_t{0});
        set(E::kPartCount, int64_t{1});
        ASSERT_EQ(set(E::kPartData, PropValue(c.data)), 0);
        EXPECT_EQ(num(E::kPartEncoding), c.encoding) << c.data;
        EXPECT_EQ(text(E::kPartContentType), c.type) << c.data;
        EXPECT_EQ(num(E::kPartSize), static_cast<int64_t>(c.data.size()));
        EXPECT_EQ(text(E::kPartData), c.data);
        // Encodings 0, 1 and 2 map to 7bit, quoted-printable and base64.
        EXPECT_EQ(text(E::kPartHeaders), "Content-Type: " + c.type + "\r\nContent-Transfer-Encoding: "
                      + (c.encoding == 0 ? "7bit" : c.encoding == 1 ? "quoted-printable" : "base64") + "\r\n");
    }
}

TEST_F(MimeEngineTest, TheHeaderBlockFollowsEveryChange)
{
    ASSERT_EQ(set(E::kPartCount, int64_t{1}), 0);
    set(E::kPartContentType, "text/plain");
    set(E::kPartContentTypeAttr, "charset=\"utf-8\"");
    set(E::kPartName, "n.txt");
    set(E::kPartFilename, "f.txt");
    set(E::kPartContentDisposition, "inline");
    set(E::kPartContentDispositionAttr, "size=3");
    set(E::kPartEncoding, int64_t{1});
    // The header order is fixed. Content-Type comes first, with the name before the type's
    // attributes. Then comes Content-Disposition with name, filename and then its attributes. The
    // transfer encoding is last.
    EXPECT_EQ(text(E::kPartHeaders), "Content-Type: text/plain; name=\"n.txt\"; charset=\"utf-8\"\r\n"
                                     "Content-Disposition: inline; name=\"n.txt\"; filename=\"f.txt\"; size=3\r\n"
                                     "Content-Transfer-Encoding: quoted-printable\r\n");
    // An encoding outside the table writes no transfer-encoding line.
    set(E::kPartEncoding, int64_t{9});
    EXPECT_EQ(text(E::kPartHeaders), "Content-Type: text/plain; name=\"n.txt\"; charset=\"utf-8\"\r\n"
                                     "Content-Disposition: inline; name=\"n.txt\"; filename=\"f.txt\"; size=3\r\n");
    set(E::kPartEncoding, int64_t{-1});
    EXPECT_EQ(text(E::kPartHeaders).find("Transfer"), std::string::npos);
    // PartHeaders set by hand stands until the next change.
    set(E::kPartHeaders, "X-Own: 1\r\n");
    EXPECT_EQ(text(E::kPartHeaders), "X-Own: 1\r\n");
}

// Codes that have no text, such as 10, 12, 15 and 284, give "" just as 0 does.
TEST(MimeErrors, EveryCodeHasItsText)
{
    const std::pair<int, const char*> cases[] = {
        {0, ""},
        {1, "Short uuencoded file"},
        {2, "The closing `end' was not found"},
        {3, "Can't create the file for write (illegal name ?)"},
        {4, "Can't open the file for read (doesn't exist?)"},
        {5, "Can't read from file"},
        {6, "Can't write to file (disk full?)"},
        {7, "Please supply a filename for uuencoded data"},
        {8, "File exists and `Overwrite' was set to `False'"},
        {9, "There's not enough space in output string"},
        {10, ""},
        {11, "Please supply a filename for the encoded data"},
        {12, ""},
        {15, ""},
        {16, "The given filename doesn't exist"},
        {17, "There are no more files where to read from or write to"},
        {18, "The starting `begin' was not found. Is it uuencoded data?"},
        {200, "Out of memory."},
        {280, "Invalid PartIdx"},
        {281, "Unknown MIME type"},
        {282, "No MIME-boundary found"},
        {283, "No file given"},
        {284, ""},
        {285, "Could not create a temporary file to decode the data"},
        {286, "Can't read from Message file"},
        {287, "Too many MIME parts."},
    };
    for (auto [code, text] : cases)
        EXPECT_STREQ(mime::ErrorText(code), text) << code;
}
