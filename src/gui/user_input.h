// Acting on controls as the user does, for scripted runs: a key goes
// through the window's shortcuts first (menu items), then to the control;
// mouse presses, moves and releases pass the application's event filters
// (drags, key preview) like the window system's own.
#pragma once

#include <QKeyCombination>
#include <QPoint>

class QWidget;

namespace orv::gui {

// Presses and releases the key on the control, its window made active.
void UserKeyClick(QWidget* target, QKeyCombination key);

// A click of the button at a point of the widget.
void UserMouseClick(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton);

// Presses the left button at from, moves to to in a few steps with the
// button held, and lets go there; points in the widget's coordinates (a
// scroll area's are its viewport's).
void UserDrag(QWidget* target, QPoint from, QPoint to);

} // namespace orv::gui
