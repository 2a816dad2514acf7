// Taking messages apart: the examples, the codes, and line ends of every kind.
#include "inet/mime/mime_errors.h"
#include "mime_engine_fixture.h"
#include "platform/text/base64.h"

using namespace orv;
using namespace mimetest;

namespace {

// A two-part message with CR LF line ends: a plain text part "hello" and a base64 image part,
// ended by the "--XX--" line; the tests below that use it expect the base64 body "R0lG" to come
// out as the three bytes "GIF".
const std::string kExample = "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"XX\"\r\n\r\n"
                             "--XX\r\nContent-Type: text/plain\r\n\r\nhello\r\n"
                             "--XX\r\nContent-Type: image/gif; name=\"a.gif\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                             "R0lG\r\n--XX--\r\n";

// base64 in lines of 76 characters, each followed by eol.
std::string base64Lines(const std::string& data, const std::string& eol)
{
    // The data is encoded once as one unbroken string and then cut into 76-character pieces, each
    // followed by eol; 1140 bytes give 1520 characters, which is exactly 20 full lines.
    const std::string all = Base64Encode(data);
    std::string out;
    for (size_t i = 0; i < all.size(); i += 76)
        out += all.substr(i, 76) + eol;
    return out;
}

} // namespace

TEST_F(MimeEngineTest, ParsesTheMultipartExample)
{
    // A parse that returns 0 leaves every property below readable; ASSERT stops the test early, so
    // the reads never run on a failed parse.
    ASSERT_EQ(parse(kExample), 0);
    EXPECT_EQ(text(E::kBoundary), "XX");
    EXPECT_EQ(text(E::kContentType), "multipart/mixed");
    EXPECT_EQ(text(E::kContentTypeAttr), "boundary=\"XX\"");
    // ASSERT because the reads that follow use part indexes 0 and 1.
    ASSERT_EQ(num(E::kPartCount), 2);
    EXPECT_EQ(text(E::kPartContentType, 0), "text/plain");
    EXPECT_EQ(num(E::kPartEncoding, 0), 0);
    EXPECT_EQ(text(E::kPartData, 0), "hello");
    // 7 is the five bytes of "hello" plus its CR LF, so the size counts the line end before the
    // boundary while the data leaves it out.
    EXPECT_EQ(num(E::kPartSize, 0), 7);
    EXPECT_EQ(text(E::kPartName, 1), "a.gif");
    EXPECT_EQ(text(E::kPartContentType, 1), "image/gif");
    EXPECT_EQ(text(E::kPartContentTypeAttr, 1), "name=\"a.gif\"");
    // Encoding 2 goes with "Content-Transfer-Encoding: base64", and 0 goes with part 0, which
    // names no encoding at all.
    EXPECT_EQ(num(E::kPartEncoding, 1), 2);
    // Part headers keep each header line with its own CR LF, but not the empty line that ends
    // them.
    EXPECT_EQ(text(E::kPartHeaders, 1),
              "Content-Type: image/gif; name=\"a.gif\"\r\nContent-Transfer-Encoding: base64\r\n");
    EXPECT_EQ(text(E::kPartData, 1), "GIF");
    // The message headers likewise stop before the empty line, so the first boundary line is not
    // part of them.
    EXPECT_EQ(text(E::kMessageHeaders),
              "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"XX\"\r\n");
}

TEST_F(MimeEngineTest, ParseCodes)
{
    struct Case {
        std::string message;
        int code;
        std::string text;
    };
    // The version 2.0 message is refused as an unknown type, while the version 1.0 text message,
    // the empty input and the message with no Content-Type all end with kNoBoundary.
    const Case cases[] = {
        {"MIME-Version: 2.0\r\nContent-Type: text/plain\r\n\r\nx", mime::kUnknownMimeType, "Unknown MIME type"},
        {"MIME-Version: 1.0\r\nContent-Type: text/plain\r\n\r\nx", mime::kNoBoundary, "No MIME-boundary found"},
        {"", mime::kNoBoundary, "No MIME-boundary found"},
        {"Subject: no colon issue\r\n\r\nbody", mime::kNoBoundary, "No MIME-boundary found"},
    };
    // Action 5 runs before every case. Without it the headers of the previous case would still
    // apply, as the test that parses again without a reset shows.
    for (const Case& c : cases) {
        set(E::kAction, int64_t{5});
        EXPECT_EQ(parse(c.message), c.code) << c.message;
        EXPECT_EQ(lastError(), c.text);
    }
    set(E::kAction, int64_t{5});
    set(E::kMessage, "/no/such/message");
    // Action 1 reads the message from the path held in kMessage. A path that cannot be opened
    // fails with its own code and lastError text.
    EXPECT_EQ(set(E::kAction, int64_t{1}), mime::kCannotOpen);
    EXPECT_EQ(lastError(), "Can't open the file for read (doesn't exist?)");
    EXPECT_EQ(set(E::kAction, int64_t{9}), 0); // not an action
}

TEST_F(MimeEngineTest, ParsesASinglePartMessage)
{
    // There is no MIME-Version line here, yet it still parses as one part; encoding 1 goes with
    // quoted-printable.
    ASSERT_EQ(parse("Content-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\na=3Db"), 0);
    ASSERT_EQ(num(E::kPartCount), 1);
    EXPECT_EQ(num(E::kPartEncoding), 1);
    EXPECT_EQ(text(E::kPartContentType), "text/plain");
    // "=3D" becomes "=", and the decoded data ends with an LF even though the input body had no
    // line end.
    EXPECT_EQ(text(E::kPartData), "a=b\n");
    EXPECT_EQ(text(E::kBoundary), "");

    set(E::kAction, int64_t{5});
    // Content-Disposition carries both a filename and a name, while Content-Type carries a third
    // name.
    ASSERT_EQ(parse("MIME-Version: 1.0\r\nContent-Type: image/gif; name=\"x.gif\"\r\n"
                    "Content-Disposition: attachment; filename=\"y.gif\"; name=\"z.gif\"\r\n"
                    "Content-Transfer-Encoding: BASE\r\n\r\nR0lG\r\n"), 0);
    EXPECT_EQ(num(E::kPartEncoding), 2); // a prefix of a table text counts
    EXPECT_EQ(text(E::kPartContentType), "image/gif");
    // The filename comes from Content-Disposition.
    EXPECT_EQ(text(E::kPartFilename), "y.gif");
    EXPECT_EQ(text(E::kPartName), "x.gif"); // from Content-Type, as the transfer encoding came last
    EXPECT_EQ(text(E::kPartContentDisposition), "attachment");
    EXPECT_EQ(text(E::kPartData), "GIF");
}

TEST_F(MimeEngineTest, ParsingAgainWithoutResetReusesTheMessageHeaders)
{
    // The first parse decodes the base64 body "QUJD" to "ABC".
    ASSERT_EQ(parse("Content-Transfer-Encoding: base64\r\n\r\nQUJD\r\n"), 0);
    EXPECT_EQ(text(E::kPartData), "ABC");
    // The second message's own headers are now body.
    ASSERT_EQ(parse("Content-Transfer-Encoding: 7bit\r\n\r\nRA==\r\n"), 0);
    // With no reset between parses, the first message's base64 header still applies: the encoding
    // stays 2, there is still one part, and the "7bit" line is decoded as part of the body, so the
    // data is not "D".
    EXPECT_EQ(num(E::kPartEncoding), 2);
    EXPECT_EQ(num(E::kPartCount), 1);
    EXPECT_NE(text(E::kPartData), "D");
    set(E::kAction, int64_t{5});
    // After action 5 the same body parses as a message of its own.
    ASSERT_EQ(parse("Content-Transfer-Encoding: base64\r\n\r\nRA==\r\n"), 0);
    EXPECT_EQ(text(E::kPartData), "D");
}

TEST_F(MimeEngineTest, APartWithoutItsClosingLineHasAnEmptyBody)
{
    // The boundary is unquoted here. "one" is closed by the second "--XX" line, but nothing
    // follows "two\r\n", so no boundary line closes part 1.
    ASSERT_EQ(parse("Content-Type: multipart/mixed; boundary=XX\r\n\r\n--XX\r\n\r\none\r\n--XX\r\n\r\ntwo\r\n"), 0);
    ASSERT_EQ(num(E::kPartCount), 2);
    EXPECT_EQ(text(E::kPartData, 0), "one");
    EXPECT_EQ(text(E::kPartData, 1), "");
}

TEST_F(MimeEngineTest, BodiesEndBeforeWhicheverLineEndPrecedesTheBoundary)
{
    // 1140 random bytes from seed 5 give 20 full base64 lines, so no short last line ends the
    // part.
    const std::string data = RandomBytes(1140, 5);
    // The same message is built twice, once with CR LF line ends and once with bare LF.
    for (const std::string eol : {"\r\n", "\n"}) {
        // The last part's "--B--" comes at the end of a line rather than its start.
        const std::string message = "MIME-Version: 1.0" + eol + "Content-Type: multipart/mixed; boundary=\"B\"" + eol
            + eol + "--B" + eol + "Content-Type: text/plain" + eol + eol + "text" + eol + "--B" + eol
            + "Content-Transfer-Encoding: base64" + eol + eol + base64Lines(data, eol) + "--B" + eol
            + "Content-Type: text/plain" + eol + eol + "no line end--B--" + eol;
        set(E::kAction, int64_t{5});
        ASSERT_EQ(parse(message), 0);
        ASSERT_EQ(num(E::kPartCount), 3);
        EXPECT_EQ(text(E::kPartData, 0), "text");
        // The two expected sizes differ by 15, depending only on the line ends.
        EXPECT_EQ(num(E::kPartSize, 1), eol == "\n" ? 1139 : 1154); // an estimate
        EXPECT_EQ(text(E::kPartData, 1), data); // all of it, whatever the estimate
        EXPECT_EQ(set(E::kPartName, "x", 1), 0); // and nothing parked
        // A boundary counts only at the start of a line: the last part has no end.
        EXPECT_EQ(text(E::kPartData, 2), "");
    }
}

// A body line longer than one read piece: what follows a cut is still
// inside the line, even when it looks like a boundary line (a piece holds
// 253 bytes).
TEST_F(MimeEngineTest, TheRestOfALongBodyLineIsNeverABoundary)
{
    // A tail placed after 253 bytes starts exactly at the second 253-byte piece, and one placed
    // after 506 bytes starts at the third.
    const struct {
        size_t before;
        std::string tail;
    } rows[] = {{253, "--B--"}, {253, "--B"}, {506, "--B--"}};
    for (const auto& r : rows) {
        // The tail is joined to the x's, so it sits in the middle of a body line.
        const std::string line = std::string(r.before, 'x') + r.tail;
        set(E::kAction, int64_t{5});
        // Only the real "--B" lines, each at the start of a line, may end part 0.
        ASSERT_EQ(parse("Content-Type: multipart/mixed; boundary=B\r\n\r\n--B\r\n\r\n" + line
                        + "\r\n--B\r\n\r\nsecond\r\n--B--\r\n"), 0) << r.before << r.tail;
        ASSERT_EQ(num(E::kPartCount), 2) << r.before << r.tail;
        // The whole line, tail included, must come back as part 0's data.
        EXPECT_EQ(text(E::kPartData, 0), line) << r.before << r.tail;
        EXPECT_EQ(text(E::kPartData, 1), "second") << r.before << r.tail;
    }
}

TEST_F(MimeEngineTest, HeaderLinesLongerThanAPieceStayWhole)
{
    // 400 bytes, longer than one 253-byte read piece, so the Content-Type line is cut while it is
    // being read.
    const std::string name(400, 'n');
    const std::string message = "MIME-Version: 1.0\r\nContent-Type: application/octet-stream; name=\"" + name
        + ".bin\"\r\nContent-Transfer-Encoding: base64\r\nX-Last: tail";
    ASSERT_EQ(parse(message + "\r\n\r\nQUJD"), 0);
    EXPECT_EQ(text(E::kPartName), name + ".bin");
    // Reading in pieces keeps the whole header text, including the long line and "X-Last: tail",
    // each with its CR LF.
    EXPECT_EQ(text(E::kMessageHeaders), message + "\r\n");
    EXPECT_EQ(text(E::kPartData), "ABC");

    // The same in a part's headers, and a header line that ends the message.
    set(E::kAction, int64_t{5});
    // This message uses bare LF line ends, and the long name sits in a part's Content-Disposition.
    ASSERT_EQ(parse("Content-Type: multipart/mixed; boundary=B\n\n--B\nContent-Disposition: attachment; filename=\""
                    + name + "\"\n\nx\n--B--\n"), 0);
    EXPECT_EQ(text(E::kPartFilename, 0), name);
    set(E::kAction, int64_t{5});
    // A message of one header line with no line end: parsing still fails for lack of a boundary,
    // yet the header is recorded, with CR LF added.
    EXPECT_EQ(parse("X-Only: header"), mime::kNoBoundary);
    EXPECT_EQ(text(E::kMessageHeaders), "X-Only: header\r\n");
}

TEST_F(MimeEngineTest, APartGetsNothingOfTheMessageHeaders)
{
    // The message headers name base64, but the only part has no headers of its own.
    ASSERT_EQ(parse("Content-Type: multipart/mixed; boundary=B\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                    "--B\r\n\r\nplain\r\n--B--\r\n"), 0);
    ASSERT_EQ(num(E::kPartCount), 1);
    // The part takes neither the message's Content-Type nor its encoding, so its data "plain" is
    // returned as written.
    EXPECT_EQ(text(E::kPartContentType, 0), "");
    EXPECT_EQ(num(E::kPartEncoding, 0), 0);
    EXPECT_EQ(text(E::kPartData, 0), "plain");
}

TEST_F(MimeEngineTest, ABodyOutsideTheMessageIsNeverRead)
{
    ASSERT_EQ(parse(kExample), 0);
    // Once the parse is done, kMessage is replaced by other text.
    ASSERT_EQ(set(E::kMessage, "--XX\r\n"), 0);
    // Reading a body after that gives a number instead of the data, and lastError reports a read
    // failure.
    EXPECT_TRUE(std::holds_alternative<int64_t>(get(E::kPartData, 1)));
    EXPECT_EQ(lastError(), "Can't read from Message file");
    // The next set, of an unrelated property, returns kCannotReadMessage as well.
    EXPECT_EQ(set(E::kBoundary, "x"), mime::kCannotReadMessage);
}

TEST_F(MimeEngineTest, ParsingStopsAtTheLastAddressablePart)
{
    std::string message = "Content-Type: multipart/mixed; boundary=\"P\"\r\n\r\n";
    // 65536 parts, whose bodies are their own indexes 0 to 65535.
    for (int i = 0; i < 65536; ++i)
        message += "--P\r\n\r\n" + std::to_string(i) + "\r\n";
    message += "--P--\r\n";
    // Parsing stops with kTooManyParts, keeping 65535 parts (indexes 0 to 65534); the part holding
    // "65535" is dropped.
    EXPECT_EQ(parse(message), mime::kTooManyParts);
    EXPECT_EQ(lastError(), "Too many MIME parts.");
    ASSERT_EQ(num(E::kPartCount), 65535);
    EXPECT_EQ(text(E::kPartData, 0), "0");
    EXPECT_EQ(text(E::kPartData, 65534), "65534");
}

TEST_F(MimeEngineTest, ActionZeroParsesWhenIdleAndIsRefusedDuringAnAction)
{
    set(E::kMessage, kExample);
    // With the message held as text in kMessage, action 0 parses it when no other action is
    // running.
    ASSERT_EQ(set(E::kAction, int64_t{0}), 0);
    EXPECT_EQ(num(E::kPartCount), 2);

    set(E::kAction, int64_t{5});
    set(E::kPartCount, int64_t{2});
    set(E::kPartData, "a", 0);
    set(E::kPartData, "b", 1);
    std::vector<int> inner;
    // onProgress is called while action 4 composes the two parts. Each call checks that action 4
    // is still running and tries to start action 0.
    onProgress = [&] {
        EXPECT_EQ(num(E::kAction), 4);
        inner.push_back(set(E::kAction, int64_t{0}));
    };
    ASSERT_EQ(set(E::kAction, int64_t{4}), 0);
    // Without at least one progress call the loop below would check nothing.
    ASSERT_FALSE(inner.empty());
    for (int code : inner)
        EXPECT_EQ(code, mime::kBusy);
    // When composing ends, the action reads 0 again.
    EXPECT_EQ(num(E::kAction), 0);
}
