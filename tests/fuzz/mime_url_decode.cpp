// fuzz-links: orv_inet_mime
// Form decoding of any bytes.
#include "inet/mime/codecs.h"
#include "inet/mime/codec_memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string out;
    orv::mime::CodecMemoryStream in(std::string_view(reinterpret_cast<const char*>(data), size));
    orv::mime::CodecMemoryStream output(out);
    // The decoder's result is discarded; the target only exercises URL-form decoding of arbitrary
    // bytes into a memory buffer.
    orv::mime::URLDecode(in, output);
    return 0;
}
