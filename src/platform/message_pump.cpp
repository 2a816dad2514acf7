#include "platform/message_pump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QThread>

namespace orv {

namespace {
// Owns the wake-up timer that bounds a blocking pump step.
class WakeUp : public QObject {
protected:
    void timerEvent(QTimerEvent*) override {}
};
} // namespace

bool PumpStep(uint32_t waitMs)
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) {
        if (waitMs)
            QThread::msleep(waitMs);
        return false;
    }
    if (dispatcher->processEvents(QEventLoop::AllEvents))
        return true;
    if (waitMs == 0)
        return false;
    // One wake-up object a thread, made once (a nested wait uses it too: each
    // step's timer is its own).
    thread_local WakeUp wake;
    const int id = wake.startTimer(static_cast<int>(waitMs), Qt::PreciseTimer);
    const bool did = dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    wake.killTimer(id);
    return did;
}

} // namespace orv
