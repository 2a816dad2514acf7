// The screen cursor of the application (Screen.Cursor): setting it replaces
// the previous one (it is not a stack); crDefault gives each window its own.
#pragma once

namespace orv::gui {

enum class TCursor { crDefault, crHourGlass, crDrag, crNoDrop, crArrow, crCross };

void SetScreenCursor(TCursor cursor);
TCursor ScreenCursor();

} // namespace orv::gui
