// Quoted-printable over codec streams, by table: each piece is encoded or
// decoded into a local line and handed to the output at once.
#include "inet/mime/codec_results.h"
#include "inet/mime/codecs.h"
#include "inet/mime/hex_digits.h"

#include <array>
#include <cstring>

namespace orv::mime {

namespace {

constexpr size_t kMaxEncodePiece = 269;
constexpr size_t kMaxDecodePiece = 270;
constexpr size_t kLineWidth = 75; // characters before a soft break's "="

// What a byte becomes: its characters (up to three) and their count; a line
// end has count 0.
struct Encoded {
    char text[3];
    uint8_t count;
};
static_assert(sizeof(Encoded) == 4);

constexpr Encoded Escaped(uint8_t c)
{
    constexpr char kHex[] = "0123456789ABCDEF";
    return {{'=', kHex[c >> 4], kHex[c & 15]}, 3};
}

// Printable characters but "=" as they are (blanks too, unless a line ends
// after them), the line end apart, every other byte escaped.
constexpr std::array<Encoded, 256> kEncoded = [] {
    std::array<Encoded, 256> t{};
    for (size_t c = 0; c < 256; ++c) {
        const bool plain = (c > 32 && c < 127 && c != '=') || c == ' ' || c == '\t';
        t[c] = c == '\n' ? Encoded{{'\r', '\n', 0}, 0}
               : plain   ? Encoded{{static_cast<char>(c), 0, 0}, 1}
                         : Escaped(static_cast<uint8_t>(c));
    }
    return t;
}();

constexpr std::array<Encoded, 256> kEscaped = [] {
    std::array<Encoded, 256> t{};
    for (size_t c = 0; c < 256; ++c)
        t[c] = Escaped(static_cast<uint8_t>(c));
    return t;
}();

// Encodes the n bytes of piece (followed by its terminating zero byte) into
// out, which has room for 6 characters a byte and one more; column is the
// current output line's length, carried from piece to piece. Returns the
// count of characters written.
size_t EncodePiece(const char* piece, size_t n, char* out, size_t& column)
{
    char* o = out;
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<uint8_t>(piece[i]);
        Encoded e = kEncoded[c];
        if (e.count == 0) { // the line end, after a soft break when the line is full
            if (column >= kLineWidth) {
                std::memcpy(o, "=\r\n", 3);
                o += 3;
            }
            std::memcpy(o, "\r\n", 2);
            o += 2;
            column = 0;
            continue;
        }
        // A blank at the end of a line would be lost in transport.
        const bool blank = (c == ' ') | (c == '\t');
        const bool lastOfLine = (i + 1 == n) | (piece[i + 1] == '\n');
        if (blank & lastOfLine)
            e = kEscaped[c];
        // The characters of a byte stay on one line, with the soft break's
        // "=" within 76.
        if (column + e.count > kLineWidth) {
            std::memcpy(o, "=\r\n", 3);
            o += 3;
            column = 0;
        }
        std::memcpy(o, &e, sizeof e); // the fourth byte is overwritten next, or past the end
        o += e.count;
        column += e.count;
    }
    return static_cast<size_t>(o - out);
}

} // namespace

int QPEncode(CodecStream& input, CodecStream& output, uint64_t limit)
{
    input.Active = true;
    char piece[kLineBuffer];
    // Every byte gives at most a soft break and an escape (6 characters).
    char encoded[kMaxEncodePiece * 6 + 1];
    size_t column = 0;
    int loop = 0;
    bool outputFailed = false;
    for (;;) {
        if (OutputFull(output, limit, 76) && (loop = output.NextFile()) != 0)
            break;
        const size_t n = input.ReadLine(piece, kMaxEncodePiece);
        if (n == 0)
            break;
        const size_t o = EncodePiece(piece, n, encoded, column);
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
            decoded[o] = c;
            if (c != '=') {
                ++o;
                continue;
            }
            if (i + 1 == n) {
                soft = true;
                break;
            }
            const int byte = i + 2 < n ? HexByte(piece[i + 1], piece[i + 2]) : -1;
            if (byte >= 0) {
                decoded[o++] = static_cast<char>(byte);
                i += 2;
            } else {
                decoded[o + 1] = piece[++i];
                o += 2;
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
