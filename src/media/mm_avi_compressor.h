// The compression-options component: the streams added to it (each with a
// reference taken) and one options record per stream, which the compression
// dialog (avi_compression_dialog.h) fills when Execute runs.
#pragma once

#include "media/mm_avi_stream.h"
#include "media/mm_component.h"
#include "platform/avi/avi_types.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace orv::media {

class TMMAVICompressor : public TMMNonVisualComponent {
public:
    explicit TMMAVICompressor(QObject* owner = nullptr);
    ~TMMAVICompressor() override; // Clear

    // What the dialog lets the user choose besides the compressor.
    bool ChooseKeyFrame = false;
    bool ChooseDataRate = false;
    bool ChoosePreview = false;
    std::function<void(QObject* sender)> OnSave; // published; nothing fires it

    // The dialog's parent; none: the owner's window.
    void SetParentWindow(QWidget* window) { parentWindow_ = window; }
    QWidget* ParentWindow() const { return parentWindow_; }

    // Adds stream (nothing for none) with a reference taken, and an options
    // record: video "vids", no compressor, key frame every 7, default
    // quality, 60000 bytes/s, flags 15, interleave every 5; audio "auds",
    // flags 9, interleave every 5 and a copy of the stream's format at its
    // start.
    void AddStream(TMMAVIStream* stream);
    int StreamCount() const { return int(streams_.size()); }
    // The options of stream index; none when out of range.
    avi::CompressOptions* GetOptions(int index);

    // Shows the compression dialog for the streams added; true when the user
    // accepted.
    bool Execute();

    // Releases every stream added, then the options.
    void Clear();

private:
    QWidget* parentWindow_ = nullptr;
    std::vector<TMMAVIStream*> streams_;
    std::vector<std::unique_ptr<avi::CompressOptions>> options_;
};

} // namespace orv::media
