// Hidden message targets: the stand-in for the hidden notification windows of
// the original platform. A target has a handle that is never reused and a
// window procedure. Messages posted to it, (message, word, long) triples,
// wait in the queue of the target's thread and are delivered there by Qt's
// event loop, in the order they were posted (from any thread).
//
// Posting and delivering allocate nothing per message. A post from another
// thread wakes the loop; one from the loop's own thread needs no wake-up when
// the thread is awake and will deliver it anyway: inside a delivery, or
// inside a PostedBatch (the socket layer's readiness pass), at whose end
// the queued messages are delivered. A nested loop inside a handler still
// delivers the messages queued behind that handler's.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

namespace orv {

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using TargetHandle = uint32_t; // 0 = no target

// Message numbers used across the project.
enum : uint32_t {
    WM_NULL = 0x0000,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_TIMER = 0x0113,
    WM_USER = 0x0400,
};

class MessageTarget : public QObject {
public:
    using WindowProc = std::function<LRESULT(uint32_t msg, WPARAM w, LPARAM l)>;

    MessageTarget();
    explicit MessageTarget(WindowProc proc);
    ~MessageTarget() override;

    TargetHandle handle() const { return handle_; }
    void setWindowProc(WindowProc proc) { proc_ = std::move(proc); }

    // Calls the window procedure at once (SendMessage); not guarded.
    LRESULT send(uint32_t msg, WPARAM w = 0, LPARAM l = 0);

    // Queues the message for this target; safe from any thread.
    void post(uint32_t msg, WPARAM w = 0, LPARAM l = 0);

    // Queues a message for the target with this handle, if it still exists;
    // safe from any thread. Returns false when the target is gone.
    static bool post(TargetHandle target, uint32_t msg, WPARAM w = 0, LPARAM l = 0);

    // True while the target with this handle exists (IsWindow).
    static bool exists(TargetHandle target);

    // The target with this handle on the calling thread, or null.
    static MessageTarget* fromHandle(TargetHandle target);

    class ThreadQueue;

protected:
    // The default procedure: subclasses override it or set a WindowProc.
    virtual LRESULT windowProc(uint32_t msg, WPARAM w, LPARAM l);

private:
    TargetHandle handle_;
    WindowProc proc_;
    std::shared_ptr<ThreadQueue> queue_; // of the thread that made the target
};

// A stretch of the loop's own work that posts messages (the socket layer's
// readiness pass): at its end the messages queued on the thread so far are
// delivered, in order, each handler guarded; no wake-up of the loop is made
// for them. Use it only on a thread that runs its loop, between two events.
class PostedBatch {
public:
    PostedBatch();
    ~PostedBatch();
    PostedBatch(const PostedBatch&) = delete;
    PostedBatch& operator=(const PostedBatch&) = delete;

private:
    MessageTarget::ThreadQueue* queue_;
};

} // namespace orv
