// Plain copying and the hexadecimal helpers.
#include "inet/mime/codec_results.h"
#include "inet/mime/codecs.h"
#include "inet/mime/hex_digits.h"

namespace orv::mime {

int CopyStream(CodecStream& input, CodecStream& output)
{
    char piece[2048];
    while (const size_t n = input.Read(piece, sizeof piece))
        if (output.Write({piece, n}))
            break;
    const int out = output.TakeError();
    const int in = TakeInputError(input);
    return FirstFailure({out, in});
}

int PutHex(CodecStream& output, uint8_t byte)
{
    static const char kDigits[] = "0123456789ABCDEF";
    if (const int r = output.PutChar(static_cast<uint8_t>(kDigits[byte >> 4])))
        return r;
    return output.PutChar(static_cast<uint8_t>(kDigits[byte & 15]));
}

int HexPair(char high, char low) { return HexByte(high, low); }

} // namespace orv::mime
