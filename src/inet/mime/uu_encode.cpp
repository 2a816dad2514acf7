// uuencode, optionally split over a numbered series of output files.
#include "inet/mime/codec_results.h"
#include "inet/mime/codecs.h"

namespace orv::mime {

namespace {

constexpr size_t kBytesPerLine = 45;
constexpr uint64_t kSplitReserve = 235; // room kept in each split file for the banners and the close

// "%ud" prints a number followed by the letter d: the banners have always read so.
std::string partBanner(unsigned part, unsigned parts)
{
    // Part 1 of 3 reads "------------ Part 1d of 3d ------------".
    return "------------ Part " + std::to_string(part) + "d of " + std::to_string(parts) + "d ------------\r\n";
}

std::string endBanner(unsigned part, unsigned parts)
{
    return "-------- End of part " + std::to_string(part) + "d of " + std::to_string(parts) + "d --------\r\n";
}

// Zero becomes "`" rather than a blank; lengthOf in the decoder reads both as 0.
char uuChar(unsigned v) { return v == 0 ? '`' : static_cast<char>(v + 32); }

} // namespace

int UUEncode(CodecStream& input, CodecStream& output, std::string_view fileName, std::string_view mode,
             uint16_t parts, uint64_t limit)
{
    if (fileName.empty())
        return kNoUUFileName;
    input.Active = true;
    unsigned part = 1;
    int loop = 0;
    bool failed = false;
    // After the first failed write, later writes are skipped and put returns false, so the loop
    // and the close stop.
    auto put = [&](std::string_view text) {
        if (!failed && output.Write(text))
            failed = true;
        return !failed;
    };
    if (parts)
        put(partBanner(part, parts));
    put("begin " + std::string(mode) + " " + std::string(fileName) + "\r\n");

    // The two spare bytes let the zero padding go after n bytes even when n is 45.
    uint8_t raw[kBytesPerLine + 2];
    // A length character, 60 characters for 45 bytes, then CR LF: 63.
    char line[1 + kBytesPerLine / 3 * 4 + 2];
    while (!failed) {
        const size_t n = input.Read(reinterpret_cast<char*>(raw), kBytesPerLine);
        if (n == 0)
            break;
        raw[n] = raw[n + 1] = 0; // padding bits of a final partial group are zero
        size_t o = 0;
        // Not mapped through uuChar, because n is never 0 here: a full line starts with "M"
        // (45+32).
        line[o++] = static_cast<char>(n + 32);
        // With n = 4, two groups give 8 characters, and the second group is built from the fourth
        // byte and two zero bytes.
        for (size_t i = 0; i < n; i += 3) {
            const unsigned b0 = raw[i], b1 = raw[i + 1], b2 = raw[i + 2];
            line[o++] = uuChar(b0 >> 2);
            line[o++] = uuChar(((b0 << 4) | (b1 >> 4)) & 63);
            line[o++] = uuChar(((b1 << 2) | (b2 >> 6)) & 63);
            line[o++] = uuChar(b2 & 63);
        }
        line[o++] = '\r';
        line[o++] = '\n';
        if (!put({line, o}))
            break;
        // After each line, when OutputFull holds against limit with kSplitReserve kept, the part
        // closes with its end banner and the next file opens with a new part banner.
        if (parts && OutputFull(output, limit, kSplitReserve)) {
            put(endBanner(part, parts));
            ++part;
            if ((loop = output.NextFile()) != 0)
                break;
            put(partBanner(part, parts));
        }
    }
    const int in = input.TakeError();
    // The close is written only when no write, file change or read failed: the zero-length "`"
    // line, "end", the last part's end banner and a single blank.
    if (!failed && loop == 0 && in == 0) {
        put("`\r\nend\r\n");
        if (parts)
            put(endBanner(part, parts));
        put(" ");
    }
    const int out = output.TakeError();
    // A failed file change is reported before output and input errors.
    return EndRun(input, FirstFailure({loop, out, in}));
}

} // namespace orv::mime
