// The error of the file helpers: the text names the step, the path and the
// system's reason ("Cannot replace \"/x/remcams.def\": Permission denied").
#pragma once

#include <stdexcept>
#include <string>

namespace orv {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace orv
