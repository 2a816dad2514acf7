/*
 * Copies remcams.def records in and out of fixed storage, and reads the enhancer fields and
 * user-function table at fixed offsets.
 */
#include "remote/cameras/camera_record.h"

#include <algorithm>
#include <cstring>

namespace orv {

CameraRecord CameraRecord::FromBytes(const uint8_t* data, size_t length)
{
    CameraRecord r;
    // Longer input is cut at kSize, and shorter input leaves the rest of the record zero.
    std::memcpy(r.bytes().data(), data, std::min(length, kSize));
    return r;
}

void CameraRecord::SetEnhancer(int16_t value1, int16_t value2, uint8_t on)
{
    set<L::EnhancerValue1>(value1);
    set<L::EnhancerValue2>(value2);
    set<L::EnhancerOn>(on);
}

// Guarantees the function table ends before PlayerByte.
static_assert(CameraLayout::UserFunctions + UserFunctionTable::kSize <= CameraLayout::PlayerByte.offset);

UserFunctionTable CameraRecord::UserFunctions() const
{
    return UserFunctionTable::FromBytes(bytes().data() + L::UserFunctions);
}

} // namespace orv
