/*
 * Workers keep their stream object alive by reference counting. The plain worker adds a reference
 * in its constructor and releases it in its destructor. The video worker instead hands the base,
 * through Adopt, a reference it already holds, so the same destructor frees it. WriteFrame checks
 * a packed DIB's header against its block before splitting the block into format and pixels.
 */
#include "media/mm_avi_worker.h"

#include "media/mm_avi_error.h"

namespace orv::media {

TMMAVIStreamWorker::TMMAVIStreamWorker(TMMAVIStream* stream) : stream_(stream)
{
    if (stream_)
        stream_->AddRef();
}

TMMAVIStreamWorker::~TMMAVIStreamWorker()
{
    if (stream_)
        stream_->Release();
}

TMMAVIVideoWorker::TMMAVIVideoWorker(TMMAVIStream* stream, const avi::CompressOptions& options)
{
    if (options.handler == 0) {
        // Adopt adds no reference, so one is taken here to balance the base destructor's Release.
        stream->AddRef();
        Adopt(stream);
        return;
    }
    avi::Stream* compressed = nullptr;
    CheckAVIError(avi::MakeCompressedStream(stream->Handle(), options, compressed));
    TMMAVIStream* own = TMMAVIStream::CreateFromHandle(compressed);
    // The new stream object starts with the one reference that Adopt takes over.
    compressed->Release(); // the stream object holds its own reference
    Adopt(own);
}

void TMMAVIVideoWorker::WriteFrame(int32_t index, const PackedDIB& dib)
{
    if (dib.Size() < avi::BitmapInfoHeader::kSize)
        CheckAVIError(avi::kErrBadSize);
    const avi::BitmapInfoHeader header = dib.Header();
    const uint64_t formatSize = avi::BitmapInfoHeader::kSize + DIBColorTableSize(header);
    const uint64_t pixels = DIBPixelsOffset(header);
    const uint64_t imageSize = DIBImageSize(header);
    // All sizes are 64-bit, so a header claiming a huge colour table or image cannot wrap. The
    // pixels must fit in what follows their offset and within the int32_t that Write takes.
    if (header.size < avi::BitmapInfoHeader::kSize || formatSize > dib.Size() || pixels > dib.Size()
        || imageSize > dib.Size() - pixels || imageSize > uint64_t(INT32_MAX))
        CheckAVIError(avi::kErrBadSize);
    Stream()->SetFormat(index, dib.Data(), int32_t(formatSize));
    Stream()->Write(index, dib.Data() + pixels, int32_t(imageSize), true);
}

} // namespace orv::media
