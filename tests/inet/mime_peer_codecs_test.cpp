// The codecs against the real tools: coreutils base64, Python's quopri, and
// sharutils uuencode and uudecode.
#include "inet/mime/codec_file_stream.h"
#include "inet/mime/codecs.h"
#include "mime_test_support.h"

#include <gtest/gtest.h>

using namespace orv::mime;
using namespace mimetest;

namespace {

// The sizes fall around base64's three-byte groups (0 to 4), around 54 bytes, which fill exactly
// one 72-character line (54 / 3 × 4 = 72), around 108 bytes, which fill two lines, and then a
// spread of larger inputs.
const size_t kSizes[] = {0, 1, 2, 3, 4, 53, 54, 55, 56, 107, 108, 109, 500, 1000, 1023, 2048, 3001, 4095, 4096, 5000};

// Each wrapper fits an encoder or decoder to the single Codec signature that RunCodec runs.
const Codec kBase64Encode = [](CodecStream& in, CodecStream& out) { return Base64Encode(in, out, 0); };
const Codec kBase64Decode = [](CodecStream& in, CodecStream& out) { return Base64Decode(in, out); };
const Codec kQPEncode = [](CodecStream& in, CodecStream& out) { return QPEncode(in, out, 0); };
const Codec kQPDecode = [](CodecStream& in, CodecStream& out) { return QPDecode(in, out); };

// Both scripts read all of stdin as bytes and write bytes, so Python never decodes or re-encodes
// the text along the way.
const char kQuopriDecode[] = "import sys, quopri; sys.stdout.buffer.write(quopri.decodestring(sys.stdin.buffer.read()))";
const char kQuopriEncode[] = "import sys, quopri; sys.stdout.buffer.write(quopri.encodestring(sys.stdin.buffer.read()))";

} // namespace

TEST(MimePeerCodecs, Base64EqualsCoreutilsInLinesOf72)
{
    for (size_t n : kSizes) {
        const std::string data = RandomBytes(n, static_cast<uint32_t>(n));
        // -w 72 makes coreutils wrap its output at 72 characters, the line length ours is compared
        // against.
        const ProcessResult peer = RunProgram("base64", {"-w", "72"}, data);
        ASSERT_EQ(peer.exitCode, 0) << peer.err;
        const CodecRun ours = RunCodec(kBase64Encode, data);
        ASSERT_EQ(ours.code, 0);
        // Ours ends lines with CR LF and coreutils with LF, so Crlf converts the peer's output
        // before the comparison.
        EXPECT_EQ(ours.out, Crlf(peer.out)) << n;
        // And each reads the other's.
        EXPECT_EQ(RunProgram("base64", {"-di"}, ours.out).out, data) << n;
        EXPECT_EQ(RunCodec(kBase64Decode, peer.out).out, data) << n;
    }
}

TEST(MimePeerCodecs, QuotedPrintableRoundTripsThroughQuopri)
{
    for (size_t n : kSizes) {
        if (n == 0)
            continue;
        const std::string text = RandomText(n, static_cast<uint32_t>(n), 5);
        const CodecRun ours = RunCodec(kQPEncode, text, true);
        ASSERT_EQ(ours.code, 0);
        // Every encoded line, measured between CR LF pairs, must hold at most 76 characters.
        for (size_t start = 0, lf; (lf = ours.out.find("\r\n", start)) != std::string::npos; start = lf + 2)
            EXPECT_LE(lf - start, 76u) << n;
        const ProcessResult decoded = Python(kQuopriDecode, {}, ours.out);
        ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
        // The decoded text is compared after its line ends are turned into LF.
        EXPECT_EQ(Lf(decoded.out), text) << n;

        const ProcessResult encoded = Python(kQuopriEncode, {}, text);
        ASSERT_EQ(encoded.exitCode, 0) << encoded.err;
        const CodecRun back = RunCodec(kQPDecode, encoded.out, true);
        EXPECT_EQ(back.code, 0);
        EXPECT_EQ(back.out, text) << n;
    }
}

TEST(MimePeerCodecs, UuencodeEachWay)
{
    Scratch dir;
    // 44, 45 and 46 fall around 45 bytes, the amount one uuencoded line carries.
    for (size_t n : {size_t{1}, size_t{44}, size_t{45}, size_t{46}, size_t{1000}, size_t{5000}}) {
        const std::string data = RandomBytes(n, static_cast<uint32_t>(n) + 100);
        dir.write("data.bin", data);

        std::string ours;
        CodecMemoryStream in(data), out(ours);
        // "644" is the mode for the begin line, and "ours.bin" the name it gives.
        ASSERT_EQ(UUEncode(in, out, "ours.bin", "644", 0, 0), 0);
        dir.write("ours.uue", ours);
        // -o makes uudecode write to the given file instead of the name in the begin line.
        const ProcessResult peer = RunProgram("uudecode", {"-o", dir.file("peer.out"), dir.file("ours.uue")});
        ASSERT_EQ(peer.exitCode, 0) << peer.err;
        EXPECT_EQ(dir.read("peer.out"), data) << n;

        const ProcessResult encoded = RunProgram("uuencode", {dir.file("data.bin"), "theirs.bin"});
        ASSERT_EQ(encoded.exitCode, 0) << encoded.err;
        // Decoding runs once with check off and once with it on. Each run must give back the data,
        // the name "theirs.bin" and a three-character mode.
        for (bool check : {false, true}) {
            std::string decoded, target, mode;
            CodecMemoryStream pin(encoded.out), pout(decoded);
            EXPECT_EQ(UUDecode(pin, pout, &target, check, &mode), 0) << n;
            EXPECT_EQ(target, "theirs.bin");
            EXPECT_EQ(mode.size(), 3u) << mode;
            EXPECT_EQ(decoded, data) << n << (check ? " checked" : "");
        }
    }
}
