/*
 * Gives DISKMAN its defaults and repairs a stored cell size. The constructor writes the default
 * patches, a 160 x 120 cell size and the tray icon on, and ClampCellSize is the start-up check.
 */
#include "remote/settings/diskman_record.h"

namespace orv {

namespace {
using namespace std::string_view_literals;

// Default bytes the client carries without reading them.
constexpr std::array<DiskManRecord::Patch, 6> kUnreadDefaults{{
    {1, "\x01."sv},            // a string holding "."
    {264, "\x01"sv},
    {266, "\x01"sv},
    {280, "\x01"sv},
    {282, "\x05" "Arial"sv},
    {323, "\xfe"sv},
}};
static_assert(DiskManRecord::patchesFit(kUnreadDefaults));
} // namespace

DiskManRecord::DiskManRecord()
{
    applyPatches(kUnreadDefaults);
    set<L::UnreadDouble272>(0.03);
    SetCellWidth(kDefaultCellWidth);
    SetCellHeight(kDefaultCellHeight);
    SetShowTrayIcon(true);
}

void DiskManRecord::ClampCellSize()
{
    // Each axis is checked on its own: a width of 400 with a height of 100 becomes 160 by 100.
    if (CellWidth() < kMinCellSize || CellWidth() > kMaxCellWidth)
        SetCellWidth(kDefaultCellWidth);
    if (CellHeight() < kMinCellSize || CellHeight() > kMaxCellHeight)
        SetCellHeight(kDefaultCellHeight);
}

} // namespace orv
