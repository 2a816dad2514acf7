/*
 * Turns AVI layer result codes into text and into EMMAVIError exceptions. The overload with a list
 * of accepted codes lets a caller test expected failures without a throw.
 */
#include "media/mm_avi_error.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace orv::media {

namespace {

// The system has no texts of its own for these codes here, so the library's
// table always speaks.
constexpr std::array<std::pair<avi::AviResult, const char*>, 19> kTexts = {{
    {avi::kErrUnsupported, "Unsupported"},
    {avi::kErrBadFormat, "Bad format"},
    {avi::kErrMemory, "Out of memory"},
    {avi::kErrInternal, "Internal error"},
    {avi::kErrBadFlags, "Bad flags"},
    {avi::kErrBadParam, "Bad parameter"},
    {avi::kErrBadSize, "Bad size"},
    {avi::kErrBadHandle, "Bad handle"},
    {avi::kErrFileRead, "Error reading file"},
    {avi::kErrFileWrite, "Error writing file"},
    {avi::kErrFileOpen, "Error opening file"},
    {avi::kErrCompressor, "Compressor error"},
    {avi::kErrNoCompressor, "No compressor"},
    {avi::kErrReadOnly, "Readonly"},
    {avi::kErrNoData, "No data"},
    {avi::kErrBufferTooSmall, "Buffer too small"},
    {avi::kErrCantCompress, "Can't compress"},
    {avi::kErrUserAbort, "User abort"},
    {avi::kErrError, "Error"},
}};

} // namespace

std::string AVIErrorText(avi::AviResult code)
{
    // A linear search of the 19 entries, which ends at the first match.
    for (const auto& [c, text] : kTexts)
        if (c == code)
            return text;
    return "Unknown error";
}

void CheckAVIError(avi::AviResult code)
{
    if (code == avi::kAviOk)
        return;
    char hex[16];
    // The code is printed in upper-case hex, padded with spaces to eight characters: 255 gives "
    // FF".
    std::snprintf(hex, sizeof hex, "%8X", unsigned(code));
    throw EMMAVIError("AVI error (" + std::string(hex) + "): " + AVIErrorText(code), code);
}

avi::AviResult CheckAVIError(avi::AviResult code, std::initializer_list<avi::AviResult> accepted)
{
    // Example: with accepted {kErrNoData}, a kErrNoData result comes back for the caller to test,
    // while kErrBadSize is raised.
    if (code != avi::kAviOk && std::find(accepted.begin(), accepted.end(), code) == accepted.end())
        CheckAVIError(code);
    return code;
}

} // namespace orv::media
