// fuzz-links: orv_inet_mime
// A message from memory taken apart, and every part decoded.
#include "inet/mime/mime_message.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orv::mime::MimeMessage message;
    message.Message.assign(reinterpret_cast<const char*>(data), size);
    message.Run(orv::mime::kParseMemory);
    for (uint32_t i = 0; i < message.PartCount(); ++i)
        message.PartData(i);
    return 0;
}
