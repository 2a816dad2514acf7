// The two files behind a manager's camera list: remcams.def (the host's
// camera records, back to back) and ignore.cam (names of hidden cameras,
// one a line).
#pragma once

#include "remote/cameras/camera_record.h"

#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Every whole record of the file, in file order; a trailing partial record
// ends the list, as does a read error. A missing file gives none.
std::vector<CameraRecord> ReadCameraDefinitions(const std::string& path);

// The same for the bytes of such a file (a list just received).
std::vector<CameraRecord> ParseCameraDefinitions(const std::vector<uint8_t>& bytes);

// The lines of the file without their line ends; a missing or unreadable
// file gives none.
std::vector<std::string> ReadIgnoreList(const std::string& path);

// The lines of a text: they end in CR LF, LF or CR; a last line without an
// end still counts.
std::vector<std::string> SplitTextLines(std::string_view text);

// True when name equals one of the lines, compared without regard to case.
bool IsIgnored(const std::vector<std::string>& ignoreList, std::string_view name);

} // namespace orv
