// Reference-counted AVI objects: TMMAVIObject starts with one reference and
// is freed by the Release that drops the last; TMMAVIStream holds one stream
// handle of the AVI file layer (with a reference of its own on it) and
// turns every failed call into EMMAVIError.
#pragma once

#include "media/mm_object.h"
#include "platform/avi/avi_file.h"

#include <cstdint>
#include <vector>

namespace orv::media {

class TMMAVIObject : public TMMObject {
public:
    TMMAVIObject() = default;

    void AddRef() { ++refCount_; }
    // Drops one reference; the last frees the object.
    void Release();
    int32_t RefCount() const { return refCount_; }

protected:
    ~TMMAVIObject() override = default; // freed by Release only

private:
    int32_t refCount_ = 1;
};

class TMMAVIStream : public TMMAVIObject {
public:
    // An empty stream object (no handle yet).
    TMMAVIStream() = default;
    // A stream object on handle (which gets a reference of the object's own).
    static TMMAVIStream* CreateFromHandle(avi::Stream* handle);

    // The handle; raises EMMAVIError "Stream not opened" when there is none.
    avi::Stream* Handle() const;
    bool HasHandle() const { return handle_ != nullptr; }
    // Takes a reference on the new handle, then releases the old one (so
    // setting the same handle again is safe).
    void SetHandle(avi::Stream* handle);

    int32_t SuggestedBufferSize = 0;

    // The stream's description; a handler or type code 0 reads as "None",
    // 1 as "Rle8".
    avi::StreamInfo Info() const;
    // Size of the format at position.
    int32_t FormatSize(int32_t position) const;
    std::vector<uint8_t> ReadFormat(int32_t position) const;
    void SetFormat(int32_t position, const void* format, int32_t size);
    // Writes size bytes at position as size / sample size samples (one when
    // the stream has no sample size), a key frame when keyFrame.
    void Write(int32_t position, const void* buffer, int32_t size, bool keyFrame);
    // The first sample; raises "Failed to get start" when the stream has none.
    int32_t Start() const;

protected:
    ~TMMAVIStream() override; // releases the handle

private:
    avi::Stream* handle_ = nullptr;
};

} // namespace orv::media
