/*
 * Installs itself as an event filter on the window and turns Qt's drag events into DragEnter,
 * DragOver, DragLeave and Drop. Each of these, except DragLeave, is answered through Answer, which
 * accepts only a copy. The host is told when a drag enters, decides which screen points accept a
 * drop, and receives dropped text. For local files that text is the target read from .URL shortcut
 * files.
 */
#include "media/drop/ole_drag_drop.h"

#include "platform/files/path_text.h"
#include "platform/guard.h"
#include "platform/text/latin1_case.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace orv::media {

namespace {

std::vector<QString> LocalFiles(const QMimeData& data)
{
    std::vector<QString> files;
    if (data.hasUrls())
        for (const QUrl& url : data.urls())
            if (url.isLocalFile())
                files.push_back(url.toLocalFile());
    return files;
}

bool EndsWithUrlSuffix(const QString& name) { return name.endsWith(QLatin1String(".URL"), Qt::CaseInsensitive); }

// Runs the handler guarded and answers the drag event with its effect: a
// copy is accepted, anything else refused.
template <class Handler>
void Answer(QDropEvent& event, Handler handler)
{
    // The effect starts as DROPEFFECT_NONE, which is the answer whenever the handler does not set
    // it.
    TDropEffect effect = DROPEFFECT_NONE;
    RunGuarded([&] { effect = handler(); });
    if (effect == DROPEFFECT_COPY) {
        event.setDropAction(Qt::CopyAction);
        event.accept();
    } else {
        event.ignore();
    }
}

} // namespace

bool ReadShortcutUrl(const std::string& path, std::string& url)
{
    QFile file(PathToQString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // At most kShortcutReadLimit bytes are read, so a URL= line beyond that is not found.
    const QByteArray text = file.read(kShortcutReadLimit);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        std::string line(text.constData() + start, static_cast<size_t>(end - start));
        // A trailing carriage return is removed, so files with CRLF line ends give the URL without
        // it.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The key is matched without regard to case: "url=x" yields "x". The first matching line
        // wins, and a file without one gives false.
        if (line.size() >= 4 && Latin1EqualsIgnoreCase(line.substr(0, 4), "URL=")) {
            url = line.substr(4);
            return true;
        }
        start = end + 1;
    }
    return false;
}

TOleDragDrop::TOleDragDrop(QWidget* window, TDropTargetHost& host) : QObject(window), window_(window), host_(host)
{
    window_->setAcceptDrops(true);
    window_->installEventFilter(this);
}

TOleDragDrop::~TOleDragDrop() { window_->removeEventFilter(this); }

TDropEffect TOleDragDrop::DragEnter(const QMimeData& data)
{
    // A drag is taken only when it carries text or at least one local file; the host is told only
    // then.
    if (!data.hasText() && LocalFiles(data).empty())
        return DROPEFFECT_NONE;
    host_.DropTargetEntered();
    return DROPEFFECT_COPY;
}

TDropEffect TOleDragDrop::DragOver(QPoint global)
{
    return host_.OverDropArea(global) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

TDropEffect TOleDragDrop::Drop(const QMimeData& data)
{
    const std::vector<QString> files = LocalFiles(data);
    // Once local files are present, the drop counts as a copy even if none of them is a readable
    // .URL file, and any text in the data is not used.
    if (!files.empty()) {
        for (const QString& name : files) {
            std::string url;
            if (EndsWithUrlSuffix(name) && ReadShortcutUrl(PathFromQString(name), url))
                host_.DroppedText(url);
        }
        return DROPEFFECT_COPY;
    }
    if (data.hasText()) {
        host_.DroppedText(data.text().toStdString());
        return DROPEFFECT_COPY;
    }
    return DROPEFFECT_NONE;
}

bool TOleDragDrop::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != window_)
        return QObject::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::DragEnter: {
        auto* de = static_cast<QDragEnterEvent*>(e);
        Answer(*de, [&] { return DragEnter(*de->mimeData()); });
        return true;
    }
    case QEvent::DragMove: {
        auto* dm = static_cast<QDragMoveEvent*>(e);
        // The position is local to the window and is mapped to screen points, which the host
        // expects.
        const QPoint global = window_->mapToGlobal(dm->position().toPoint());
        Answer(*dm, [&] { return DragOver(global); });
        return true;
    }
    case QEvent::DragLeave:
        // Every drag event on the window is consumed here, so Qt's default handling of these
        // events does not run.
        DragLeave();
        return true;
    case QEvent::Drop: {
        auto* de = static_cast<QDropEvent*>(e);
        Answer(*de, [&] { return Drop(*de->mimeData()); });
        return true;
    }
    default: return QObject::eventFilter(watched, e);
    }
}

} // namespace orv::media
