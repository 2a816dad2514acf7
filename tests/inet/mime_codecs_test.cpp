// The transfer encodings over memory: exact outputs, the line rules, the
// size estimates and the codes.
#include "inet/mime/codec_file_stream.h"
#include "inet/mime/codecs.h"
#include "inet/mime/mime_errors.h"
#include "mime_test_support.h"
#include "platform/text/base64.h"

#include <gtest/gtest.h>

using namespace orv::mime;
using namespace mimetest;

namespace {

// Each lambda adapts one encoder or decoder to the two-stream Codec form that RunCodec takes. The
// extra argument of Base64Encode and QPEncode is fixed at 0 for every row built from these.
const Codec kBase64Encode = [](CodecStream& in, CodecStream& out) { return Base64Encode(in, out, 0); };
const Codec kBase64Decode = [](CodecStream& in, CodecStream& out) { return Base64Decode(in, out); };
const Codec kQPEncode = [](CodecStream& in, CodecStream& out) { return QPEncode(in, out, 0); };
const Codec kQPDecode = [](CodecStream& in, CodecStream& out) { return QPDecode(in, out); };
const Codec kURLEncode = [](CodecStream& in, CodecStream& out) { return URLEncode(in, out); };
const Codec kURLDecode = [](CodecStream& in, CodecStream& out) { return URLDecode(in, out); };

// Row pairs one input with the exact bytes the codec must produce from it.
struct Row {
    std::string in, out;
};

// expectRows runs the codec once per row, in order. It checks both the return code, which must be
// 0, and the byte-exact output. Streaming r.in into each expectation makes a failing row name
// itself. textInput is passed straight to RunCodec, and only the quoted-printable tables set it.
void expectRows(const Codec& codec, const std::vector<Row>& rows, bool textInput = false)
{
    for (const Row& r : rows) {
        const CodecRun run = RunCodec(codec, r.in, textInput);
        EXPECT_EQ(run.code, 0) << r.in;
        EXPECT_EQ(run.out, r.out) << r.in;
    }
}

} // namespace

// Base64 output puts each group of three bytes into four characters and pads a final one or two
// bytes with "==" or "=". Every line ends with CR LF, even a short last one. Empty input writes
// nothing at all, not even a line end. The 54 bytes make exactly 18 groups, which is 72 characters
// and one full line. So a 55th byte, "A", opens a second line holding "QQ==".
TEST(MimeBase64, EncodesGroupsOfThreeInLinesOf72)
{
    // Each pass adds one complete three-byte group. Eighteen passes give 54 bytes, which encode to
    // exactly 72 characters with no padding.
    std::string bytes54;
    for (int i = 0; i < 18; ++i)
        bytes54 += "\xFB\xEF\xBE"; // "++++"
    expectRows(kBase64Encode, {
        {"", ""},
        {"ABC", "QUJD\r\n"},
        {"AB", "QUI=\r\n"},
        {"A", "QQ==\r\n"},
        {bytes54, std::string(72, '+') + "\r\n"},
        {bytes54 + "A", std::string(72, '+') + "\r\nQQ==\r\n"},
    });
}

// Leading blanks and tabs on a line are skipped, and an empty line yields no bytes. A group may
// continue on the next line. A "=" ends its group early, so "QQ==" gives one byte and decoding
// goes on with the next group. Characters left over at the end of input without padding are still
// decoded.
TEST(MimeBase64, DecodesLinesAndGroupsThatRunAcrossThem)
{
    expectRows(kBase64Decode, {
        {"QUJD\r\n", "ABC"},
        {"  \tQUI=\r\n", "AB"},
        {"\r\n", ""},
        {"QQ==\r\nQUJD\r\n", "AABC"},   // padding ends a group
        {"QUJ\r\nDQUJD\r\n", "ABCABC"}, // a group broken over two lines
        {"QUJDRA", "ABCD"},             // unpadded at the end
        {"QUJD*QQ==\r\n", "ABC\x01\x04"}, // a character outside the alphabet counts as 64
    });
}

// The 300 random bytes encode to 400 characters. The ASSERT proves that orv::Base64Encode put them
// on one line with no line ends. Decoding must then return all 300 bytes, so a group split where
// the decoder cuts its input must be carried into the next piece.
TEST(MimeBase64, ALineLongerThanAPieceDecodesWhole)
{
    const std::string data = RandomBytes(300, 7); // 400 characters on one line
    const std::string encoded = orv::Base64Encode(data);
    ASSERT_EQ(encoded.size(), 400u);
    const CodecRun run = RunCodec(kBase64Decode, encoded + "\r\n");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, data);
}

// "=" becomes =3D. Bytes above 126 and control bytes are escaped in upper-case hex. A blank or tab
// is escaped only when it is last on a line or last in the input. LF is written as CR LF, and
// input without a final LF gets no line end. A line is broken with a soft "=" CR LF once it would
// pass column 75. So 100 x's become 75 x's, "=", CR LF, then the other 25 x's.
TEST(MimeQuotedPrintable, EncodesTheLineRules)
{
    const std::string x100(100, 'x');
    expectRows(kQPEncode, {
        {"a=b\n", "a=3Db\r\n"},
        {"a=b", "a=3Db"},
        {"end \n", "end=20\r\n"},
        {"tab\t", "tab=09"},
        {"in between stays\n", "in between stays\r\n"},
        {x100 + "\n", std::string(75, 'x') + "=\r\n" + std::string(25, 'x') + "\r\n"},
        {"\xE9", "=E9"},
        {"a\r\nb\n", "a\r\nb\r\n"}, // the input is text: CR LF arrives as LF
        {"\x7F\x01", "=7F=01"},
        // An escape that would pass column 75 goes to the next line.
        {std::string(73, 'y') + "=", std::string(73, 'y') + "=\r\n=3D"},
        // So does a blank encoded at the end of a line.
        {std::string(74, 'y') + " \n", std::string(74, 'y') + "=\r\n=20\r\n"},
        // One that ends exactly at column 75 stays; the line is then full and
        // breaks before any further byte, a line end too.
        {std::string(72, 'y') + "=", std::string(72, 'y') + "=3D"},
        {std::string(72, 'y') + "=z", std::string(72, 'y') + "=3D=\r\nz"},
        {std::string(72, 'y') + "\xE9\n", std::string(72, 'y') + "=E9=\r\n\r\n"},
    }, true);
}

// The random text is encoded with text input on. Each CR LF-terminated line of the result is
// measured against 76, which is 75 characters plus a soft-break "=". The whole output is then
// decoded again, passed through Lf and compared with the source.
TEST(MimeQuotedPrintable, NoEncodedLineIsLongerThan76)
{
    const std::string text = RandomText(20000, 11, 5);
    const CodecRun run = RunCodec(kQPEncode, text, true);
    ASSERT_EQ(run.code, 0);
    size_t start = 0;
    // The loop stops at the last CR LF it finds, so a tail that has no line end is never measured.
    for (size_t lf = run.out.find("\r\n"); lf != std::string::npos; lf = run.out.find("\r\n", start)) {
        EXPECT_LE(lf - start, 76u) << run.out.substr(start, lf - start);
        start = lf + 2;
    }
    EXPECT_EQ(Lf(RunCodec(kQPDecode, run.out, true).out), text);
}

// Escape digits are read in either case. A malformed escape such as "=ZZ" or an unfinished one
// such as "=4" at the end is copied as it stands. A soft break followed by either LF or CR LF
// joins the two lines. Every non-empty result ends in "\n" even when the input had no line end,
// while empty input stays empty.
TEST(MimeQuotedPrintable, DecodesEscapesSoftBreaksAndLeavesOtherEqualsSigns)
{
    expectRows(kQPDecode, {
        {"a=3Db", "a=b\n"},
        {"abc=\ndef", "abcdef\n"},
        {"abc=\r\ndef\r\n", "abcdef\n"},
        {"=ZZ", "=ZZ\n"},
        {"=e9=E9", "\xE9\xE9\n"},
        {"x=4", "x=4\n"},
        {"", ""},
    }, true);
    // A piece cut at the limit gets no line end of its own.
    const std::string longLine(400, 'q');
    // The 400 q's plus one LF must come back with exactly one LF. The decoder's internal cut of
    // the long line must therefore not add a line end of its own.
    EXPECT_EQ(RunCodec(kQPDecode, longLine + "\n", true).out, longLine + "\n");
}

// The output is a begin line with mode and name, then data lines, then a "`" line, then "end" and
// CR LF, then one trailing space. "Cat" is 3 bytes, so its line starts with '#', which is 32+3.
// Four zero bytes are padded to six and give eight characters. Each zero 6-bit value is written as
// '`' rather than a blank, and the length character is '$', which is 32+4.
TEST(MimeUUEncode, WritesBeginDataAndTheClose)
{
    std::string out;
    CodecMemoryStream in(std::string_view("Cat"));
    CodecMemoryStream o(out);
    EXPECT_EQ(UUEncode(in, o, "cat.txt", "644", 0, 0), 0);
    EXPECT_EQ(out, "begin 644 cat.txt\r\n#0V%T\r\n`\r\nend\r\n ");

    std::string zeros;
    CodecMemoryStream zin(std::string_view("\0\0\0\0", 4));
    CodecMemoryStream zout(zeros);
    EXPECT_EQ(UUEncode(zin, zout, "z", "600", 0, 0), 0);
    EXPECT_EQ(zeros, "begin 600 z\r\n$````````\r\n`\r\nend\r\n ");

    CodecMemoryStream none(std::string_view("x"));
    // An empty file name makes UUEncode return kNoUUFileName. This call reuses zout from the
    // previous case.
    EXPECT_EQ(UUEncode(none, zout, "", "644", 0, 0), kNoUUFileName);
}

// Opening a folder for read succeeds, but then every read fails. Each codec must return
// kCannotRead rather than take the failure for the end of input. The output must not contain
// "end", so the uuencoder writes no close.
TEST(MimeCodecs, AnInputThatCannotBeReadIsAFailureNotAnEnd)
{
    Scratch dir;
    const std::vector<std::pair<const char*, std::function<int(CodecStream&, CodecStream&)>>> codecs = {
        {"uuencode", [](CodecStream& i, CodecStream& o) { return UUEncode(i, o, "x", "644", 0, 0); }},
        {"base64", [](CodecStream& i, CodecStream& o) { return Base64Encode(i, o, 0); }},
        {"copy", [](CodecStream& i, CodecStream& o) { return CopyStream(i, o); }},
        {"qp", [](CodecStream& i, CodecStream& o) { return QPEncode(i, o, 0); }},
    };
    for (const auto& [name, codec] : codecs) {
        CodecFileStream in(nullptr, false, SeriesKind::UUEncoded);
        ASSERT_EQ(in.Open(dir.path(), Access::Read, true, 0), 0); // a folder: every read fails
        std::string out;
        CodecMemoryStream o(out);
        EXPECT_EQ(codec(in, o), kCannotRead) << name;
        EXPECT_EQ(out.find("end"), std::string::npos) << name;
    }
}

TEST(MimeUUEncode, SplitsIntoNumberedFilesWithTheirBanners)
{
    Scratch dir;
    const std::string data = RandomBytes(1000, 3); // 23 lines of 62 bytes
    uint16_t counter = 0;
    {
        // This inner block destroys the writing stream before the files are listed and read.
        CodecMemoryStream in(data);
        CodecFileStream out(&counter, false, SeriesKind::UUEncoded);
        ASSERT_EQ(out.Open(dir.file("split???"), Access::Write, true, 0), 0);
        EXPECT_EQ(UUEncode(in, out, "data.bin", "644", 3, 235 + 600), 0);
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"split000.UUE", "split001.UUE", "split002.UUE"}));
    const std::string first = dir.read("split000.UUE");
    EXPECT_TRUE(first.starts_with("------------ Part 1d of 3d ------------\r\nbegin 644 data.bin\r\n")) << first;
    EXPECT_TRUE(first.ends_with("-------- End of part 1d of 3d --------\r\n")) << first;
    EXPECT_TRUE(dir.read("split001.UUE").starts_with("------------ Part 2d of 3d ------------\r\nM")) << first;
    EXPECT_TRUE(dir.read("split002.UUE").ends_with("`\r\nend\r\n-------- End of part 3d of 3d --------\r\n "));

    // Read back as one series in strict mode, the banners are skipped.
    counter = 0;
    CodecFileStream in(&counter, false, SeriesKind::UUEncoded);
    ASSERT_EQ(in.Open(dir.file("split???"), Access::Read, false, 0), 0);
    std::string decoded, mode;
    CodecMemoryStream out(decoded);
    std::string target;
    // Passing pointers for target and mode makes UUDecode fill both from the begin line of the
    // first file.
    EXPECT_EQ(UUDecode(in, out, &target, true, &mode), 0);
    EXPECT_EQ(target, "data.bin");
    EXPECT_EQ(mode, "644");
    EXPECT_EQ(decoded, data);
}

TEST(MimeUUDecode, BeginLineNameModeAndTheEndCodes)
{
    // Each Case holds the input, the check flag, the expected code, and the name, mode and data
    // expected after decoding.
    struct Case {
        std::string input;
        bool check;
        int code;
        std::string name, mode, data;
    };
    // cat is one data line holding "Cat", then the "`" line, then "end", all with bare LF endings.
    const std::string cat = "#0V%T\n`\nend\n";
    // Lines before "begin" are skipped. Trailing blanks after the name are dropped. The name keeps
    // only its last component after '/' or '\', while blanks inside it stay. As the rows show,
    // "0644755" keeps the mode "0644", and "6x4" keeps "64". The names "..", "dir/." and an empty
    // name fail with kCannotCreate and leave the name empty. Input that ends before "`" gives
    // kShortUUFile, and input with "`" but no "end" gives kNoUUEnd. In both cases the data written
    // so far stays in the output. With check set, "end" right after the data is accepted.
    const Case cases[] = {
        {"no begin here\n", false, kNoUUBegin, "", "", ""},
        {"header\nbegin 644 x.bin\n" + cat, false, 0, "x.bin", "644", "Cat"},
        {"begin 644 x.bin\r\n#0V%T\r\n`\r\nend\r\n", false, 0, "x.bin", "644", "Cat"},
        {"begin 644 x.bin  \n" + cat, true, 0, "x.bin", "644", "Cat"},
        {"begin 644 ../evil\n" + cat, false, 0, "evil", "644", "Cat"},
        {"begin 644 /etc/passwd\n" + cat, false, 0, "passwd", "644", "Cat"},
        {"begin 644 C:\\dir\\x.bin\n" + cat, false, 0, "x.bin", "644", "Cat"},
        {"begin 0644755 long mode\n" + cat, false, 0, "long mode", "0644", "Cat"},
        {"begin 6x4 name\n" + cat, false, 0, "name", "64", "Cat"},
        {"begin 644 ..\n" + cat, false, kCannotCreate, "", "", ""},
        {"begin 644 dir/.\n" + cat, false, kCannotCreate, "", "", ""},
        {"begin 644 \n" + cat, false, kCannotCreate, "", "", ""},
        {"begin 644 x\n#0V%T\n", false, kShortUUFile, "x", "644", "Cat"},
        {"begin 644 x\n#0V%T\n`\n", false, kNoUUEnd, "x", "644", "Cat"},
        {"begin 644 x\n#0V%T\nend\n", true, 0, "x", "644", "Cat"},
    };
    for (const Case& c : cases) {
        std::string data, mode, target;
        CodecMemoryStream in(c.input);
        CodecMemoryStream out(data);
        EXPECT_EQ(UUDecode(in, out, &target, c.check, &mode), c.code) << c.input;
        EXPECT_EQ(target, c.name) << c.input;
        EXPECT_EQ(mode, c.mode) << c.input;
        EXPECT_EQ(data, c.data) << c.input;
    }
}

// The target ends in "/", so UUDecode treats it as a folder. It appends only the base name of the
// begin-line name, so "../../evil.txt" lands as evil.txt in the scratch folder. The target is then
// updated to the full path.
TEST(MimeUUDecode, WritesOnlyTheBaseNameIntoTheFolderGiven)
{
    Scratch dir;
    const std::string input = "begin 644 ../../evil.txt\n#0V%T\n`\nend\n";
    std::string target = dir.path() + "/";
    CodecMemoryStream in(input);
    CodecFileStream out(nullptr, false, SeriesKind::UUEncoded);
    EXPECT_EQ(UUDecode(in, out, &target, false, nullptr), 0);
    // The stream is flushed so that the decoded bytes are on disk before the file is read.
    out.Flush();
    EXPECT_EQ(target, dir.file("evil.txt"));
    EXPECT_EQ(dir.read("evil.txt"), "Cat");
    // The file exists now: a second run does not replace it.
    CodecMemoryStream again(input);
    CodecFileStream out2(nullptr, false, SeriesKind::UUEncoded);
    std::string target2 = dir.path() + "/";
    EXPECT_EQ(UUDecode(again, out2, &target2, false, nullptr), kFileExists);
}

// Encoding turns a blank into '+'. Letters, digits and "*-./@_" stay as they are, and every other
// byte, '~' included, becomes %XX in upper case. Decoding accepts hex in either case and copies
// malformed escapes as they stand. Decoding also drops line ends.
TEST(MimeUrl, FormEncodingBothWays)
{
    expectRows(kURLEncode, {
        {"a b&c", "a+b%26c"},
        {"*-./09@AZ_az~", "*-./09@AZ_az%7E"},
        {std::string("\0\xFF", 2), "%00%FF"},
    });
    expectRows(kURLDecode, {
        {"a+b%26c", "a b&c"},
        {"%7e%7E", "~~"},
        {"100%zz%4", "100%zz%4"},
        {"one\ntwo", "onetwo"},
    });
}

TEST(MimeHex, PairsAndDigits)
{
    // HexPair reads the high digit first and accepts hex digits in either case. It returns -1 when
    // either character is not a hex digit, and a NUL counts as not a hex digit.
    const std::tuple<char, char, int> pairs[] = {
        {'0', '0', 0}, {'f', 'F', 255}, {'A', '9', 0xA9}, {'g', '0', -1}, {'0', ' ', -1}, {'\0', '1', -1},
    };
    for (auto [h, l, v] : pairs)
        EXPECT_EQ(HexPair(h, l), v) << h << l;
    std::string out;
    CodecMemoryStream s(out);
    // PutHex writes exactly two upper-case digits and keeps a leading zero, so 0x0A gives "0A".
    EXPECT_EQ(PutHex(s, 0xE9), 0);
    EXPECT_EQ(PutHex(s, 0x0A), 0);
    EXPECT_EQ(out, "E90A");
}

TEST(MimeSizes, EstimatesIn64Bits)
{
    struct Case {
        uint64_t n;
        uint64_t b64enc, b64dec, qpenc, qpdec, uudec;
    };
    // A 0 in b64enc, b64dec or uudec means that estimate is not checked for the row. qpenc and
    // qpdec are checked on every row. Even n = 0 has non-zero estimates, for example 8 for base64
    // encoding and 1023 for quoted-printable decoding.
    const Case cases[] = {
        {0, 8, 1, 3, 1023, 1},
        {1000, 1390, 740, 3003, 1066, 734},
        {21845, 0, 0, 65534, 23301, 0},
        {65535, 0, 0, 98302, 98302, 0},
        {60000000, 82962971, 44375000, 90000000, 90000000, 0},
    };
    for (const Case& c : cases) {
        if (c.b64enc)
            EXPECT_EQ(Base64EncodedSize(c.n), c.b64enc) << c.n;
        if (c.b64dec)
            EXPECT_EQ(Base64DecodedSize(c.n), c.b64dec) << c.n;
        EXPECT_EQ(QPEncodedSize(c.n), c.qpenc) << c.n;
        EXPECT_EQ(QPDecodedSize(c.n), c.qpdec) << c.n;
        if (c.uudec)
            EXPECT_EQ(UUDecodedSize(c.n), c.uudec) << c.n;
    }
    // The file name changes the uuencode estimate. An empty name gives 1817 against 1562 for
    // "a.bin".
    EXPECT_EQ(UUEncodedSize(1000, "a.bin"), 1562u);
    EXPECT_EQ(UUEncodedSize(1000, ""), 1817u);
}
