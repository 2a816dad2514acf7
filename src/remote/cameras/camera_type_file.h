// One camera-type file ("*.CDF"): exactly one 18,224-byte record, named
// after the type.
#pragma once

#include "remote/cameras/camera_type_record.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace orv {

// A camera-type file that cannot be read whole; what() names the path and
// the reason.
class CameraTypeFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The first record of the file. Throws CameraTypeFileError when the file
// cannot be opened or holds less than a whole record.
CameraTypeRecord ReadCameraTypeFile(const std::string& path);

// Creates or replaces the file with the record (atomically: a failure
// leaves the old file). Throws FileError naming the path and the reason.
void WriteCameraTypeFile(const std::string& path, const CameraTypeRecord& record);

// The file name a type is saved under: its name without blanks, commas,
// full stops and path separators, then ".CDF"; "" when nothing is left.
std::string CameraTypeFileName(std::string_view typeName);

} // namespace orv
