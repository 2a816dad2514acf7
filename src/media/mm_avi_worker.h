// Workers that write into an AVI stream. A worker holds a reference to its
// stream object for as long as it lives. The video worker writes packed
// DIBs as frames, through a compressed stream of its own when the options
// name a compressor.
#pragma once

#include "media/mm_avi_stream.h"
#include "media/mm_dib.h"
#include "media/mm_object.h"
#include "platform/avi/avi_types.h"

namespace orv::media {

class TMMAVIStreamWorker : public TMMObject {
public:
    // Takes a reference on stream.
    explicit TMMAVIStreamWorker(TMMAVIStream* stream);
    ~TMMAVIStreamWorker() override; // releases it

    TMMAVIStream* Stream() const { return stream_; }

protected:
    TMMAVIStreamWorker() = default;
    // Takes over one reference the caller holds on stream.
    void Adopt(TMMAVIStream* stream) { stream_ = stream; }

private:
    TMMAVIStream* stream_ = nullptr;
};

class TMMAVIVideoWorker : public TMMAVIStreamWorker {
public:
    // With options naming a compressor (handler not 0) the worker writes
    // through a new compressed stream on stream; otherwise into stream.
    TMMAVIVideoWorker(TMMAVIStream* stream, const avi::CompressOptions& options);

    // Sets the stream's format at index to the DIB's header and colour table,
    // then writes its pixels as key frame index. A DIB whose block is shorter
    // than its header says raises "AVI error (8004406B): Bad size".
    void WriteFrame(int32_t index, const PackedDIB& dib);
};

} // namespace orv::media
