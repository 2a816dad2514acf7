#include "remote/cameras/camera_record.h"

#include "remote/protocol/wire_bytes.h"

#include <cstring>

namespace orv {

CameraRecord CameraRecord::FromBytes(const uint8_t* data, size_t length)
{
    CameraRecord r;
    std::memcpy(r.bytes_.data(), data, std::min(length, Size));
    return r;
}

std::string CameraRecord::stringAt(size_t offset) const
{
    return ReadShortString(bytes_.data() + offset, StringCapacity);
}

void CameraRecord::setStringAt(size_t offset, std::string_view text)
{
    WriteShortString(bytes_.data() + offset, StringCapacity, text);
}

int32_t CameraRecord::TypeField() const { return ReadInt32LE(bytes_.data() + TypeFieldOffset); }
int16_t CameraRecord::EnhancerValue1() const { return ReadInt16LE(bytes_.data() + EnhancerValue1Offset); }
int16_t CameraRecord::EnhancerValue2() const { return ReadInt16LE(bytes_.data() + EnhancerValue2Offset); }

void CameraRecord::SetEnhancer(int16_t value1, int16_t value2, uint8_t on)
{
    WriteInt16LE(bytes_.data() + EnhancerValue1Offset, value1);
    WriteInt16LE(bytes_.data() + EnhancerValue2Offset, value2);
    bytes_[EnhancerOnOffset] = on;
}

std::string CameraRecord::UserFunctionName(int n) const
{
    if (n < 1 || n > UserFunctionCount)
        return {};
    return stringAt(UserFunctionsOffset + size_t(n - 1) * UserFunctionSize + 1);
}

} // namespace orv
