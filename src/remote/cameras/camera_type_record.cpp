/*
 * Copies camera-type records and their function table between raw bytes and fixed storage.
 */
#include "remote/cameras/camera_type_record.h"

#include <algorithm>
#include <cstring>

namespace orv {

// The function table is followed by exactly two trailing bytes of the record.
static_assert(CameraTypeLayout::UserFunctions + UserFunctionTable::kSize + 2 == CameraTypeLayout::kSize);

CameraTypeRecord CameraTypeRecord::FromBytes(const uint8_t* data, size_t length)
{
    CameraTypeRecord r;
    std::memcpy(r.bytes().data(), data, std::min(length, kSize));
    return r;
}

UserFunctionTable CameraTypeRecord::Functions() const
{
    return UserFunctionTable::FromBytes(bytes().data() + L::UserFunctions);
}

void CameraTypeRecord::SetFunctions(const UserFunctionTable& table)
{
    // Only the table's bytes are replaced, and every other field is left as it was.
    std::memcpy(bytes().data() + L::UserFunctions, table.bytes().data(), UserFunctionTable::kSize);
}

} // namespace orv
