/*
 * Translates Qt's modifier and button flags into the TShiftState bit set, fixes up the modifier
 * bit for Shift, Control and Alt key events, and maps Qt buttons to TMouseButton.
 */
#include "gui/events.h"

namespace orv::gui {

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier) s |= ssShift;
    if (modifiers & Qt::AltModifier) s |= ssAlt;
    if (modifiers & Qt::ControlModifier) s |= ssCtrl;
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

TShiftState KeyShiftState(const QKeyEvent& e)
{
    TShiftState s = ShiftStateOf(e.QInputEvent::modifiers()); // as sent, unflipped
    TShiftState own = 0;
    // Only Shift, Control and Alt events adjust a bit; every other key returns the modifiers as
    // sent.
    switch (e.key()) {
    case Qt::Key_Shift: own = ssShift; break;
    case Qt::Key_Control: own = ssCtrl; break;
    case Qt::Key_Alt: own = ssAlt; break;
    default: return s;
    }
    // On a release the key's bit is cleared, and on a press it is set. Releasing Shift while Shift
    // and Ctrl are reported gives Ctrl alone.
    return e.type() == QEvent::KeyRelease ? (s & ~own) : (s | own);
}

TMouseButton MouseButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    // Any other button, including no button at all, maps to mbLeft.
    default: return TMouseButton::mbLeft;
    }
}

} // namespace orv::gui
