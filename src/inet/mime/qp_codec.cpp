// Quoted-printable over codec streams: each piece is encoded or decoded into
// a local line and handed to the output at once.
#include "inet/mime/codec_results.h"
#include "inet/mime/codecs.h"

namespace orv::mime {

namespace {

constexpr size_t kMaxEncodePiece = 269;
constexpr size_t kMaxDecodePiece = 270;
constexpr size_t kSoftBreakColumn = 75; // a soft break before column 76
constexpr size_t kEscapeColumn = 72;    // an escape past it moves to the next line
const char kHex[] = "0123456789ABCDEF";

} // namespace

int QPEncode(CodecStream& input, CodecStream& output, uint64_t limit)
{
    input.Active = true;
    char piece[kLineBuffer];
    // Every byte gives at most a soft break and an escape (6 characters).
    char encoded[kMaxEncodePiece * 6];
    size_t column = 0;
    int loop = 0;
    bool outputFailed = false;
    for (;;) {
        if (OutputFull(output, limit, 76) && (loop = output.NextFile()) != 0)
            break;
        const size_t n = input.ReadLine(piece, kMaxEncodePiece);
        if (n == 0)
            break;
        size_t o = 0;
        auto softBreak = [&] {
            encoded[o++] = '=';
            encoded[o++] = '\r';
            encoded[o++] = '\n';
            column = 0;
        };
        auto escape = [&](uint8_t c) {
            if (column > kEscapeColumn)
                softBreak();
            encoded[o++] = '=';
            encoded[o++] = kHex[c >> 4];
            encoded[o++] = kHex[c & 15];
            column += 3;
        };
        for (size_t i = 0; i < n; ++i) {
            const uint8_t c = static_cast<uint8_t>(piece[i]);
            if (column >= kSoftBreakColumn)
                softBreak();
            if (c == '\n') {
                encoded[o++] = '\r';
                encoded[o++] = '\n';
                column = 0;
            } else if (c == '\t' || c == ' ') {
                if (i + 1 == n || piece[i + 1] == '\n') {
                    escape(c); // a blank at a line end would be lost in transport
                } else {
                    encoded[o++] = static_cast<char>(c);
                    ++column;
                }
            } else if (c > 32 && c < 127 && c != '=') {
                encoded[o++] = static_cast<char>(c);
                ++column;
            } else {
                escape(c);
            }
        }
        if (output.Write({encoded, o})) {
            outputFailed = true;
            break;
        }
    }
    const int in = TakeInputError(input);
    const int out = output.TakeError();
    return EndRun(input, outputFailed ? FirstFailure({out, loop, in}) : FirstFailure({loop, in, out}));
}

int QPDecode(CodecStream& input, CodecStream& output)
{
    input.Active = true;
    char piece[kLineBuffer];
    char decoded[kLineBuffer + 1];
    while (size_t n = input.ReadLine(piece, kMaxDecodePiece)) {
        const bool cut = n == kMaxDecodePiece - 1 && piece[n - 1] != '\n';
        if (piece[n - 1] == '\n')
            --n;
        size_t o = 0;
        bool soft = false;
        for (size_t i = 0; i < n; ++i) {
            const char c = piece[i];
            if (c != '=') {
                decoded[o++] = c;
                continue;
            }
            if (i + 1 == n) {
                soft = true;
                break;
            }
            const int byte = i + 2 < n ? HexPair(piece[i + 1], piece[i + 2]) : -1;
            if (byte >= 0) {
                decoded[o++] = static_cast<char>(byte);
                i += 2;
            } else {
                decoded[o++] = '=';
                decoded[o++] = piece[++i];
            }
        }
        if (!soft && !cut)
            decoded[o++] = '\n';
        if (output.Write({decoded, o}))
            break;
    }
    const int out = output.TakeError();
    const int in = TakeInputError(input);
    return EndRun(input, FirstFailure({out, in}));
}

} // namespace orv::mime
