// The screen cursor of the application (Screen.Cursor): setting it replaces
// the previous one (it is not a stack); crDefault gives each window its own.
#pragma once

#include <Qt>

namespace orv::gui {

enum class TCursor { crDefault, crHourGlass, crDrag, crNoDrop, crArrow, crCross };

void SetScreenCursor(TCursor cursor);
TCursor ScreenCursor();

// The system shape of a cursor (crDefault: the arrow).
Qt::CursorShape CursorShapeOf(TCursor cursor);

} // namespace orv::gui
