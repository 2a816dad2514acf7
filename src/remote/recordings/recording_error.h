// The error of the recording readers and their date helpers; the text is the
// one shown ("File not found", "Error in input file", ...).
#pragma once

#include <stdexcept>
#include <string>

namespace orv {

class RecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace orv
