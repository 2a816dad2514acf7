// Where a window opens: at the place its form gives where that place fits
// the screen's available area, else centred on the window that opened it,
// and always wholly within the available area (a window larger than the
// area keeps its top-left corner in it). Places and sizes are those of the
// window's frame, the window manager's border and title included.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace orv::gui {

// The frame's top-left corner for a frame of `frame` size: `given` when it
// fits `available`; else centred on `opener` (a frame rectangle; empty when
// no window opened it), else centred in `available`; then moved into
// `available`.
QPoint PlaceFrame(QSize frame, const std::optional<QPoint>& given, const QRect& opener, const QRect& available);

// The window that opens a window now: the modal window that runs, else the
// active window, else the main form while it shows; never `opened` itself.
QWidget* OpeningWindow(const QWidget* opened);

// The frame a top-level window will have: its own once the window system
// has framed it, else that of the window that opens it (the same kind of
// frame), else none; a frameless window has none.
QMargins ExpectedFrameMargins(const QWidget& window, const QWidget* opener);

// Moves a top-level window that is about to show to its place (see above),
// measured against the available area of the opener's screen.
void PlaceWindow(QWidget& window, const QWidget* opener, const std::optional<QPoint>& given);

// Places a dialog of Qt's own (file, folder, font, colour, print) when it
// shows: centred on the window that opens it now, within the available area.
void PlaceWhenShown(QWidget& dialog);

// The frame's top-left corner that centres the window's frame on another
// window's frame.
QPoint CentredOn(const QWidget& window, const QWidget& other);

} // namespace orv::gui
