// Dragging inside the application (QDrag does not work offscreen, and the
// library's drags are plain in-process objects): a press arms a drag; once
// the mouse has moved past the threshold with the button held, the source
// makes its drag object, each move asks the control under the pointer
// (a TDragSink) whether it accepts, and the release drops it there.
#pragma once

#include "gui/events.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <memory>

class QWidget;

namespace orv::gui {

// What is being dragged; the application derives its own kinds.
class TDragObject {
public:
    virtual ~TDragObject() = default;
    QObject* Source = nullptr; // the control the drag started from
};

using TDragOverEvent = std::function<void(QObject* sender, TDragObject* source, int x, int y, bool& accept)>;
using TDragDropEvent = std::function<void(QObject* sender, TDragObject* source, int x, int y)>;
using TStartDragEvent = std::function<void(QObject* sender, std::unique_ptr<TDragObject>& object)>;
using TEndDragEvent = std::function<void(QObject* sender, bool dropped)>;

// A control that drops can land on. Points are in the control's client
// coordinates.
class TDragSink {
public:
    virtual ~TDragSink() = default;
    virtual bool SinkDragOver(TDragObject& object, QPoint local) = 0;
    virtual void SinkDragDrop(TDragObject& object, QPoint local) = 0;
    // The widget whose coordinates the points are in.
    virtual QWidget* SinkClientWidget() = 0;
};

class DragController : public QObject {
public:
    static DragController& Instance();

    // Arms a drag from source, pressed at the screen point origin. With
    // immediate the drag starts at once, else when the pointer moves more
    // than threshold pixels from origin with a button held. onStart makes
    // the drag object (none: nothing is dragged).
    void BeginDrag(QWidget* source, QPoint origin, TStartDragEvent onStart, TEndDragEvent onEnd,
                   bool immediate, int threshold = 5);
    void Cancel();
    bool Dragging() const { return static_cast<bool>(object_); }
    bool Armed() const { return armed_; }
    TDragObject* Current() const { return object_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    DragController() = default;
    void start();
    void move(QPoint global);
    void drop(QPoint global);
    void finish(bool dropped);
    TDragSink* sinkAt(QPoint global, QWidget** client) const;

    bool armed_ = false;
    bool filtering_ = false;
    QPointer<QWidget> source_;
    QPoint origin_;
    int threshold_ = 5;
    TStartDragEvent onStart_;
    TEndDragEvent onEnd_;
    std::unique_ptr<TDragObject> object_;
};

} // namespace orv::gui
