// The multimedia library's strings and cursors. String n of the library is
// resource string 28000 + n; cursor n is cursor 2000 + n. The pictures of the
// cursors do not exist here: each library cursor maps to a system shape.
#pragma once

#include <Qt>
#include <string>

namespace orv::media {

inline constexpr int kLibraryStringBase = 28000;
inline constexpr int kLibraryCursorBase = 2000;

// Library string ids.
inline constexpr int kStrOpenAVIFile = 10;
inline constexpr int kStrSaveAVIFile = 11;
inline constexpr int kStrAVIFilter = 13;

// The text of library string n (resource 28000 + n); empty when there is none.
std::string LoadLibraryString(int n);
// The text of resource string id (28000 + n form); empty when there is none.
std::string LoadResourceString(int id);

// Library cursor ids (cursor 2000 + n).
inline constexpr int kCursorHand = 5;
// The shape standing in for library cursor n (resource 2000 + n).
Qt::CursorShape LibraryCursorShape(int n);

} // namespace orv::media
