// Icons of the freedesktop icon themes, found by their names.
#pragma once

#include <QIcon>

namespace orv::gui {

// The program's icon theme (Debian's breeze-icon-theme, installed with the
// program): its pictures are the same whatever the session names, offscreen,
// on a bare X server or on a desktop.
inline constexpr const char* kProgramIconTheme = "breeze";

// The icon of that name in the program's theme, else in the theme the
// session names; a null icon when neither has it.
QIcon ThemeIcon(const char* name);

} // namespace orv::gui
