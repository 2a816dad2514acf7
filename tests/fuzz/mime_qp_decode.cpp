// fuzz-links: orv_inet_mime
// Quoted-printable decoding of any bytes, read in text mode as a parse does.
#include "inet/mime/codecs.h"
#include "inet/mime/codec_memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string out;
    orv::mime::CodecMemoryStream in(std::string_view(reinterpret_cast<const char*>(data), size));
    in.Binary = false;
    orv::mime::CodecMemoryStream output(out);
    orv::mime::QPDecode(in, output);
    return 0;
}
