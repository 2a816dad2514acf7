/*
 * Keeps one application-wide cursor in g_cursor and mirrors it onto Qt's override-cursor stack,
 * using at most one entry there, as g_overridden records.
 */
#include "gui/cursor.h"

#include <QApplication>
#include <QCursor>

namespace orv::gui {

namespace {
TCursor g_cursor = TCursor::crDefault;
bool g_overridden = false;
} // namespace

Qt::CursorShape CursorShapeOf(TCursor c)
{
    switch (c) {
    case TCursor::crHourGlass: return Qt::WaitCursor;
    case TCursor::crDrag: return Qt::DragMoveCursor;
    case TCursor::crNoDrop: return Qt::ForbiddenCursor;
    case TCursor::crCross: return Qt::CrossCursor;
    // crDefault and crArrow both end here as the arrow.
    default: return Qt::ArrowCursor;
    }
}

void SetScreenCursor(TCursor cursor)
{
    g_cursor = cursor;
    if (cursor == TCursor::crDefault) {
        if (g_overridden)
            QApplication::restoreOverrideCursor();
        g_overridden = false;
        return;
    }
    // An existing override is replaced rather than pushed, so one restore always clears it.
    if (g_overridden)
        QApplication::changeOverrideCursor(QCursor(CursorShapeOf(cursor)));
    else
        QApplication::setOverrideCursor(QCursor(CursorShapeOf(cursor)));
    g_overridden = true;
}

TCursor ScreenCursor() { return g_cursor; }

} // namespace orv::gui
