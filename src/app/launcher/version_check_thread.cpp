#include "app/launcher/version_check_thread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace orv {

VersionCheckThread::VersionCheckThread(Check check, Found found)
    : delivery_(std::make_shared<Delivery>(Delivery{false, std::move(found)})), check_(std::move(check))
{
}

VersionCheckThread::~VersionCheckThread() { Stop(kJoinMs); }

void VersionCheckThread::Start()
{
    if (thread_ || delivery_->stopped)
        return;
    QThread* thread = QThread::create([delivery = delivery_, check = check_] {
        std::optional<std::string> text;
        try {
            text = check();
        } catch (...) {
            // A failed check at start-up is silent.
        }
        if (!text)
            return;
        // The application object lives on the GUI thread: the call runs there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [delivery, found = *text] {
                if (!delivery->stopped && delivery->found)
                    delivery->found(found);
            },
            Qt::QueuedConnection);
    });
    // A thread that ends by itself is freed from the event loop.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread_ = thread;
    thread->start();
}

bool VersionCheckThread::Stop(int waitMs)
{
    delivery_->stopped = true;
    if (!thread_)
        return true;
    thread_->requestInterruption();
    if (thread_->wait(QDeadlineTimer(waitMs))) {
        delete thread_.data();
        return true;
    }
    thread_ = nullptr; // it frees itself when it ends
    return false;
}

bool VersionCheckThread::Running() const { return thread_ && !thread_->isFinished(); }

} // namespace orv
