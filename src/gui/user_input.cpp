/*
 * Simulates user input by sending synthetic events synchronously through QApplication::sendEvent,
 * so application event filters see them. A key activates the target's window, focuses the target
 * and first tries the shortcut step; only an untaken key is pressed and released. Mouse input is
 * redirected to a scroll area's viewport. QPointer guards end a sequence once a handler deletes
 * the widget.
 */
#include "gui/user_input.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

// The window system's shortcut step for a key press (QtGui exports it for
// its test library): true when a shortcut took the key.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false,
                                               ushort count = 1);

namespace orv::gui {

namespace {
// The text a key types (none for keys that type nothing or with Ctrl/Alt).
QString TypedText(QKeyCombination key)
{
    // Keys held with Ctrl, Alt or Meta type nothing.
    if (key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const int code = key.key();
    // Qt's printable ASCII key codes equal their characters, and letter keys use upper-case codes,
    // so Shift picks the case: Key_A without Shift types "a".
    if (code >= Qt::Key_Space && code <= Qt::Key_AsciiTilde) {
        QChar c(code);
        return QString(key.keyboardModifiers() & Qt::ShiftModifier ? c.toUpper() : c.toLower());
    }
    return {};
}

// A scroll area takes the mouse on its viewport.
QWidget* MouseReceiver(QWidget* target, QPoint& at)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) {
        // The point moves into the viewport's coordinates along with the receiver.
        at = area->viewport()->mapFrom(target, at);
        return area->viewport();
    }
    return target;
}

void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
} // namespace

void UserKeyClick(QWidget* target, QKeyCombination key)
{
    QPointer<QWidget> guard = target;
    // The window is made active so shortcuts of that window's context apply.
    if (QWidget* window = target->window(); window && !window->isActiveWindow()) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }
    target->setFocus(Qt::OtherFocusReason);
    const int code = key.key();
    const Qt::KeyboardModifiers mods = key.keyboardModifiers();
    const QString text = TypedText(key);
    // A key taken by a shortcut is not delivered to the control, as with real keys.
    if (qt_sendShortcutOverrideEvent(target, 0, code, mods, text))
        return;
    QKeyEvent press(QEvent::KeyPress, code, mods, text);
    QApplication::sendEvent(target, &press);
    // The press handler may delete the control, so the release is sent only while it lives.
    if (!guard)
        return;
    QKeyEvent release(QEvent::KeyRelease, code, mods, text);
    QApplication::sendEvent(target, &release);
}

void UserMouseClick(QWidget* target, QPoint at, Qt::MouseButton button)
{
    QWidget* w = MouseReceiver(target, at);
    QPointer<QWidget> guard = w;
    SendMouse(w, QEvent::MouseButtonPress, at, button, button);
    if (guard)
        SendMouse(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

void UserDrag(QWidget* target, QPoint from, QPoint to)
{
    QWidget* w = MouseReceiver(target, from);
    // The end point gets the same viewport translation as the start.
    if (w != target)
        to = w->mapFrom(target, to);
    QPointer<QWidget> guard = w;
    SendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps && guard; ++i) {
        // Linear steps that end exactly on to: from (0,0) to (80,40), step 1 is (10,5). Each move
        // reports no button changing, with the left one held.
        const QPoint p = from + (to - from) * i / kSteps;
        SendMouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
    }
    if (guard)
        SendMouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

} // namespace orv::gui
