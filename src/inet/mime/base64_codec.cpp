// base64 over codec streams, by table: whole lines handed to the output at once.
#include "inet/mime/codec_results.h"
#include "inet/mime/codecs.h"
#include "platform/text/base64.h"

namespace orv::mime {

namespace {
constexpr size_t kBytesPerLine = 54;        // 72 characters
constexpr size_t kMaxDecodePiece = 271;     // ReadLine's maximum
} // namespace

int Base64Encode(CodecStream& input, CodecStream& output, uint64_t limit)
{
    input.Active = true;
    char raw[kBytesPerLine];
    char line[base64::EncodedLength(kBytesPerLine) + 2];
    int loop = 0;
    for (;;) {
        const std::string_view bytes = input.ReadInPlace(raw, sizeof raw);
        if (bytes.empty())
            break;
        size_t len = base64::Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), line);
        line[len++] = '\r';
        line[len++] = '\n';
        if (output.Write({line, len}))
            break;
        if (OutputFull(output, limit, 76) && (loop = output.NextFile()) != 0)
            break;
    }
    const int in = input.TakeError();
    const int out = output.TakeError();
    return EndRun(input, FirstFailure({loop, in, out}));
}

int Base64Decode(CodecStream& input, CodecStream& output)
{
    input.Active = true;
    char piece[kLineBuffer];
    uint8_t bytes[kLineBuffer];
    uint8_t group[4];
    size_t have = 0; // characters of an unfinished group, carried to the next piece
    bool failed = false;
    while (const size_t n = input.ReadLine(piece, kMaxDecodePiece)) {
        const char* p = piece;
        const char* e = piece + n;
        while (p < e && (*p == ' ' || *p == '\t'))
            ++p;
        bool padded = false;
        while (e > p && base64::kValues[static_cast<uint8_t>(e[-1])] == base64::kNotAlphabet)
            padded |= *--e == '=';
        size_t count = 0;
        while (p < e) {
            // Whole groups of alphabet characters by table; anything else
            // (a group across lines, a character outside the alphabet) one
            // character at a time.
            if (have == 0) {
                while (e - p >= 4 && base64::DecodeQuad(p, bytes + count)) {
                    p += 4;
                    count += 3;
                }
                if (p == e)
                    break;
            }
            group[have++] = base64::kValues[static_cast<uint8_t>(*p++)];
            if (have == 4) {
                count += base64::DecodeGroup(group, 4, bytes + count);
                have = 0;
            }
        }
        if (padded) { // the data ends its group here
            if (have >= 2)
                count += base64::DecodeGroup(group, have, bytes + count);
            have = 0;
        }
        if (output.Write({reinterpret_cast<char*>(bytes), count})) {
            failed = true;
            break;
        }
    }
    if (!failed && have >= 2) {
        const size_t count = base64::DecodeGroup(group, have, bytes);
        output.Write({reinterpret_cast<char*>(bytes), count});
    }
    const int out = output.TakeError();
    const int in = TakeInputError(input);
    return EndRun(input, FirstFailure({out, in}));
}

} // namespace orv::mime
