// The camera-type fields the camera-type tool reads and writes by name, one
// table over the record's own layout (the offsets stay in the record).
#pragma once

#include "record_field_table.h"
#include "remote/cameras/camera_type_record.h"

#include <string>
#include <vector>

namespace orvtools {

// Every field the tool knows, in the order "show" prints them.
const std::vector<NamedField>& CameraTypeFields();

// The field's value as text: numbers in decimal, flags 0 or 1.
std::string ShowCameraTypeField(const orv::CameraTypeRecord& record, const std::string& name);

// Sets "name=value" in the record. Returns "" when done, else why not
// (unknown field, no "=", a number out of its range, a flag that is not 0
// or 1).
std::string SetCameraTypeField(orv::CameraTypeRecord& record, const std::string& assignment);

} // namespace orvtools
