#include "gui/window_place.h"

#include "gui/form.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace orv::gui {

namespace {

QMargins MarginsOf(const QWidget& w)
{
    const QRect frame = w.frameGeometry(), client = w.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

bool Framed(const QWidget& w)
{
    const QMargins m = MarginsOf(w);
    return m.left() > 0 || m.top() > 0 || m.right() > 0 || m.bottom() > 0;
}

QRect AvailableArea(const QWidget& window, const QWidget* opener)
{
    const QScreen* screen = opener ? opener->screen() : window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The top-left corner that centres a frame of that size on `on`.
QPoint Centred(QSize frame, const QRect& on)
{
    return {on.x() + (on.width() - frame.width()) / 2, on.y() + (on.height() - frame.height()) / 2};
}

// One axis: the start that keeps [start, start + length) inside the area,
// or the area's start when the length is larger.
int Within(int start, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

QPoint PlaceFrame(QSize frame, const std::optional<QPoint>& given, const QRect& opener, const QRect& available)
{
    if (given && (available.isEmpty() || available.contains(QRect(*given, frame))))
        return *given;
    if (available.isEmpty())
        return opener.isEmpty() ? QPoint() : Centred(frame, opener);
    const QPoint at = Centred(frame, opener.isEmpty() ? available : opener);
    return {Within(at.x(), frame.width(), available.x(), available.width()),
            Within(at.y(), frame.height(), available.y(), available.height())};
}

QWidget* OpeningWindow(const QWidget* opened)
{
    const auto usable = [opened](QWidget* w) {
        return w && w != opened && w->isVisible() && !(opened && opened->isAncestorOf(w));
    };
    if (QWidget* modal = QApplication::activeModalWidget(); usable(modal))
        return modal->window();
    if (QWidget* active = QApplication::activeWindow(); usable(active))
        return active->window();
    if (QWidget* main = TForm::MainForm(); usable(main))
        return main;
    return nullptr;
}

QMargins ExpectedFrameMargins(const QWidget& window, const QWidget* opener)
{
    if (window.windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (Framed(window))
        return MarginsOf(window);
    if (opener && Framed(*opener))
        return MarginsOf(*opener);
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != &window && w->isVisible() && Framed(*w))
            return MarginsOf(*w);
    return {};
}

void PlaceWindow(QWidget& window, const QWidget* opener, const std::optional<QPoint>& given)
{
    const QMargins m = ExpectedFrameMargins(window, opener);
    const QSize frame = window.size().grownBy(m);
    const QRect openerFrame = opener ? opener->frameGeometry() : QRect();
    const QPoint at = PlaceFrame(frame, given, openerFrame, AvailableArea(window, opener));
    // A window not made yet, or framed already, is moved by its frame; one
    // made but not framed yet by its client area (its frame is unknown).
    if (window.testAttribute(Qt::WA_WState_Created) && !Framed(window))
        window.move(at + QPoint(m.left(), m.top()));
    else
        window.move(at);
}

namespace {
// Sees the dialog's show event before the dialog does (its size is set by
// then), so Qt's own placing finds it moved already.
class PlaceOnShow : public QObject {
public:
    PlaceOnShow(QWidget& dialog, QWidget* opener) : QObject(&dialog), dialog_(dialog), opener_(opener) {}

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == &dialog_ && e->type() == QEvent::Show)
            PlaceWindow(dialog_, opener_.data(), std::nullopt);
        return false;
    }

private:
    QWidget& dialog_;
    QPointer<QWidget> opener_;
};
} // namespace

void PlaceWhenShown(QWidget& dialog)
{
    dialog.installEventFilter(new PlaceOnShow(dialog, OpeningWindow(&dialog)));
}

QPoint CentredOn(const QWidget& window, const QWidget& other)
{
    return Centred(window.size().grownBy(ExpectedFrameMargins(window, &other)), other.frameGeometry());
}

} // namespace orv::gui
