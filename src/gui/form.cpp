/*
 * Implements a top-level window with event callbacks for creation, showing, hiding, resizing,
 * closing and keys. A modal run shows the form and spins a local event loop until it is hidden, a
 * modal result is set, or the application terminates. Placement records the form's place and its
 * opener on each show, and takes back the position it had when hidden. A form with KeyPreview
 * filters key events application-wide and hands those meant for its own window to OnKeyDown and
 * OnKeyUp first. Closing asks OnCloseQuery and OnClose, and closing the main form terminates the
 * application.
 */
#include "gui/form.h"

#include "platform/application.h"
#include "gui/canvas.h"
#include "gui/menu.h"
#include "gui/services.h"
#include "gui/window_place.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

namespace orv::gui {

namespace {
QPointer<TForm>& MainFormRef()
{
    // QPointer clears itself when the form is destroyed, so MainForm then returns null.
    static QPointer<TForm> form;
    return form;
}
} // namespace

// The Qt::Window flag makes the form a top-level window even when it has a parent.
TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(clBtnFace));
    setPalette(p);
    setAutoFillBackground(true);
}

TForm::~TForm()
{
    // The application-wide filter installed in showEvent is removed before the form goes.
    if (previewInstalled_)
        qApp->removeEventFilter(this);
    Fire(OnDestroy, this);
}

void TForm::DoCreate() { Fire(OnCreate, this); }

std::string TForm::Caption() const { return FromQString(windowTitle()); }
void TForm::SetCaption(const std::string& caption) { setWindowTitle(ToQString(caption)); }

TWindowState TForm::WindowState() const
{
    const Qt::WindowStates s = windowState();
    if (s & Qt::WindowMinimized)
        return TWindowState::wsMinimized;
    if (s & Qt::WindowMaximized)
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

void TForm::SetWindowState(TWindowState state)
{
    switch (state) {
    // Minimized and maximized are made exclusive; other state flags such as full screen are kept.
    case TWindowState::wsNormal: setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)); break;
    case TWindowState::wsMinimized: setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized); break;
    case TWindowState::wsMaximized: setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized); break;
    }
}

TAlignLayout& TForm::Docking()
{
    // The docking layout is created on first use and owned by the form.
    if (!docking_)
        docking_ = new TAlignLayout(this);
    return *docking_;
}

void TForm::SetMenu(TMainMenu* menu)
{
    // A null menu is ignored, and any menu bar already set stays.
    if (!menu)
        return;
    menuBar_ = menu->MenuBar(this);
    Docking().setMenuBar(menuBar_);
    // Shortcuts of items in hidden menus still work from the form.
    for (QAction* a : menu->AllActions())
        addAction(a);
}

void TForm::SetModalResult(int result)
{
    modalResult_ = result;
    // Inside RunModalLoop, hiding ends the loop, whose condition checks visibility and the result;
    // mrNone leaves the form open.
    if (result != mrNone && inModal_)
        hide();
}

int TForm::ShowModal()
{
    // The result from an earlier run is cleared, so it cannot end this one at once.
    modalResult_ = mrNone;
    return Services().runModal(*this);
}

int TForm::RunModalLoop()
{
    modalResult_ = mrNone;
    inModal_ = true;
    setWindowModality(Qt::ApplicationModal);
    show();
    {
        WaitScope wait;
        QEventLoop loop;
        // WaitForMoreEvents blocks between events instead of spinning. The loop ends when the form
        // is hidden, a result is set, or the application terminates.
        while (isVisible() && modalResult_ == mrNone && !Application::instance().terminated())
            loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    inModal_ = false;
    hide();
    setWindowModality(Qt::NonModal);
    // A form hidden or closed without a result reports mrCancel.
    if (modalResult_ == mrNone)
        modalResult_ = mrCancel;
    return modalResult_;
}

void TForm::SetPlace(QPoint frameTopLeft)
{
    place_ = frameTopLeft;
    // An explicit place clears hiddenAt_, so the next show does not take it as a move made by
    // code.
    hiddenAt_.reset();
    if (isVisible() && isWindow() && autoPlace_)
        PlaceWindow(*this, opener_ ? opener_.data() : OpeningWindow(this), place_);
}

void TForm::placeWindow()
{
    // placedSize_ lets showEvent tell whether the form resized itself in OnShow and needs placing
    // again.
    placedSize_ = size();
    PlaceWindow(*this, opener_.data(), place_);
}

void TForm::setVisible(bool visible)
{
    if (visible && !isVisible() && isWindow() && autoPlace_) {
        // hiddenAt_ holds the position recorded at hide, so a different position now means code
        // moved the form while it was hidden.
        if (place_ && hiddenAt_ && pos() != *hiddenAt_)
            place_ = pos(); // moved by code while hidden: its new place
        opener_ = OpeningWindow(this); // before showing changes the active window
        placeWindow();
    }
    if (visible && !isVisible() && isWindow() && windowModality() == Qt::NonModal) {
        // Qt blocks every window outside the modal one, also those shown
        // after it; a transient of the modal window is not blocked.
        QWidget* modal = QApplication::activeModalWidget();
        QWindow* above = modal && modal != this && !isAncestorOf(modal) ? modal->windowHandle() : nullptr;
        // create() makes the native window now, so its transient parent is set before it is first
        // shown. Only parentless forms get one, and a null above clears an earlier one.
        create();
        if (QWindow* window = windowHandle(); window && !parentWidget())
            window->setTransientParent(above);
    }
    QWidget::setVisible(visible);
}

void TForm::SetMainForm(TForm* form) { MainFormRef() = form; }
TForm* TForm::MainForm() { return MainFormRef().data(); }

void TForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The filter is installed once, at the first show with KeyPreview set, and eventFilter checks
    // KeyPreview again on each event.
    if (KeyPreview && !previewInstalled_) {
        qApp->installEventFilter(this);
        previewInstalled_ = true;
    }
    // A spontaneous show, such as the window system restoring the window, fires no OnShow and no
    // placement.
    if (!e->spontaneous()) {
        Fire(OnShow, this);
        // A form that sized itself as it showed is placed again, before
        // the window system maps it.
        if (isWindow() && autoPlace_ && size() != placedSize_)
            placeWindow();
    }
}

void TForm::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (!e->spontaneous()) {
        // With a place recorded, the position at hide becomes both the new place and the hiddenAt_
        // marker that setVisible compares against.
        if (place_ && isWindow())
            place_ = hiddenAt_ = pos(); // where the user left it
        Fire(OnHide, this);
    }
}

void TForm::closeEvent(QCloseEvent* e)
{
    bool canClose = true;
    // canClose starts true, so a missing OnCloseQuery allows the close.
    if (OnCloseQuery)
        RunGuarded([&] { OnCloseQuery(this, canClose); });
    if (!canClose) {
        e->ignore();
        return;
    }
    // caHide is the default. Every action other than caNone and caMinimize accepts the event, and
    // QWidget's close then hides the form.
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        RunGuarded([&] { OnClose(this, action); });
    if (action == TCloseAction::caNone) {
        e->ignore();
        return;
    }
    if (action == TCloseAction::caMinimize) {
        e->ignore();
        SetWindowState(TWindowState::wsMinimized);
        return;
    }
    e->accept();
    // Closing a modal form without a result counts as a cancel.
    if (inModal_ && modalResult_ == mrNone)
        modalResult_ = mrCancel;
    if (MainFormRef() == this)
        Application::instance().terminate();
}

void TForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Fire(OnResize, this);
}

void TForm::keyPressEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Only Enter without Shift, Ctrl or Alt is handled; the keypad flag is allowed.
    if (enter && (e->modifiers() & ~Qt::KeypadModifier) == 0) {
        // A focused push button is clicked first; otherwise the first visible default button among
        // the children is used.
        auto* target = qobject_cast<QPushButton*>(focusWidget());
        if (!target) {
            for (QPushButton* b : findChildren<QPushButton*>())
                if (b->isDefault() && b->isVisibleTo(this)) {
                    target = b;
                    break;
                }
        }
        if (target && target->isEnabled()) {
            target->click();
            e->accept();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

bool TForm::eventFilter(QObject* watched, QEvent* e)
{
    if (KeyPreview && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Once per key: at its first receiver, the focus widget (or the form).
        QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        // The filter sees the event at every object on its path. It acts only at the first
        // receiver, and only for a widget in this form's window.
        if (w && w == first && w->window() == this) {
            auto* ke = static_cast<QKeyEvent*>(e);
            int key = ke->key();
            const TShiftState shift = KeyShiftState(*ke);
            const TKeyEvent& handler = e->type() == QEvent::KeyPress ? OnKeyDown : OnKeyUp;
            if (handler)
                RunGuarded([&] { handler(this, key, shift); });
            // A handler that sets key to 0 stops the event; any other change to key is not passed
            // on.
            if (key == 0)
                return true; // the handler consumed the key
        }
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace orv::gui
