/*
 * One controller runs every in-application drag through an application-wide event filter that is
 * installed while a drag is armed. BeginDrag cancels any earlier drag and arms a new one; the
 * filter starts the drag once the pointer passes the threshold, sends each move to the TDragSink
 * under the pointer and drops on release, while Escape, or a release or buttonless move before the
 * start, ends it. finish clears all state, removes the filter and restores the cursor, then calls
 * onEnd only for a drag that really started.
 */
#include "gui/drag.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace orv::gui {

DragController& DragController::Instance()
{
    static DragController* controller = new DragController; // lives as long as the process
    return *controller;
}

void DragController::BeginDrag(QWidget* source, QPoint origin, TStartDragEvent onStart, TEndDragEvent onEnd,
                               bool immediate, int threshold)
{
    Cancel();
    source_ = source;
    onStart_ = std::move(onStart);
    onEnd_ = std::move(onEnd);
    // A negative threshold means the default of 5 pixels.
    threshold_ = threshold < 0 ? 5 : threshold;
    origin_ = origin;
    armed_ = true;
    if (!filtering_) {
        qApp->installEventFilter(this);
        filtering_ = true;
    }
    if (immediate)
        start();
}

void DragController::Cancel()
{
    if (armed_ || object_)
        finish(false);
}

void DragController::start()
{
    std::unique_ptr<TDragObject> object;
    if (onStart_)
        RunGuarded([&] { onStart_(source_.data(), object); });
    // With no onStart, or with one that leaves the object empty, the drag ends at once and onEnd
    // is not called.
    if (!object) {
        finish(false);
        return;
    }
    object->Source = source_.data();
    object_ = std::move(object);
    // The cursor shows "no drop" until a sink accepts; it is pushed here and popped in finish.
    QApplication::setOverrideCursor(Qt::ForbiddenCursor);
}

void DragController::move(QPoint global)
{
    QWidget* client = nullptr;
    TDragSink* sink = sinkAt(global, &client);
    bool accept = false;
    if (sink)
        RunGuarded([&] { accept = sink->SinkDragOver(*object_, client->mapFromGlobal(global)); });
    QApplication::changeOverrideCursor(accept ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void DragController::drop(QPoint global)
{
    QWidget* client = nullptr;
    TDragSink* sink = sinkAt(global, &client);
    bool dropped = false;
    if (sink) {
        const QPoint local = client->mapFromGlobal(global);
        bool accept = false;
        // On release the sink is asked again at that point, and the drop happens only if it still
        // accepts.
        RunGuarded([&] { accept = sink->SinkDragOver(*object_, local); });
        if (accept) {
            RunGuarded([&] { sink->SinkDragDrop(*object_, local); });
            dropped = true;
        }
    }
    finish(dropped);
}

void DragController::finish(bool dropped)
{
    const bool started = static_cast<bool>(object_);
    armed_ = false;
    // Callbacks and source are taken out before the state is cleared, so onEnd runs with the
    // controller idle, and a drag begun from onEnd is not wiped.
    TEndDragEvent onEnd = std::move(onEnd_);
    QPointer<QWidget> source = source_;
    onStart_ = nullptr;
    onEnd_ = nullptr;
    object_.reset();
    source_ = nullptr;
    if (started)
        QApplication::restoreOverrideCursor();
    if (filtering_) {
        qApp->removeEventFilter(this);
        filtering_ = false;
    }
    if (started && onEnd)
        RunGuarded([&] { onEnd(source.data(), dropped); });
}

TDragSink* DragController::sinkAt(QPoint global, QWidget** client) const
{
    // The nearest ancestor of the widget under the pointer that is a sink wins, so a child inside
    // a sink control still reaches it.
    for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget()) {
        if (auto* sink = dynamic_cast<TDragSink*>(w)) {
            *client = sink->SinkClientWidget();
            return sink;
        }
    }
    return nullptr;
}

bool DragController::eventFilter(QObject*, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint global = me->globalPosition().toPoint();
        if (!object_) {
            // A move with no button held means the press ended without a start, so the armed drag
            // is given up.
            if (!(me->buttons() & (Qt::LeftButton | Qt::RightButton))) {
                finish(false);
                return false;
            }
            // With the origin at (10,10), a pointer at (13,12) is 5 away and does not start the
            // drag at threshold 5; (13,13) is 6 away and does.
            if ((global - origin_).manhattanLength() <= threshold_)
                return false;
            start();
            if (!object_)
                return false;
        }
        move(global);
        // Moves are swallowed during a drag, so the widgets under the pointer do not see them.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (object_) {
            drop(me->globalPosition().toPoint());
            return true;
        }
        // A release before the drag starts disarms it and passes the event on, so an ordinary
        // click still works.
        finish(false);
        return false;
    }
    case QEvent::KeyPress:
        if (object_ && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            finish(false);
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace orv::gui
