// fuzz-links: orv_inet_mime
// Writes the seed corpora of the MIME fuzz targets with the engine's own
// composer and encoders: fuzz_seeds_mime <tests/fuzz/corpus>.
#include "inet/mime/codec_memory_stream.h"
#include "inet/mime/codecs.h"
#include "inet/mime/mime_message.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace orv::mime;
namespace fs = std::filesystem;

namespace {

// The corpus root from the command line, set in main before any write call.
fs::path root;

// Writes bytes as <root>/<target>/seed-<n>, creating the target folder as needed. Binary mode
// keeps every CR and LF as given.
void write(const std::string& target, int n, const std::string& bytes)
{
    const fs::path dir = root / target;
    fs::create_directories(dir);
    std::ofstream(dir / ("seed-" + std::to_string(n)), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Produces n pseudo-random bytes, keeping the low eight bits of each std::mt19937 output. mt19937
// is fully specified, so a given seed yields the same bytes on every run and platform.
std::string bytes(size_t n, uint32_t seed)
{
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(gen() & 0xFF);
    return s;
}

// Runs codec from in into a fresh string. text = true clears Binary so the codec treats the input
// as text. The codec's int result is discarded.
std::string encode(const std::function<int(CodecStream&, CodecStream&)>& codec, const std::string& in, bool text = false)
{
    std::string out;
    CodecMemoryStream input(in), output(out);
    input.Binary = !text;
    codec(input, output);
    return out;
}

// Drops every CR that is directly followed by LF and keeps a lone CR. For example, "a\r\nb\r"
// becomes "a\nb\r": the CR at index 1 precedes LF, while the last CR has no next byte.
std::string lf(std::string s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i)
        if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n'))
            out += s[i];
    return out;
}

// A whole message composed from parts of bytes (type, encoding, data, name).
std::string compose(const std::vector<std::tuple<std::string, uint32_t, std::string, std::string>>& parts)
{
    // The part count must be set before Part(i) is used, and headers are rebuilt only after the
    // type, encoding and names are filled in. A part gets the attachment disposition only when its
    // name is non-empty.
    MimeMessage m;
    m.SetPartCount(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        auto& [type, encoding, data, name] = parts[i];
        MimePart* p = m.Part(static_cast<uint32_t>(i));
        p->contentType = type;
        p->encoding = encoding;
        p->name = p->filename = name;
        if (!name.empty())
            p->contentDisposition = "attachment";
        RebuildHeaders(*p);
        m.AttachData(static_cast<uint32_t>(i), data);
    }
    // The fixed boundary makes every composed seed the same from run to run.
    m.SetBoundary("seed.boundary");
    m.Run(kComposeMemory);
    const std::string& h = m.MessageHeaders;
    // Joins the headers and the body with exactly one blank line. "A: b\r\n" gets one more "\r\n";
    // headers without a final CRLF get two.
    return h + (h.ends_with("\r\n") ? "\r\n" : "\r\n\r\n") + m.Message;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds_mime <corpus folder>\n");
        return 2;
    }
    root = argv[1];
    // The sample text has an '=', a space and a tab before a line end, UTF-8 bytes, and a
    // 90-character line, which is longer than quoted-printable's 76-character line limit.
    const std::string text = "Dear operator,\ncamera 3 = offline \t\nGr\xC3\xBC\xC3\x9F" "e\n" + std::string(90, 'x') + "\n";
    const auto b64 = [](CodecStream& i, CodecStream& o) { return Base64Encode(i, o, 0); };
    const auto qp = [](CodecStream& i, CodecStream& o) { return QPEncode(i, o, 0); };

    write("mime_parse", 0,
          "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"XX\"\r\n\r\n--XX\r\nContent-Type: "
          "text/plain\r\n\r\nhello\r\n--XX\r\nContent-Type: image/gif; name=\"a.gif\"\r\nContent-Transfer-Encoding: "
          "base64\r\n\r\nR0lG\r\n--XX--\r\n");
    write("mime_parse", 1, "Content-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\na=3Db");
    const std::string two = compose({{"text/plain", kQuotedPrintable, text, ""},
                                     {"application/octet-stream", kBase64, bytes(300, 1), "a.bin"}});
    write("mime_parse", 2, two);
    write("mime_parse", 3, lf(two));
    write("mime_parse", 4, compose({{"image/jpg", kBase64, bytes(200, 2), "photo.jpg"}}));
    write("mime_parse", 5, compose({{"text/plain", k7Bit, "one", ""}, {"text/plain", k8Bit, "two\r\n", "b"},
                                    {"application/x", kBinary, bytes(40, 3), "c"}, {"x/y", kUnknown, "four", ""},
                                    {"plain/text", kQuotedPrintable, text, "t.txt"}}));
    // An LF-only message with a tab-folded boundary parameter, a preamble, an empty part, and an
    // unquoted name next to a quoted filename.
    write("mime_parse", 6, "MIME-Version: 1.0\nContent-Type: multipart/mixed;\n\tboundary=B\nSubject: x\n\npreamble\n"
                           "--B\nContent-Disposition: attachment; filename=\"f.txt\"; name=n\n\nbody\n--B\n\n--B--\n");

    // Sizes 0 to 3 and 54, 55 and 200 leave remainders 0, 1, 2, 0, 0, 1 and 2 modulo 3, covering
    // every base64 padding case. Each size also serves as its own random seed.
    for (size_t n : {0, 1, 2, 3, 54, 55, 200})
        write("mime_base64_decode", static_cast<int>(n), encode(b64, bytes(n, static_cast<uint32_t>(n))));
    // A hand-written base64 seed with leading spaces, CRLF breaks, a blank line, and a bare LF
    // splitting a four-character group.
    write("mime_base64_decode", 1000, "  QUJD\r\nQQ==\r\n\r\nQUJ\nD");

    write("mime_qp_decode", 0, encode(qp, text, true));
    write("mime_qp_decode", 1, encode(qp, bytes(300, 4), true));
    // A soft break with CRLF, =3D, the invalid =ZZ, a soft break with LF only, lowercase =e9, and
    // a trailing space before a line end.
    write("mime_qp_decode", 2, "abc=\r\ndef=3D=ZZ=\n=e9 \n");

    auto uu = [](const std::string& data, const std::string& name) {
        std::string out;
        CodecMemoryStream in(data), o(out);
        UUEncode(in, o, name, "644", 0, 0);
        return out;
    };
    // The first byte is the uu target's flags: bit 0 strict, bit 1 text mode, bit 2 returning the
    // name. So 0 is lenient binary without a name, 1 is strict with a junk line before begin and
    // LF-only lines, 6 is text mode with the name returned, and 7 sets all three.
    write("mime_uu_decode", 0, std::string(1, '\0') + uu(bytes(100, 5), "a.bin"));
    write("mime_uu_decode", 1, std::string(1, '\x01') + "header\n" + lf(uu(bytes(46, 6), "../b.bin")));
    write("mime_uu_decode", 2, std::string(1, '\x06') + uu("Cat", "C:\\dir\\c.txt"));
    // A hand-written begin line whose mode field is "0644755", followed by one short line and the
    // closing backquote line.
    write("mime_uu_decode", 3, std::string(1, '\x07') + "begin 0644755 x\n#0V%T\n`\n");

    std::string url;
    {
        // The form contains spaces, '&', '=', '%' and '~', so the encoder's output carries escapes
        // for the decoder seed.
        const std::string form = "name=Ann Smith&cam=3&note=50% off ~ok";
        CodecMemoryStream in(form), o(url);
        URLEncode(in, o);
    }
    write("mime_url_decode", 0, url);
    // A hand-written URL seed with '+', %26, the invalid %zz, a truncated %4 followed by a
    // newline, and lowercase and uppercase %7e.
    write("mime_url_decode", 1, "a+b%26c%zz%4\n%7e+%7E");
    return 0;
}
