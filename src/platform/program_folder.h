// The program folder: where orvrc.ini, the logs and the record files live.
#pragma once

#include <string>

namespace orv {

// $ORVRC_HOME when set and not empty, else the folder of the executable.
// Never ends with "/" (except for the root itself).
std::string ProgramFolder();

} // namespace orv
