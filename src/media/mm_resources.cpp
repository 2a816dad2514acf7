/*
 * Serves library strings from a fixed table keyed by full resource id, so LoadLibraryString adds
 * 28000 before looking up. An unknown id gives an empty string.
 */
#include "media/mm_resources.h"

#include <array>
#include <utility>

namespace orv::media {

namespace {
// The filter text alternates descriptions and patterns, separated by |.
constexpr std::array<std::pair<int, const char*>, 3> kStrings = {{
    {kLibraryStringBase + kStrOpenAVIFile, "Open AVI File"},
    {kLibraryStringBase + kStrSaveAVIFile, "Save AVI File"},
    {kLibraryStringBase + kStrAVIFilter, "AVI-Files(*.avi)|*.avi|Wave-Files(*.wav)|*.wav"},
}};
} // namespace

std::string LoadResourceString(int id)
{
    for (const auto& [key, text] : kStrings)
        if (key == id)
            return text;
    return {};
}

std::string LoadLibraryString(int n) { return LoadResourceString(kLibraryStringBase + n); }

Qt::CursorShape LibraryCursorShape(int n)
{
    // Only the hand (the slider's thumb cursor) is used by the program.
    return n == kCursorHand ? Qt::PointingHandCursor : Qt::ArrowCursor;
}

} // namespace orv::media
