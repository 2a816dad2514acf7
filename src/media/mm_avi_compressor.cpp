/*
 * Holds the streams added to the compression component, each with a reference taken, and one
 * options record per stream at the same index. Execute hands both lists to the compression dialog.
 * Clear, which the destructor also runs, gives back the references and frees the records.
 */
#include "media/mm_avi_compressor.h"

#include "media/avi_compression_dialog.h"

namespace orv::media {

TMMAVICompressor::TMMAVICompressor(QObject* owner) : TMMNonVisualComponent(owner) {}

TMMAVICompressor::~TMMAVICompressor() { Clear(); }

void TMMAVICompressor::AddStream(TMMAVIStream* stream)
{
    if (!stream)
        return;
    // Everything that may fail comes before the reference is taken.
    const avi::StreamInfo info = stream->Info();
    auto options = std::make_unique<avi::CompressOptions>();
    if (info.type == avi::kStreamVideo) {
        options->type = avi::kStreamVideo;
        options->handler = 0;
        options->keyFrameEvery = 7;
        options->quality = avi::kDefaultQuality;
        options->bytesPerSecond = 60000;
        options->flags = avi::kCompressInterleave | avi::kCompressDataRate | avi::kCompressKeyFrames
                         | avi::kCompressValid;
        options->interleaveEvery = 5;
    } else if (info.type == avi::kStreamAudio) {
        options->type = avi::kStreamAudio;
        options->flags = avi::kCompressInterleave | avi::kCompressValid;
        options->interleaveEvery = 5;
        options->format = stream->ReadFormat(stream->Start());
    }
    // Space is reserved first. After the options record is in, the push_back that follows the
    // reference cannot fail, and the two lists stay the same length.
    streams_.reserve(streams_.size() + 1);
    options_.push_back(std::move(options));
    stream->AddRef();
    streams_.push_back(stream);
}

avi::CompressOptions* TMMAVICompressor::GetOptions(int index)
{
    return index >= 0 && index < int(options_.size()) ? options_[size_t(index)].get() : nullptr;
}

bool TMMAVICompressor::Execute()
{
    AviCompressionRequest request;
    request.parent = parentWindow_;
    // With no parent window set, the dialog goes over the owner's top window when the owner is a
    // widget.
    if (!request.parent)
        if (auto* owner = qobject_cast<QWidget*>(parent()))
            request.parent = owner->window();
    request.flags = (ChooseKeyFrame ? kAviChooseKeyFrame : 0) | (ChooseDataRate ? kAviChooseDataRate : 0)
                    | (ChoosePreview ? kAviChoosePreview : 0);
    for (TMMAVIStream* stream : streams_)
        request.streams.push_back(stream->Handle());
    for (auto& options : options_)
        request.options.push_back(options.get());
    // The dialog gets pointers to the records kept here, so its choices stay in them for
    // GetOptions.
    return CompressionDialog()(request);
}

void TMMAVICompressor::Clear()
{
    for (TMMAVIStream* stream : streams_)
        stream->Release();
    streams_.clear();
    for (auto& options : options_)
        avi::FreeCompressOptions(*options);
    options_.clear();
}

} // namespace orv::media
