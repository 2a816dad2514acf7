// Event types of the forms and controls, and the wiring helper that runs a
// handler through the exception guard.
#pragma once

#include "platform/guard.h"

#include <QKeyEvent>
#include <QObject>
#include <Qt>
#include <functional>

namespace orv::gui {

// A handler with the control that raised the event.
using TNotifyEvent = std::function<void(QObject* sender)>;

// Keys and buttons held (bits).
enum TShiftStateBit : unsigned {
    ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64,
};
using TShiftState = unsigned;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

using TMouseEvent = std::function<void(QObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(QObject* sender, int& key, TShiftState shift)>;

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
// The keys held once a key event has happened: a Shift, Control or Alt
// pressed is held, one let go is not. The state an event carries for a
// modifier's own key is the state before it (the window system's), or the
// state after it (a synthesised event), and Qt 6 flips that key's bit when
// read, so the key's own bit is set or cleared here instead.
TShiftState KeyShiftState(const QKeyEvent& e);
TMouseButton MouseButtonOf(Qt::MouseButton button);

// Calls handler(sender) through the guard when the handler is set.
inline void Fire(const TNotifyEvent& handler, QObject* sender)
{
    if (handler)
        RunGuarded([&] { handler(sender); });
}

} // namespace orv::gui
