// fuzz-links: orv_inet_mime
// uudecoding of any bytes. The first byte chooses strict checking, text mode
// and whether the name comes back in a text buffer; the output is memory, so
// no name from the input is ever opened.
#include "inet/mime/codecs.h"
#include "inet/mime/codec_memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    std::string out, target, mode;
    orv::mime::CodecMemoryStream in(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    in.Binary = (flags & 2) == 0;
    orv::mime::CodecMemoryStream output(out);
    orv::mime::UUDecode(in, output, (flags & 4) ? &target : nullptr, (flags & 1) != 0, &mode);
    return 0;
}
