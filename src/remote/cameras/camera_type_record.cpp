#include "remote/cameras/camera_type_record.h"

#include "remote/protocol/wire_bytes.h"

#include <cstring>

namespace orv {

CameraTypeRecord CameraTypeRecord::FromBytes(const uint8_t* data, size_t length)
{
    CameraTypeRecord r;
    std::memcpy(r.bytes_.data(), data, std::min(length, Size));
    return r;
}

std::string CameraTypeRecord::Text(TextField field) const
{
    return ReadShortString(bytes_.data() + field, StringCapacity);
}

void CameraTypeRecord::SetText(TextField field, std::string_view text)
{
    WriteShortString(bytes_.data() + field, StringCapacity, text);
}

int16_t CameraTypeRecord::ChannelCount() const { return ReadInt16LE(bytes_.data() + ChannelCountOffset); }
void CameraTypeRecord::SetChannelCount(int16_t n) { WriteInt16LE(bytes_.data() + ChannelCountOffset, n); }
int32_t CameraTypeRecord::MotionProtocol() const { return ReadInt32LE(bytes_.data() + MotionProtocolOffset); }
void CameraTypeRecord::SetMotionProtocol(int32_t p) { WriteInt32LE(bytes_.data() + MotionProtocolOffset, p); }

const uint8_t* CameraTypeRecord::entry(int n) const
{
    if (n < 1 || n > UserFunctionCount)
        return nullptr;
    return bytes_.data() + UserFunctionsOffset + size_t(n - 1) * UserFunctionSize;
}

bool CameraTypeRecord::FunctionEnabled(int n) const
{
    const uint8_t* e = entry(n);
    return e && e[FunctionEnabledOffset] != 0;
}

std::string CameraTypeRecord::FunctionName(int n) const
{
    const uint8_t* e = entry(n);
    return e ? ReadShortString(e + FunctionNameOffset, StringCapacity) : std::string();
}

std::string CameraTypeRecord::FunctionHint(int n) const
{
    const uint8_t* e = entry(n);
    return e ? ReadShortString(e + FunctionHintOffset, StringCapacity) : std::string();
}

bool CameraTypeRecord::FunctionBrowse(int n) const
{
    const uint8_t* e = entry(n);
    return e && e[FunctionBrowseOffset] != 0;
}

std::string CameraTypeRecord::FunctionUrl(int n) const
{
    const uint8_t* e = entry(n);
    return e ? ReadShortString(e + FunctionUrlOffset, StringCapacity) : std::string();
}

void CameraTypeRecord::SetFunction(int n, bool enabled, std::string_view name, std::string_view hint,
                                   bool browse, std::string_view url)
{
    if (!entry(n))
        return;
    uint8_t* e = bytes_.data() + UserFunctionsOffset + size_t(n - 1) * UserFunctionSize;
    e[FunctionEnabledOffset] = enabled ? 1 : 0;
    WriteShortString(e + FunctionNameOffset, StringCapacity, name);
    WriteShortString(e + FunctionHintOffset, StringCapacity, hint);
    e[FunctionBrowseOffset] = browse ? 1 : 0;
    WriteShortString(e + FunctionUrlOffset, StringCapacity, url);
}

} // namespace orv
