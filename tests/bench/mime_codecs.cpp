// Throughput of the MIME codecs over memory streams, each against a plain
// loop of the same encoding over the same buffer, written here and measured
// in the same run: 64 MB of random bytes (base64) and of text with one byte
// in five above 127 (quoted-printable). Both write into room made once
// before the timing (the codec into a growable output whose capacity is
// there, the loop into a block), so that neither pays for fresh pages.
// Prints, per codec:
//   mime-<codec> <MB/s> MB/s ratio=<ours / plain loop>
// where MB/s counts the unencoded bytes.
#include "inet/mime/codec_memory_stream.h"
#include "inet/mime/codecs.h"

#include <algorithm>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

using namespace orv::mime;

namespace {

const size_t kSize = 64u * 1024 * 1024;
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char kHex[] = "0123456789ABCDEF";

std::string randomBytes()
{
    std::mt19937_64 gen(1);
    std::string s(kSize, '\0');
    for (size_t i = 0; i + 8 <= s.size(); i += 8) {
        const uint64_t v = gen();
        std::memcpy(&s[i], &v, 8);
    }
    return s;
}

// Words in lines of up to 100 characters; every fifth byte above 127.
std::string text()
{
    std::mt19937 gen(2);
    std::string s(kSize, ' ');
    size_t column = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i % 5 == 4)
            s[i] = static_cast<char>(0x80 | (gen() & 0x7F));
        else if (column > 40 && gen() % 60 == 0)
            s[i] = '\n';
        else
            s[i] = gen() % 7 == 0 ? ' ' : static_cast<char>('a' + gen() % 26);
        column = s[i] == '\n' ? 0 : column + 1;
    }
    s.back() = '\n';
    return s;
}

// The plain loops: the same output as the codecs, straight from buffer to buffer.
size_t plainBase64Encode(const std::string& in, char* out)
{
    char* o = out;
    const auto* p = reinterpret_cast<const uint8_t*>(in.data());
    const auto* end = p + in.size();
    while (p < end) {
        const size_t line = std::min<size_t>(54, static_cast<size_t>(end - p));
        size_t i = 0;
        for (; i + 3 <= line; i += 3) {
            const uint32_t v = (uint32_t{p[i]} << 16) | (uint32_t{p[i + 1]} << 8) | p[i + 2];
            *o++ = kAlphabet[v >> 18];
            *o++ = kAlphabet[(v >> 12) & 63];
            *o++ = kAlphabet[(v >> 6) & 63];
            *o++ = kAlphabet[v & 63];
        }
        if (line - i == 1) {
            *o++ = kAlphabet[p[i] >> 2];
            *o++ = kAlphabet[(p[i] & 3) << 4];
            *o++ = '=';
            *o++ = '=';
        } else if (line - i == 2) {
            *o++ = kAlphabet[p[i] >> 2];
            *o++ = kAlphabet[((p[i] & 3) << 4) | (p[i + 1] >> 4)];
            *o++ = kAlphabet[(p[i + 1] & 15) << 2];
            *o++ = '=';
        }
        *o++ = '\r';
        *o++ = '\n';
        p += line;
    }
    return static_cast<size_t>(o - out);
}

size_t plainBase64Decode(const std::string& in, char* out)
{
    int8_t value[256];
    std::fill(std::begin(value), std::end(value), int8_t{-1});
    for (int i = 0; i < 64; ++i)
        value[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    char* o = out;
    uint32_t acc = 0;
    int have = 0;
    for (const char c : in) {
        const int v = value[static_cast<uint8_t>(c)];
        if (v < 0)
            continue;
        acc = acc << 6 | static_cast<uint32_t>(v);
        if (++have == 4) {
            *o++ = static_cast<char>(acc >> 16);
            *o++ = static_cast<char>(acc >> 8);
            *o++ = static_cast<char>(acc);
            have = 0;
        }
    }
    if (have == 3) {
        *o++ = static_cast<char>(acc >> 10);
        *o++ = static_cast<char>(acc >> 2);
    } else if (have == 2) {
        *o++ = static_cast<char>(acc >> 4);
    }
    return static_cast<size_t>(o - out);
}

size_t plainQPEncode(const std::string& in, char* out)
{
    char* o = out;
    size_t column = 0;
    auto softBreak = [&] {
        *o++ = '=';
        *o++ = '\r';
        *o++ = '\n';
        column = 0;
    };
    auto escape = [&](uint8_t c) {
        if (column > 72)
            softBreak();
        *o++ = '=';
        *o++ = kHex[c >> 4];
        *o++ = kHex[c & 15];
        column += 3;
    };
    // The codec reads lines in pieces of at most 268 bytes; a blank that ends
    // a piece is escaped as one that ends a line.
    size_t pieceLeft = 268;
    for (size_t i = 0; i < in.size(); ++i) {
        const auto c = static_cast<uint8_t>(in[i]);
        const bool pieceEnds = --pieceLeft == 0 || c == '\n';
        if (pieceEnds)
            pieceLeft = 268;
        if (column >= 75)
            softBreak();
        if (c == '\n') {
            *o++ = '\r';
            *o++ = '\n';
            column = 0;
        } else if (c == ' ' || c == '\t') {
            if (i + 1 == in.size() || in[i + 1] == '\n' || pieceEnds) {
                escape(c);
            } else {
                *o++ = static_cast<char>(c);
                ++column;
            }
        } else if (c > 32 && c < 127 && c != '=') {
            *o++ = static_cast<char>(c);
            ++column;
        } else {
            escape(c);
        }
    }
    return static_cast<size_t>(o - out);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

size_t plainQPDecode(const std::string& in, char* out)
{
    char* o = out;
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = in[i];
        if (c == '\r' && i + 1 < n && in[i + 1] == '\n') {
            continue; // CR LF gives LF
        }
        if (c != '=') {
            *o++ = c;
            continue;
        }
        if (i + 2 < n && in[i + 1] == '\r' && in[i + 2] == '\n') {
            i += 2; // soft break
            continue;
        }
        const int h = i + 2 < n ? hexValue(in[i + 1]) : -1, l = i + 2 < n ? hexValue(in[i + 2]) : -1;
        if (h >= 0 && l >= 0) {
            *o++ = static_cast<char>(h * 16 + l);
            i += 2;
        } else {
            *o++ = '=';
        }
    }
    return static_cast<size_t>(o - out);
}

// Room for the output of the largest run, allocated and touched once before
// the timing: neither side pays for fresh pages.
const size_t kRoom = kSize * 3 + kSize / 24 + 64;

// The codec from a memory stream into a growable one whose room is already there.
size_t ours(const std::function<int(CodecStream&, CodecStream&)>& codec, const std::string& in, bool text,
            std::string& out)
{
    out.clear();
    CodecMemoryStream input(in), output(out);
    input.Binary = !text;
    return codec(input, output) == 0 ? out.size() : 0;
}

double seconds(const std::function<size_t()>& fn, size_t& length)
{
    const auto t0 = std::chrono::steady_clock::now();
    length = fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::string ourOutput(kRoom, '\0');
std::string plainOutput(kRoom, '\0');

bool report(const char* name, const std::function<int(CodecStream&, CodecStream&)>& codec, const std::string& in,
            bool text, size_t (*plain)(const std::string&, char*))
{
    // The best of five runs of each, the two taking turns so that a change
    // in the machine's load weighs on both alike.
    size_t mine = 0, theirs = 0;
    double ourTime = 1e9, plainTime = 1e9;
    for (int i = 0; i < 5; ++i) {
        ourTime = std::min(ourTime, seconds([&] { return ours(codec, in, text, ourOutput); }, mine));
        plainTime = std::min(plainTime, seconds([&] { return plain(in, plainOutput.data()); }, theirs));
    }
    if (std::string_view(ourOutput.data(), mine) != std::string_view(plainOutput.data(), theirs)) {
        std::fprintf(stderr, "%s: the codec and the plain loop disagree (%zu and %zu bytes)\n", name, mine, theirs);
        return false;
    }
    const double mb = static_cast<double>(kSize) / (1024.0 * 1024.0);
    std::printf("%s %.0f MB/s ratio=%.2f\n", name, mb / ourTime, plainTime / ourTime);
    std::fflush(stdout);
    return true;
}

} // namespace

int main()
{
    const std::string data = randomBytes();
    const std::string words = text();
    std::string encoded(kRoom, '\0'), quoted(kRoom, '\0');
    encoded.resize(plainBase64Encode(data, encoded.data()));
    quoted.resize(plainQPEncode(words, quoted.data()));
    encoded.shrink_to_fit();
    quoted.shrink_to_fit();
    ourOutput.clear(); // its room stays
    const auto b64e = [](CodecStream& i, CodecStream& o) { return Base64Encode(i, o, 0); };
    const auto b64d = [](CodecStream& i, CodecStream& o) { return Base64Decode(i, o); };
    const auto qpe = [](CodecStream& i, CodecStream& o) { return QPEncode(i, o, 0); };
    const auto qpd = [](CodecStream& i, CodecStream& o) { return QPDecode(i, o); };
    bool ok = report("mime-base64-encode", b64e, data, false, plainBase64Encode);
    ok &= report("mime-base64-decode", b64d, encoded, false, plainBase64Decode);
    ok &= report("mime-qp-encode", qpe, words, true, plainQPEncode);
    ok &= report("mime-qp-decode", qpd, quoted, true, plainQPDecode);
    return ok ? 0 : 1;
}
