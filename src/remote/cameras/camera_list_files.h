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

// The lines of the file without their line ends; a missing file gives none.
// One that cannot be read (a folder, no permission, larger than
// kMaxIgnoreFileBytes) gives none too, and *error (when given) says why,
// naming the file; else *error is emptied.
std::vector<std::string> ReadIgnoreList(const std::string& path, std::string* error = nullptr);

// ignore.cam holds camera names, one a line: a file larger than this is
// not read.
inline constexpr size_t kMaxIgnoreFileBytes = 1 << 20;

// The lines of a text: they end in CR LF, LF or CR; a last line without an
// end still counts.
std::vector<std::string> SplitTextLines(std::string_view text);

// True when name equals one of the lines, compared without regard to case.
bool IsIgnored(const std::vector<std::string>& ignoreList, std::string_view name);

// Changing ignore.cam (the main window's Ignore command): the list is kept
// sorted without regard to case, each name once (its first spelling), with
// no empty lines.
// Reads the file for a change: a missing file is an empty list; one that is
// there but cannot be read throws FileError (rewriting it would lose names).
std::vector<std::string> ReadIgnoreListForChange(const std::string& path);
// The list with the name added, sorted and without duplicates.
std::vector<std::string> WithIgnoredName(std::vector<std::string> list, const std::string& name);
// Replaces the file atomically: one name a line, each ended by CR LF.
void WriteIgnoreList(const std::string& path, const std::vector<std::string>& names);

} // namespace orv
