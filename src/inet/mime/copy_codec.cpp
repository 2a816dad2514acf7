// Plain copying and the hexadecimal helpers.
#include "inet/mime/codec_results.h"
#include "inet/mime/codecs.h"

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

int HexPair(char high, char low)
{
    auto value = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    const int h = value(high), l = value(low);
    return h < 0 || l < 0 ? -1 : h * 16 + l;
}

} // namespace orv::mime
