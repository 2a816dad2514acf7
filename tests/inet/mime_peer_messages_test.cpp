// Whole messages against the real tools: ours read by Python's email package
// and by munpack, Python's read by ours, and the orvmime tool both ways.
#include "mime_engine_fixture.h"
#include "platform/jpeg/jpeg_codec.h"

#include <QImage>
#include <map>
#include <sstream>

using namespace orv;
using namespace mimetest;

namespace {

// The text ends its lines with CR LF, but its part is marked as text, so the checks compare it
// with LF line ends.
const std::string kTextPart = "Hello from the camera room.\r\nSecond line.\r\n";

// Python's reading of a message: per leaf part, "type<TAB>filename", and the
// decoded payload written to DIR/<index>.py.
const char kEmailRead[] = R"(
import sys, email, email.policy
msg = email.message_from_bytes(open(sys.argv[1], 'rb').read(), policy=email.policy.default)
parts = [p for p in msg.walk() if not p.is_multipart()]
for i, p in enumerate(parts):
    open('%s/%d.py' % (sys.argv[2], i), 'wb').write(p.get_payload(decode=True))
    print('%s\t%s' % (p.get_content_type(), p.get_filename() or ''))
print('defects\t%d' % sum(len(p.defects) for p in msg.walk()))
)";

// A message of Python's own: a quoted-printable text and a 5,700-byte
// attachment in base64; the expected bytes go to DIR/text and DIR/blob.
const char kEmailWrite[] = R"(
import sys, os, random, email.policy
from email.message import EmailMessage
policy = email.policy.SMTP if sys.argv[2] == 'smtp' else email.policy.default
random.seed(5700)
blob = bytes(random.getrandbits(8) for _ in range(5700))
text = ''.join('Zeile %d: Grüße, café = %s\n' % (i, 'x' * (i * 7 % 90)) for i in range(60))
m = EmailMessage()
m['Subject'] = 'pictures'
m['From'] = 'camera@example.org'
m.set_content(text, cte='quoted-printable')
m.add_attachment(blob, maintype='application', subtype='octet-stream', filename='blob.dat')
d = sys.argv[1]
open(d + '/message.eml', 'wb').write(m.as_bytes(policy=policy))
open(d + '/text', 'wb').write(text.encode('utf-8'))
open(d + '/blob', 'wb').write(blob)
)";

// A 64×48 gradient whose red follows x and whose green follows y, encoded at quality 85; a failed
// encode is recorded by EXPECT_TRUE without stopping the caller.
std::string makeJpeg()
{
    QImage image(64, 48, QImage::Format_RGB888);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    std::string jpeg;
    EXPECT_TRUE(EncodeJpeg(image, 85, jpeg));
    return jpeg;
}

// One part to attach. When file names it, the bytes are written to that file, and that name is
// also the filename the readers must report.
struct Attachment {
    std::string file; // empty: bytes attached as data
    std::string type;
    std::string bytes;
    bool text = false; // compared with line ends as LF
};

// getline splits only at LF and drops it, so any CR stays at the end of a line, and text that ends
// in LF gives no empty last element.
std::vector<std::string> splitLines(const std::string& s)
{
    std::vector<std::string> lines;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class MimePeerMessages : public MimeEngineTest {
protected:
    // Part files for compose are written here, and they last as long as the fixture.
    Scratch dir;

    // A count of 1 gives only the JPEG, 2 gives the unnamed text and notes.txt, and any other
    // count gives all six parts.
    std::vector<Attachment> attachments(int count)
    {
        std::vector<Attachment> all = {
            {"", "text/plain", kTextPart, true},
            {"notes.txt", "text/plain", Utf8Text(65536, 1), true},
            {"photo.jpg", "image/jpg", makeJpeg()},
            {"random.bin", "application/octet-stream", RandomBytes(10000, 2)},
            {"README", "application/octet-stream", RandomBytes(777, 3)},
            {"page.htm", "text/html", "<html><body><p>Camera room</p></body></html>\r\n", true},
        };
        if (count == 1)
            return {all[2]};
        if (count == 2)
            return {all[0], all[1]};
        return all;
    }

    // The whole message as the engine composed it into memory.
    std::string compose(const std::vector<Attachment>& parts)
    {
        set(E::kAction, int64_t{5});
        set(E::kPartCount, static_cast<int64_t>(parts.size()));
        // A part with no file name goes in as data, and any other part goes in as the path of a
        // file just written to dir.
        for (size_t i = 0; i < parts.size(); ++i) {
            const int index = static_cast<int>(i);
            if (parts[i].file.empty()) {
                EXPECT_EQ(set(E::kPartData, PropValue(parts[i].bytes), index), 0);
            } else {
                dir.write(parts[i].file, parts[i].bytes);
                EXPECT_EQ(set(E::kPartFile, dir.file(parts[i].file).c_str(), index), 0);
            }
        }
        // Action 4 composes the message; its headers and its body are then read from two separate
        // properties.
        EXPECT_EQ(set(E::kAction, int64_t{4}), 0);
        const std::string headers = text(E::kMessageHeaders);
        // The two texts are joined with one CR LF for a single part and with two for more parts.
        return headers + (parts.size() > 1 ? "\r\n\r\n" : "\r\n") + text(E::kMessage);
    }

    void expectPythonReads(const std::string& message, const std::vector<Attachment>& parts)
    {
        Scratch out;
        writeFile(out.file("message.eml"), message);
        // The script writes each leaf part's payload into out and prints one line per part,
        // followed by the defect count.
        const ProcessResult r = Python(kEmailRead, {out.file("message.eml"), out.path()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::vector<std::string> lines = splitLines(r.out);
        // There must be one line per part plus the "defects" line, and the count on that line must
        // be 0.
        ASSERT_EQ(lines.size(), parts.size() + 1) << r.out;
        EXPECT_EQ(lines.back(), "defects\t0");
        for (size_t i = 0; i < parts.size(); ++i) {
            const Attachment& a = parts[i];
            // An unnamed data part expects nothing after the tab.
            EXPECT_EQ(lines[i], a.type + "\t" + a.file);
            const std::string payload = out.read(std::to_string(i) + ".py");
            // Text parts are compared with LF line ends on both sides, and binary parts byte for
            // byte.
            EXPECT_EQ(a.text ? Lf(payload) : payload, a.text ? Lf(a.bytes) : a.bytes) << i;
        }
    }

    // munpack reads mail as it is stored here, with LF line ends (it takes a
    // CR LF message's empty line for a line of the body).
    void expectMunpackReads(const std::string& message, const std::vector<Attachment>& parts)
    {
        Scratch out;
        // The message is stored with LF line ends before munpack reads it.
        writeFile(out.file("message.eml"), Lf(message));
        const std::string unpacked = out.file("unpacked");
        ASSERT_EQ(RunProgram("mkdir", {unpacked}).exitCode, 0);
        const ProcessResult r = RunProgram("munpack", {"-t", "-q", "-C", unpacked, out.file("message.eml")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::map<std::string, std::string> files;
        // Every unpacked file is loaded by name so that each part can be looked up in the map.
        for (const std::string& name : splitLines(RunProgram("ls", {unpacked}).out))
            files[name] = readFile(unpacked + "/" + name);
        // There must be exactly one file for each part.
        EXPECT_EQ(files.size(), parts.size()) << r.out;
        for (const Attachment& a : parts) {
            const std::string expected = a.text ? Lf(a.bytes) : a.bytes;
            if (!a.file.empty()) {
                EXPECT_EQ(files[a.file], expected) << a.file;
                continue;
            }
            bool found = false; // an unnamed text part gets a name of munpack's own
            // Found when any unpacked file holds the expected bytes.
            for (const auto& [name, bytes] : files)
                found |= bytes == expected;
            EXPECT_TRUE(found) << r.out;
        }
    }
};

} // namespace

TEST_F(MimePeerMessages, OurMessagesReadRightInPythonAndMunpack)
{
    // One part, two parts and six parts are tried, each composed and then read by both peers.
    for (int count : {1, 2, 6}) {
        SCOPED_TRACE(count);
        const std::vector<Attachment> parts = attachments(count);
        const std::string message = compose(parts);
        expectPythonReads(message, parts);
        expectMunpackReads(message, parts);
    }
}

TEST_F(MimePeerMessages, PythonsMessagesComeOutByteForByte)
{
    // The smtp policy writes CR LF line ends and default writes LF, as the check below confirms.
    for (const std::string policy : {"smtp", "default"}) {
        SCOPED_TRACE(policy);
        Scratch py;
        const ProcessResult r = Python(kEmailWrite, {py.path(), policy});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string message = py.read("message.eml");
        ASSERT_EQ(message.find("\r\n") != std::string::npos, policy == "smtp");

        set(E::kAction, int64_t{5});
        ASSERT_EQ(parse(message), 0);
        ASSERT_EQ(num(E::kPartCount), 2);
        EXPECT_EQ(text(E::kPartContentType, 0), "text/plain");
        // The quoted-printable text part gives encoding 1 and the base64 attachment gives 2.
        EXPECT_EQ(num(E::kPartEncoding, 0), 1);
        EXPECT_EQ(text(E::kPartData, 0), py.read("text"));
        EXPECT_EQ(text(E::kPartFilename, 1), "blob.dat");
        EXPECT_EQ(num(E::kPartEncoding, 1), 2);
        EXPECT_EQ(text(E::kPartData, 1), py.read("blob"));
        // The same from the file.
        set(E::kAction, int64_t{5});
        set(E::kMessage, py.file("message.eml").c_str());
        // Action 1 parses the same message from its file, and part 1 comes out as a file named in
        // kPartFile; the test removes that file once it has compared it.
        ASSERT_EQ(set(E::kAction, int64_t{1}), 0);
        EXPECT_EQ(readFile(text(E::kPartFile, 1)), py.read("blob"));
        ::unlink(text(E::kPartFile, 1).c_str());
    }
}

#ifdef ORVMIME
TEST_F(MimePeerMessages, TheToolComposesAndTakesApart)
{
    const std::vector<Attachment> all = attachments(6);
    // Every part except the first, unnamed data part, because the tool takes only files.
    std::vector<Attachment> files(all.begin() + 1, all.end());
    std::vector<std::string> args = {"compose", dir.file("tool.eml")};
    for (const Attachment& a : files) {
        dir.write(a.file, a.bytes);
        args.push_back(dir.file(a.file));
    }
    const ProcessResult composed = RunProgram(ORVMIME, args);
    ASSERT_EQ(composed.exitCode, 0) << composed.err;
    expectPythonReads(dir.read("tool.eml"), files);
    expectMunpackReads(dir.read("tool.eml"), files);

    Scratch py, out;
    ASSERT_EQ(Python(kEmailWrite, {py.path(), "smtp"}).exitCode, 0);
    const ProcessResult parsed = RunProgram(ORVMIME, {"parse", py.file("message.eml"), out.path()});
    ASSERT_EQ(parsed.exitCode, 0) << parsed.err;
    // Each listing line holds the index, type, encoding, size and filename. The text part's size
    // is its decoded length, and the attachment's is 5700.
    EXPECT_EQ(parsed.out, "0\ttext/plain\t1\t" + std::to_string(py.read("text").size()) + "\t\n"
                              "1\tapplication/octet-stream\t2\t5700\tblob.dat\n");
    EXPECT_EQ(out.read("0.bin"), py.read("text")); // no name: its number
    EXPECT_EQ(out.read("blob.dat"), py.read("blob"));
    EXPECT_EQ(out.names(), (std::vector<std::string>{"0.bin", "blob.dat"}));

    // A missing input file makes the tool exit with 1, and an unknown command with 2.
    EXPECT_EQ(RunProgram(ORVMIME, {"parse", dir.file("missing.eml"), out.path()}).exitCode, 1);
    EXPECT_EQ(RunProgram(ORVMIME, {"bogus"}).exitCode, 2);
}
#endif

#ifdef ORVMIME
// Python's message with attachments of every kind of name: a part is written
// under its own name only when that is a plain base name not taken yet;
// nothing is written outside the folder and nothing there is replaced.
TEST_F(MimePeerMessages, TheToolWritesAPartUnderItsNameOnlyWhenThatIsAPlainFreeBaseName)
{
    const char kNamedParts[] = R"(
import sys, email.policy
from email.message import EmailMessage
m = EmailMessage()
m['Subject'] = 'names'
m.set_content('the text\n')
for i, name in enumerate(sys.argv[2:]):
    m.add_attachment(('part %d\n' % (i + 1)).encode(), maintype='application', subtype='octet-stream',
                     filename=name)
open(sys.argv[1], 'wb').write(m.as_bytes(policy=email.policy.SMTP))
)";
    Scratch py, top;
    // The names include path climbs, a subfolder, the dot names, a duplicate, a name already on
    // disk, a name shaped like a numbered file, and a backslash.
    const std::vector<std::string> names = {"good.txt", "../up.txt", "sub/x.txt", ".",       "..",
                                            "dup.txt",  "dup.txt",   "taken.txt", "1.bin",   "a\\b.txt"};
    std::vector<std::string> args = {py.file("message.eml")};
    args.insert(args.end(), names.begin(), names.end());
    ASSERT_EQ(Python(kNamedParts, args).exitCode, 0);
    const std::string dir = top.file("parts");
    ASSERT_EQ(RunProgram("mkdir", {dir}).exitCode, 0);
    // A file that must survive the run, because the eighth part also wants this name.
    writeFile(dir + "/taken.txt", "kept");

    const ProcessResult parsed = RunProgram(ORVMIME, {"parse", py.file("message.eml"), dir});
    ASSERT_EQ(parsed.exitCode, 0) << parsed.err;
    auto part = [](int i) { return "part " + std::to_string(i) + "\n"; };
    // Only good.txt and the first dup.txt are written under their own names. Every other
    // attachment, "1.bin" included, goes under its index, and taken.txt keeps "kept".
    const std::map<std::string, std::string> expected = {
        {"0.bin", "the text\n"}, {"good.txt", part(1)}, {"2.bin", part(2)}, {"3.bin", part(3)},
        {"4.bin", part(4)},      {"5.bin", part(5)},    {"dup.txt", part(6)}, {"7.bin", part(7)},
        {"taken.txt", "kept"},   {"8.bin", part(8)},    {"9.bin", part(9)},   {"10.bin", part(10)},
    };
    std::map<std::string, std::string> found;
    // -A also lists names beginning with a dot.
    for (const std::string& name : splitLines(RunProgram("ls", {"-A", dir}).out))
        found[name] = Lf(readFile(dir + "/" + name));
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(top.names().empty()); // no file beside the folder ("../up.txt")
    // The listing names each part as the message does.
    EXPECT_NE(parsed.out.find("\t../up.txt\n"), std::string::npos) << parsed.out;
}

// A name longer than the file system takes (255 bytes) is no usable name:
// that part goes under its number and the parts after it are still written.
// (Written by hand: Python splits a long name into numbered sections.)
TEST_F(MimePeerMessages, TheToolWritesAPartWhoseNameIsTooLongUnderItsNumber)
{
    // 251 "a"s plus ".txt" make 255 bytes, which fits; the extra "b" makes 256, which does not.
    const std::string longest = std::string(251, 'a') + ".txt", tooLong = "b" + longest;
    // The builder adds one part, named through Content-Disposition, with the given body.
    auto part = [](const std::string& name, const std::string& body) {
        return "--XX\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; filename=\""
               + name + "\"\r\n\r\n" + body + "\r\n";
    };
    Scratch in, out;
    in.write("message.eml", "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"XX\"\r\n\r\n"
                                + part(longest, "fits") + part(tooLong, "too long") + part("after.txt", "after")
                                + "--XX--\r\n");
    const ProcessResult parsed = RunProgram(ORVMIME, {"parse", in.file("message.eml"), out.path()});
    ASSERT_EQ(parsed.exitCode, 0) << parsed.err;
    EXPECT_EQ(out.names(), (std::vector<std::string>{"1.bin", longest, "after.txt"}));
    EXPECT_EQ(out.read(longest), "fits");
    // The part with the overlong name is written under its index 1.
    EXPECT_EQ(out.read("1.bin"), "too long");
    EXPECT_EQ(out.read("after.txt"), "after");
    // The listing still shows that part's full overlong name.
    EXPECT_NE(parsed.out.find("\t" + tooLong + "\n"), std::string::npos) << parsed.out;
}
#endif
