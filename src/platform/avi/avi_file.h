// The AVI file layer: reference-counted files and streams that write RIFF
// AVI 1.0 movies, one video stream per file, uncompressed device-independent
// bitmaps ("00db" chunks) or Motion JPEG ("00dc", through the JPEG codec).
//
// A file is written under a temporary name beside the one it is opened with
// (see avi_sink.h); frames are appended as they come and the index kept in
// memory; Close (or the last Release) writes the index and the final sizes
// and counts, and only then does the movie take the place of any file of its
// name. Discard drops it instead. What a file holds at every step:
// - a frame write that fails (a full disk) cuts the file back to the last
//   whole frame and answers kErrFileWrite; so does a frame that would make
//   the finished file pass WriterSettings().maxFileBytes (nothing written);
// - a file closed without any stream is dropped (nothing was put in it);
// - a stream whose format was never set is finished with a zeroed 40-byte
//   format (a 0 x 0 picture) and no frames;
// - when finishing fails the file is dropped and Close answers kErrFileWrite.
// A file dropped leaves an old file of its name as it was.
//
// Every object starts with one reference held by whoever made it; a stream
// holds a reference to its file.
#pragma once

#include "platform/avi/avi_types.h"

#include <cstdint>
#include <string>

namespace orv::avi {

class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    uint32_t AddRef() { return ++refs_; }
    // Drops one reference and frees the object at 0; gives what is left.
    uint32_t Release()
    {
        const uint32_t left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }
    uint32_t RefCount() const { return refs_; }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;

private:
    uint32_t refs_ = 1;
};

class Stream : public RefCounted {
public:
    // The stream's description with its counts so far.
    virtual AviResult Info(StreamInfo& info) = 0;
    // The format in force at position: with format null, only its size into
    // size; else copied into format, which holds size bytes.
    virtual AviResult ReadFormat(int32_t position, void* format, int32_t& size) = 0;
    // Sets the format at position. Before the first frame any format is
    // taken; later only the same bytes again (a change is kErrUnsupported).
    virtual AviResult SetFormat(int32_t position, const void* format, int32_t size) = 0;
    // Writes the samples of buffer at start, which must be the next position.
    // flags kWriteKeyFrame marks a key frame.
    virtual AviResult Write(int32_t start, int32_t samples, const void* buffer, int32_t size, uint32_t flags) = 0;
    // The first sample's position, -1 when there is none.
    virtual int32_t Start() = 0;
};

class File : public RefCounted {
public:
    // A new stream described by info (type video, rate and scale above 0);
    // the stream comes with a reference for the caller.
    virtual AviResult CreateStream(const StreamInfo& info, Stream*& stream) = 0;
    // Stream index of the given type (0: any), with a reference for the
    // caller; kErrNoData past the last one.
    virtual AviResult GetStream(uint32_t type, int32_t index, Stream*& stream) = 0;
    virtual AviResult Info(FileInfo& info) = 0;
    // Finishes the file (index, sizes, counts) and puts it in place; nothing
    // can be written after it. A second Close gives the first one's result.
    virtual AviResult Close() = 0;
    // Drops the file unfinished (a cancelled or failed export): nothing of
    // it stays and an old file of its name is left as it was; nothing can be
    // written after it, and Close then answers kAviOk. Nothing once closed.
    virtual void Discard() = 0;
    // The mode the file was opened with.
    virtual uint32_t Mode() const = 0;
};

// Opens path with mode (access | share | kOpenCreate). Files are always
// new and written, whatever the access flag; a mode without kOpenCreate is
// kErrUnsupported, a file that cannot be created kErrFileOpen.
AviResult OpenFile(const std::string& path, uint32_t mode, File*& file);

// A stream that compresses what is written to it with options.handler and
// writes it to source (which it holds a reference to). Handler 0 gives
// source itself (with a reference); kHandlerMotionJpeg a Motion JPEG stream
// at options.quality / 100 (kDefaultQuality: 75); others kErrNoCompressor.
AviResult MakeCompressedStream(Stream* source, const CompressOptions& options, Stream*& stream);

// The file-dialog filter of what the layer reads (saving false) or writes,
// written "Description|pattern|...".
AviResult BuildFilter(bool saving, std::string& filter);

} // namespace orv::avi
