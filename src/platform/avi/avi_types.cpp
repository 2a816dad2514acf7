/*
 * Helpers for the text of four-character codes, the fixed stream-name buffer and emptying
 * compression options.
 */
#include "platform/avi/avi_types.h"

#include <cstring>

namespace orv::avi {

std::string FourCCText(uint32_t code)
{
    std::string text(4, ' ');
    // Byte 0 is the lowest, so FourCCText(FourCC("vids")) gives "vids".
    for (int i = 0; i < 4; ++i)
        text[size_t(i)] = char(code >> (8 * i));
    return text;
}

void SetStreamName(StreamInfo& info, const std::string& name)
{
    std::memset(info.name, 0, sizeof info.name);
    std::memcpy(info.name, name.data(), std::min(name.size(), sizeof info.name - 1));
}

std::string StreamName(const StreamInfo& info) { return std::string(info.name, strnlen(info.name, sizeof info.name)); }

void FreeCompressOptions(CompressOptions& options)
{
    options.format.clear();
    // shrink_to_fit asks for the memory back as well, not just the contents.
    options.format.shrink_to_fit();
    options.parms.clear();
    options.parms.shrink_to_fit();
}

} // namespace orv::avi
