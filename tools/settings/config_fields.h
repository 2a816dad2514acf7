// The CONFIG fields the settings tool reads and writes by name, one table
// over the record's own accessors (the layout stays in the record).
#pragma once

#include "record_field_table.h"
#include "remote/settings/config_record.h"

#include <string>
#include <vector>

namespace orvtools {

using ConfigField = NamedField;

// Every field the tool knows, in the order "show" prints them.
const std::vector<ConfigField>& ConfigFields();

// The field's value as text: numbers in decimal, flags 0 or 1.
std::string ShowConfigField(const orv::ConfigRecord& config, const std::string& name);

// Sets "name=value" in the record. Returns "" when done, else why not
// (unknown field, no "=", a number or flag that is not one).
std::string SetConfigField(orv::ConfigRecord& config, const std::string& assignment);

} // namespace orvtools
