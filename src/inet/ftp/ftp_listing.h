// The lines of a folder listing, as the data connection of a listing command
// delivers them, turned into directory entries. A short listing (NLST) is
// one name per line. A long listing (LIST) comes in one of two forms: the
// Unix form ("drwxr-xr-x 2 user group 512 Jan 5 12:30 docs") and the DOS
// form ("01-05-02 12:30PM <DIR> docs"), told apart by a leading digit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

struct FtpDirEntry {
    std::string DirEntry; // the whole line
    std::string FileName;
    bool IsDir = false;
    int32_t FileSize = 0;
    std::string FileTime;
};

// The entry of one listing line; none for the summary line that starts a
// long listing (any line beginning with "to" in either case, such as
// "total 8"). Lines with fewer words than their form has give empty words.
std::optional<FtpDirEntry> ParseListingLine(std::string_view line, bool longForm);

// A listing's number: an optional "-", then the decimal digits up to the
// first other character (32 bits, wrapping).
int32_t ListingNumber(std::string_view word);

} // namespace orv
