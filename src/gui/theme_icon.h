// Icons of the desktop's icon theme, found by their freedesktop names.
#pragma once

#include <QIcon>

namespace orv::gui {

// The theme every lookup falls back to when the desktop's own theme lacks a
// name (Debian's breeze-icon-theme, installed with the program).
inline constexpr const char* kFallbackIconTheme = "breeze";

// The icon of that name in the desktop's theme, else in the fallback theme;
// a null icon when neither has it.
QIcon ThemeIcon(const char* name);

} // namespace orv::gui
