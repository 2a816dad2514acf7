// Event types of the forms and controls, and the wiring helper that runs a
// handler through the exception guard.
#pragma once

#include "platform/guard.h"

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
TMouseButton MouseButtonOf(Qt::MouseButton button);

// Calls handler(sender) through the guard when the handler is set.
inline void Fire(const TNotifyEvent& handler, QObject* sender)
{
    if (handler)
        RunGuarded([&] { handler(sender); });
}

} // namespace orv::gui
