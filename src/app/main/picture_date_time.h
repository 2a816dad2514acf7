// The date-time of a camera's last picture, as captions show it: the two
// echo values of its last picture reply are the two halves of a day count.
#pragma once

#include "remote/cameras/remote_webcam.h"

#include <bit>
#include <cstdint>

namespace orv {

inline double PictureDateTime(const tremotewebcam& camera)
{
    const uint64_t bits = static_cast<uint64_t>(static_cast<uint32_t>(camera.Echo1())) |
                          (static_cast<uint64_t>(static_cast<uint32_t>(camera.Echo2())) << 32);
    return std::bit_cast<double>(bits);
}

} // namespace orv
