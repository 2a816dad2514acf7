// The error of the AVI classes: every failed call of the AVI file layer, and
// a file or stream used before it was opened. CheckAVIError turns a result
// into the exception "AVI error (%8X): %s" with the code and its text.
#pragma once

#include "platform/avi/avi_types.h"

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace orv::media {

class EMMAVIError : public std::runtime_error {
public:
    // code 0: an error of the classes themselves ("File not opened", ...).
    explicit EMMAVIError(const std::string& message, avi::AviResult code = 0)
        : std::runtime_error(message), code_(code)
    {
    }
    avi::AviResult Code() const { return code_; }

private:
    avi::AviResult code_;
};

// The text of a result code ("Error writing file"; "Unknown error" for a
// code of no one's).
std::string AVIErrorText(avi::AviResult code);

// Raises EMMAVIError for any result but 0.
void CheckAVIError(avi::AviResult code);

// As CheckAVIError, but a code among accepted is handed back instead of
// raised (0 is always handed back).
avi::AviResult CheckAVIError(avi::AviResult code, std::initializer_list<avi::AviResult> accepted);

} // namespace orv::media
