// Form encoding of URLs ("+" for a blank, "%XX" for other bytes).
#include "inet/mime/codec_results.h"
#include "inet/mime/codecs.h"

namespace orv::mime {

namespace {

constexpr size_t kMaxPiece = 270;

// Letters, digits and *-./@_ pass unchanged; a blank becomes "+", and every other byte becomes
// %XX.
bool keptAsIs(uint8_t c)
{
    return c == '*' || c == '-' || c == '.' || c == '/' || (c >= '0' && c <= '9') || c == '@' || (c >= 'A' && c <= 'Z')
        || c == '_' || (c >= 'a' && c <= 'z');
}

} // namespace

int URLEncode(CodecStream& input, CodecStream& output)
{
    static const char kHex[] = "0123456789ABCDEF";
    input.Active = true;
    char piece[kMaxPiece];
    // An escape takes three characters a byte, so three times the piece covers the worst case.
    char encoded[kMaxPiece * 3];
    // Read, not ReadLine: line ends are bytes like any other, so CR LF becomes "%0D%0A" and "a b&"
    // becomes "a+b%26".
    while (const size_t n = input.Read(piece, sizeof piece)) {
        size_t o = 0;
        for (size_t i = 0; i < n; ++i) {
            const uint8_t c = static_cast<uint8_t>(piece[i]);
            if (c == ' ') {
                encoded[o++] = '+';
            } else if (keptAsIs(c)) {
                encoded[o++] = static_cast<char>(c);
            } else {
                encoded[o++] = '%';
                encoded[o++] = kHex[c >> 4];
                encoded[o++] = kHex[c & 15];
            }
        }
        if (output.Write({encoded, o}))
            break;
    }
    const int out = output.TakeError();
    const int in = TakeInputError(input);
    return EndRun(input, FirstFailure({out, in}));
}

int URLDecode(CodecStream& input, CodecStream& output)
{
    input.Active = true;
    char piece[kLineBuffer];
    char decoded[kLineBuffer];
    while (size_t n = input.ReadLine(piece, kMaxPiece)) {
        // The final newline of each line is dropped and not written back, so input lines are
        // joined in the output.
        if (piece[n - 1] == '\n')
            --n;
        size_t o = 0;
        for (size_t i = 0; i < n; ++i) {
            const char c = piece[i];
            // A "%" is decoded only when two characters follow it within the line and HexPair
            // gives a non-negative byte; "%41" becomes "A". Otherwise, as with "%4" at a line's
            // end, the "%" is copied as it is.
            const int byte = c == '%' && i + 2 < n ? HexPair(piece[i + 1], piece[i + 2]) : -1;
            if (c == '+') {
                decoded[o++] = ' ';
            } else if (byte >= 0) {
                decoded[o++] = static_cast<char>(byte);
                i += 2;
            } else {
                decoded[o++] = c;
            }
        }
        if (output.Write({decoded, o}))
            break;
    }
    const int out = output.TakeError();
    const int in = TakeInputError(input);
    return EndRun(input, FirstFailure({out, in}));
}

} // namespace orv::mime
