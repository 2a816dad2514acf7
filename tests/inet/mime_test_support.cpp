/*
 * Helpers shared by the MIME tests. They list a scratch folder's files, run Python with an inline
 * script, make reproducible random bytes or text from a seed, run a codec over in-memory streams,
 * and convert line ends between LF and CR LF. Each generator seeds its own std::mt19937, so the
 * same seed always gives the same bytes.
 */
#include "mime_test_support.h"

#include <QDir>
#include <random>

namespace mimetest {

std::vector<std::string> Scratch::names() const
{
    std::vector<std::string> out;
    // QDir::Files leaves out subfolders, QDir::Hidden adds dot files, and QDir::Name sorts the
    // list.
    for (const QString& n : QDir(QString::fromStdString(path())).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        out.push_back(n.toStdString());
    return out;
}

ProcessResult Python(const std::string& script, const std::vector<std::string>& args, const std::string& input)
{
    // With -c, the words after the script reach it as sys.argv[1:].
    std::vector<std::string> all{"-c", script};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram("/usr/bin/python3", all, input);
}

std::string RandomBytes(size_t n, uint32_t seed)
{
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(gen() & 0xFF);
    return s;
}

std::string RandomText(size_t n, uint32_t seed, int highEvery)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJ 0123456789 .,;:!?=\t-_()";
    std::mt19937 gen(seed);
    std::string s;
    s.reserve(n);
    // The first line holds 20 to 139 characters. At each line end, one draw in five sets lineMax
    // to 0, so the next pass writes another LF and leaves an empty line.
    size_t lineLength = 0, lineMax = 20 + gen() % 120;
    while (s.size() < n) {
        if (lineLength >= lineMax) {
            s += '\n';
            lineLength = 0;
            lineMax = gen() % 5 == 0 ? 0 : 1 + gen() % 150;
            continue;
        }
        // With highEvery 10, the bytes at offsets 0, 10, 20 and so on fall in 0x80..0xFF, unless a
        // line end lands there.
        if (highEvery && s.size() % static_cast<size_t>(highEvery) == 0)
            s += static_cast<char>(0x80 + gen() % 0x80);
        else
            s += kChars[gen() % (sizeof kChars - 1)];
        ++lineLength;
    }
    // Each pass adds one byte, so the length is already exactly n; the last byte is overwritten
    // rather than appended.
    if (s.back() != '\n')
        s.back() = '\n';
    return s;
}

std::string Utf8Text(size_t n, uint32_t seed)
{
    std::mt19937 gen(seed);
    std::string s;
    size_t lineLength = 0;
    while (s.size() < n) {
        if (lineLength > 60 + gen() % 40) {
            s += '\n';
            lineLength = 0;
        }
        const unsigned letters = 2 + gen() % 8;
        for (unsigned i = 0; i < letters; ++i) {
            if (gen() % 6 == 0) {
                s += static_cast<char>('a' + gen() % 26);
            } else { // U+0430..U+044F
                const unsigned cp = 0x430 + gen() % 32;
                s += static_cast<char>(0xC0 | (cp >> 6));
                s += static_cast<char>(0x80 | (cp & 0x3F));
            }
        }
        s += ' ';
        lineLength += letters + 1;
    }
    s.resize(n - 1);
    // Pops every trailing byte with the high bit set, whole letters included, so the text ends in
    // an ASCII byte before the LF and is at most n bytes.
    while ((static_cast<unsigned char>(s.back()) & 0xC0) == 0xC0 || (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80)
        s.pop_back(); // no cut character
    s += '\n';
    return s;
}

CodecRun RunCodec(const Codec& codec, const std::string& input, bool textInput)
{
    CodecRun r;
    orv::mime::CodecMemoryStream in(input);
    in.Binary = !textInput;
    orv::mime::CodecMemoryStream out(r.out);
    r.code = codec(in, out);
    return r;
}

std::string Crlf(std::string s)
{
    std::string out;
    // Every LF gets a CR, even one that already follows a CR: "a\nb" becomes "a\r\nb".
    for (char c : s) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::string Lf(std::string s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i)
        if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n'))
            out += s[i];
    return out;
}

} // namespace mimetest
