/*
 * Builds a fresh CONFIG record: the constructor lays the default byte patches over the record,
 * then sets a panel width of 222 and a 640 x 480 window size.
 */
#include "remote/settings/config_record.h"

namespace orv {

namespace {
using namespace std::string_view_literals;

// Default bytes the client carries without reading them.
constexpr std::array<ConfigRecord::Patch, 6> kUnreadDefaults{{
    {265, "\x01"sv},
    {266, "\x01"sv},
    {267, "\x4e"sv},
    {268, "\x90\x1f\x00\x00"sv},        // 8080
    {272, "\x0dMS Sans Serif"sv},
    {309, "\x80"sv},
}};
static_assert(ConfigRecord::patchesFit(kUnreadDefaults));
} // namespace

ConfigRecord::ConfigRecord()
{
    applyPatches(kUnreadDefaults);
    SetPanelWidth(222);
    SetWindowWidth(640);
    SetWindowHeight(480);
}

} // namespace orv
