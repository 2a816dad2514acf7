#include "remote/cameras/camera_record.h"

#include <algorithm>
#include <cstring>

namespace orv {

CameraRecord CameraRecord::FromBytes(const uint8_t* data, size_t length)
{
    CameraRecord r;
    std::memcpy(r.bytes().data(), data, std::min(length, kSize));
    return r;
}

void CameraRecord::SetEnhancer(int16_t value1, int16_t value2, uint8_t on)
{
    set<L::EnhancerValue1>(value1);
    set<L::EnhancerValue2>(value2);
    set<L::EnhancerOn>(on);
}

std::string CameraRecord::UserFunctionName(int n) const
{
    if (n < 1 || n > L::UserFunctionCount)
        return {};
    const StringField name{L::UserFunctions + size_t(n - 1) * L::UserFunctionSize + 1, 255};
    return name.read(bytes().data());
}

} // namespace orv
