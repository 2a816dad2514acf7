// TOleDragDrop: the drop target of the camera bar, for text and files
// dragged from other programs (Qt's drag and drop). Entering with text or
// files offers a copy and slides an auto-hidden bar out; the copy is offered
// only over the bar's drop area (its camera toolbar); a drop hands text on,
// and of dropped files only Internet shortcuts (".URL") are read, for the
// address on their "URL=" line.
//
// Files come before text: file managers add the files' names as text to a
// file drag, where the shortcut's address is what is meant. Sound behaviour
// kept beyond the library's: a shortcut is read to at most 64 KiB, one that
// cannot be read is skipped, and names are never cut short.
#pragma once

#include <QObject>
#include <QPoint>
#include <cstdint>
#include <string>

class QMimeData;
class QWidget;

namespace orv::media {

enum TDropEffect : uint32_t { DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1 };

// What the drop target needs of the bar it serves.
class TDropTargetHost {
public:
    virtual ~TDropTargetHost() = default;
    // Something droppable entered: an auto-hidden bar slides out (queued,
    // as a posted message would be).
    virtual void DropTargetEntered() = 0;
    // Whether the screen point lies in the area that takes drops.
    virtual bool OverDropArea(QPoint global) const = 0;
    // The text or address dropped.
    virtual void DroppedText(const std::string& text) = 0;
};

// The most of a shortcut file that is read.
constexpr int64_t kShortcutReadLimit = 64 * 1024;

// The address of an Internet shortcut: the rest of its first line starting
// "URL=" (in any case), without a trailing CR; false when the file cannot
// be read or has no such line in its first 64 KiB.
bool ReadShortcutUrl(const std::string& path, std::string& url);

class TOleDragDrop : public QObject {
public:
    // Takes the drops of `window` (and of its children that take none).
    TOleDragDrop(QWidget* window, TDropTargetHost& host);
    ~TOleDragDrop() override;

    TDropEffect DragEnter(const QMimeData& data);
    TDropEffect DragOver(QPoint global);
    void DragLeave() {}
    TDropEffect Drop(const QMimeData& data);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* window_;
    TDropTargetHost& host_;
};

} // namespace orv::media
