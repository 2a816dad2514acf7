/*
 * Implements reference-counted AVI objects and the stream wrapper. A stream object holds one
 * reference to a layer stream handle, and every failing layer call becomes an EMMAVIError through
 * CheckAVIError.
 */
#include "media/mm_avi_stream.h"

#include "media/mm_avi_error.h"

namespace orv::media {

void TMMAVIObject::Release()
{
    if (--refCount_ == 0)
        delete this;
}

TMMAVIStream* TMMAVIStream::CreateFromHandle(avi::Stream* handle)
{
    auto* stream = new TMMAVIStream;
    stream->SetHandle(handle);
    return stream;
}

TMMAVIStream::~TMMAVIStream() { SetHandle(nullptr); }

avi::Stream* TMMAVIStream::Handle() const
{
    if (!handle_)
        throw EMMAVIError("Stream not opened");
    return handle_;
}

void TMMAVIStream::SetHandle(avi::Stream* handle)
{
    // The new handle gains its reference before the old one loses its own, so setting the same
    // handle again never lets its count reach zero.
    if (handle)
        handle->AddRef();
    avi::Stream* old = handle_;
    handle_ = handle;
    if (old)
        old->Release();
}

avi::StreamInfo TMMAVIStream::Info() const
{
    avi::StreamInfo info;
    CheckAVIError(Handle()->Info(info));
    const auto readable = [](uint32_t code) {
        // Type and handler codes 0 and 1 become readable four-character codes; any other code
        // passes through unchanged.
        return code == 0 ? avi::FourCC("None") : code == 1 ? avi::FourCC("Rle8") : code;
    };
    info.type = readable(info.type);
    info.handler = readable(info.handler);
    return info;
}

int32_t TMMAVIStream::FormatSize(int32_t position) const
{
    int32_t size = 0;
    CheckAVIError(Handle()->ReadFormat(position, nullptr, size));
    return size;
}

std::vector<uint8_t> TMMAVIStream::ReadFormat(int32_t position) const
{
    // Two calls: the first asks for the size with no buffer, and the second reads into a buffer of
    // that size, which is then cut to the size the layer reports.
    std::vector<uint8_t> format(size_t(FormatSize(position)));
    auto size = int32_t(format.size());
    CheckAVIError(Handle()->ReadFormat(position, format.data(), size));
    format.resize(size_t(size));
    return format;
}

void TMMAVIStream::SetFormat(int32_t position, const void* format, int32_t size)
{
    CheckAVIError(Handle()->SetFormat(position, format, size));
}

void TMMAVIStream::Write(int32_t position, const void* buffer, int32_t size, bool keyFrame)
{
    avi::Stream* handle = Handle();
    avi::StreamInfo info;
    CheckAVIError(handle->Info(info));
    // With a fixed sample size, the byte count gives the number of samples: 4096 bytes of 4-byte
    // samples are 1024. With sample size 0, the buffer is written as one sample.
    const int32_t samples = info.sampleSize != 0 ? size / int32_t(info.sampleSize) : 1;
    CheckAVIError(handle->Write(position, samples, buffer, size, keyFrame ? avi::kWriteKeyFrame : 0));
}

int32_t TMMAVIStream::Start() const
{
    const int32_t start = Handle()->Start();
    if (start == -1)
        throw EMMAVIError("Failed to get start");
    return start;
}

} // namespace orv::media
