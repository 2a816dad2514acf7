/*
 * Writes an AVI movie with one video stream through an AviSink, keeping the header values, the
 * index entries and the write position in memory. MovieFile holds all of the state; FileStream is
 * a handle that forwards each call to it and holds a reference, so the file lives until its last
 * stream is released. The order the code expects is CreateStream, SetFormat, then Write for frames
 * 0, 1, 2 in turn. The first Write puts the header block at offset 0, and each frame follows it as
 * a chunk. Close writes the index after the last frame, rewrites the header with the final counts
 * and commits the sink.
 */
#include "platform/avi/avi_file.h"

#include "platform/avi/avi_sink.h"
#include "platform/avi/bitmap_info.h"
#include "platform/avi/riff_layout.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace orv::avi {

namespace {

class MovieFile;

// A handle on the one stream of a MovieFile; the state lives in the file.
class FileStream final : public Stream {
public:
    explicit FileStream(MovieFile* file);
    ~FileStream() override;

    AviResult Info(StreamInfo& info) override;
    AviResult ReadFormat(int32_t position, void* format, int32_t& size) override;
    AviResult SetFormat(int32_t position, const void* format, int32_t size) override;
    AviResult Write(int32_t start, int32_t samples, const void* buffer, int32_t size, uint32_t flags) override;
    int32_t Start() override;

private:
    MovieFile* file_;
};

class MovieFile final : public File {
public:
    MovieFile(uint32_t mode, std::unique_ptr<AviSink> sink, uint64_t maxBytes)
        : mode_(mode), sink_(std::move(sink)), maxBytes_(maxBytes)
    {
    }
    // The last reference finishes the file; the multimedia classes close
    // first and report the result, so nobody is left to tell here.
    ~MovieFile() override { Close(); }

    AviResult CreateStream(const StreamInfo& info, Stream*& stream) override
    {
        stream = nullptr;
        if (closed_)
            return kErrBadHandle;
        if (hasStream_ || info.type != kStreamVideo)
            return kErrUnsupported; // one video stream per file
        // The cast to int32_t turns values of 0x80000000 and above negative, so they are refused
        // along with zero; scale is later a divisor in Info.
        if (int32_t(info.rate) <= 0 || int32_t(info.scale) <= 0)
            return kErrBadParam;
        hasStream_ = true;
        movie_.stream = info;
        movie_.stream.length = 0;
        // The new handle takes a file reference of its own and starts with one reference for the
        // caller.
        stream = new FileStream(this);
        return kAviOk;
    }

    AviResult GetStream(uint32_t type, int32_t index, Stream*& stream) override
    {
        stream = nullptr;
        if (index < 0)
            return kErrBadParam;
        // Only index 0 exists, and type 0 matches the stream whatever its type.
        if (!hasStream_ || index > 0 || (type != 0 && type != movie_.stream.type))
            return kErrNoData;
        stream = new FileStream(this);
        return kAviOk;
    }

    AviResult Info(FileInfo& info) override
    {
        info = {};
        info.streams = hasStream_ ? 1 : 0;
        if (!hasStream_)
            return kAviOk;
        info.flags = 0x10; // has an index
        info.suggestedBufferSize = movie_.largestChunk;
        // The largest frame times frames per second, capped at UINT32_MAX: a largest frame of
        // 100000 bytes at rate 30 and scale 1 gives 3000000.
        info.maxBytesPerSec = uint32_t(std::min<uint64_t>(
            uint64_t(movie_.largestChunk) * movie_.stream.rate / movie_.stream.scale, UINT32_MAX));
        info.width = movie_.width;
        info.height = movie_.height;
        info.scale = movie_.stream.scale;
        info.rate = movie_.stream.rate;
        info.length = movie_.frames;
        return kAviOk;
    }

    AviResult Close() override
    {
        if (closed_)
            return closeResult_;
        closed_ = true;
        if (!hasStream_) {
            sink_->Remove();
            return closeResult_ = kAviOk;
        }
        // With no frame written the header was never placed, so the index goes right where the
        // header block will end.
        if (!headerWritten_)
            end_ = riff::HeaderBlockSize(HeaderValues());
        movie_.indexed = true;
        const std::vector<uint8_t> index = riff::IndexChunk(index_);
        const std::vector<uint8_t> header = riff::HeaderBlock(HeaderValues());
        // The steps run in order and stop at the first failure: the index after the last frame,
        // then the header over offset 0 with the final counts, then a cut at the index's end, then
        // the sink's commit.
        const bool finished = sink_->WriteAt(end_, {index}) && sink_->WriteAt(0, {header})
                              && sink_->Truncate(end_ + index.size()) && sink_->Close();
        if (!finished) {
            sink_->Remove();
            return closeResult_ = kErrFileWrite;
        }
        return closeResult_ = kAviOk;
    }

    void Discard() override
    {
        if (closed_)
            return;
        closed_ = true;
        closeResult_ = kAviOk;
        sink_->Remove();
    }

    uint32_t Mode() const override { return mode_; }

    // The stream's side.
    AviResult StreamInfoOf(StreamInfo& info)
    {
        info = movie_.stream;
        info.handler = Handler();
        info.length = movie_.frames;
        info.suggestedBufferSize = movie_.largestChunk;
        info.frameLeft = info.frameTop = 0;
        info.frameRight = int32_t(movie_.width);
        info.frameBottom = int32_t(movie_.height);
        return kAviOk;
    }

    AviResult ReadFormat(void* format, int32_t& size)
    {
        const auto have = int32_t(movie_.format.size());
        // A null format asks only for the size; a format never set gives size 0.
        if (format) {
            if (size < have)
                return kErrBufferTooSmall;
            std::memcpy(format, movie_.format.data(), movie_.format.size());
        }
        size = have;
        return kAviOk;
    }

    AviResult SetFormat(int32_t position, const void* format, int32_t size)
    {
        if (closed_)
            return kErrBadHandle;
        if (position < 0 || size < int32_t(BitmapInfoHeader::kSize) || !format)
            return kErrBadParam;
        const auto* bytes = static_cast<const uint8_t*>(format);
        if (movie_.frames > 0 || headerWritten_) {
            // A later frame may repeat the format, not change it.
            const bool same = size_t(size) == movie_.format.size()
                              && std::equal(bytes, bytes + size, movie_.format.begin());
            return same ? kAviOk : kErrUnsupported;
        }
        const BitmapInfoHeader header = BitmapInfoHeader::Read(bytes);
        // Width must be 1 to 65535, and height nonzero with a magnitude up to 65535. A negative
        // height (top-down) is stored as its absolute value, so -480 gives 480.
        if (header.width <= 0 || header.height == 0 || header.width > UINT16_MAX
            || header.height < -int32_t(UINT16_MAX) || header.height > int32_t(UINT16_MAX))
            return kErrBadFormat;
        movie_.format.assign(bytes, bytes + size);
        movie_.width = uint32_t(header.width);
        movie_.height = uint32_t(header.height < 0 ? -header.height : header.height);
        return kAviOk;
    }

    AviResult Write(int32_t start, const void* buffer, int32_t size, uint32_t flags)
    {
        if (closed_)
            return kErrBadHandle;
        // Frames come one at a time in order: start must equal the count so far, and an empty
        // frame may have a null buffer.
        if (start != int32_t(movie_.frames) || size < 0 || (size > 0 && !buffer))
            return kErrBadParam;
        if (movie_.format.empty())
            return kErrBadFormat;
        const uint64_t chunkBytes = 8 + riff::Padded(uint64_t(size));
        const uint64_t headerBytes = headerWritten_ ? 0 : riff::HeaderBlockSize(HeaderValues());
        const uint64_t base = headerWritten_ ? end_ : headerBytes;
        // The check counts the header when it is not yet written and the index with this frame's
        // entry. A frame that would push the finished file past the cap is refused before any byte
        // is written.
        if (base + chunkBytes + riff::IndexChunkSize(index_.size() + 1) > maxBytes_)
            return kErrFileWrite;
        if (!headerWritten_) {
            // On failure the file is cut back to empty and headerWritten_ stays false, so the next
            // Write tries the header again.
            if (!sink_->WriteAt(0, {riff::HeaderBlock(HeaderValues())})) {
                sink_->Truncate(0);
                return kErrFileWrite;
            }
            headerWritten_ = true;
            end_ = headerBytes;
            // The 'movi' code sits 4 bytes before the first chunk, so the first frame's index
            // offset comes out as 4.
            moviCode_ = headerBytes - 4;
        }
        uint8_t head[8];
        const uint32_t id = ChunkId();
        PutU32(head, id);
        PutU32(head + 4, uint32_t(size));
        static const uint8_t pad[1] = {0};
        const std::span<const uint8_t> data(static_cast<const uint8_t*>(buffer), size_t(size));
        if (!sink_->WriteAt(end_, {head, data, std::span(pad, size_t(size & 1))})) {
            sink_->Truncate(end_); // back to the last whole frame
            return kErrFileWrite;
        }
        // Only the key-frame bit of flags is kept; the offset counts from the 'movi' code, and the
        // size leaves out the head and the pad byte.
        index_.push_back({id, flags & kWriteKeyFrame, uint32_t(end_ - moviCode_), uint32_t(size)});
        end_ += chunkBytes;
        movie_.moviBytes += chunkBytes;
        ++movie_.frames;
        movie_.largestChunk = std::max(movie_.largestChunk, uint32_t(size));
        return kAviOk;
    }

private:
    // Uncompressed bitmaps go in "00db" chunks, compressed ones in "00dc".
    bool Compressed() const
    {
        // SetFormat takes no format shorter than a header, so this is the case of a format never
        // set.
        if (movie_.format.size() < BitmapInfoHeader::kSize)
            return false;
        const uint32_t compression = BitmapInfoHeader::Read(movie_.format.data()).compression;
        return compression != kBiRgb && compression != kBiBitfields;
    }
    uint32_t Handler() const
    {
        return Compressed() ? BitmapInfoHeader::Read(movie_.format.data()).compression : movie_.stream.handler;
    }
    uint32_t ChunkId() const { return Compressed() ? FourCC("00dc") : FourCC("00db"); }

    riff::MovieHeader HeaderValues() const
    {
        // This is a copy, so the placeholder format below goes only into what is written, never
        // into movie_.
        riff::MovieHeader values = movie_;
        values.handler = Handler();
        if (values.format.empty()) {
            // Never set (no frame was given): a 0 x 0 picture of 24 bits.
            BitmapInfoHeader none;
            none.planes = 1;
            none.bitCount = 24;
            values.format.assign(BitmapInfoHeader::kSize, 0);
            none.Write(values.format.data());
        }
        return values;
    }

    uint32_t mode_;
    std::unique_ptr<AviSink> sink_;
    uint64_t maxBytes_;
    bool hasStream_ = false;
    bool closed_ = false;
    AviResult closeResult_ = kAviOk;
    bool headerWritten_ = false;
    uint64_t end_ = 0;      // where the next chunk goes
    uint64_t moviCode_ = 0; // where the 'movi' code is (index offsets count from it)
    riff::MovieHeader movie_;
    std::vector<riff::IndexEntry> index_;
};

// A handle counts as a reference to its file, so the file stays open while any stream remains; the
// last release runs ~MovieFile, which closes it.
FileStream::FileStream(MovieFile* file) : file_(file) { file_->AddRef(); }
FileStream::~FileStream() { file_->Release(); }
AviResult FileStream::Info(StreamInfo& info) { return file_->StreamInfoOf(info); }
AviResult FileStream::ReadFormat(int32_t, void* format, int32_t& size) { return file_->ReadFormat(format, size); }
AviResult FileStream::SetFormat(int32_t position, const void* format, int32_t size)
{
    return file_->SetFormat(position, format, size);
}
AviResult FileStream::Write(int32_t start, int32_t, const void* buffer, int32_t size, uint32_t flags)
{
    return file_->Write(start, buffer, size, flags);
}
int32_t FileStream::Start() { return 0; }

} // namespace

AviResult OpenFile(const std::string& path, uint32_t mode, File*& file)
{
    file = nullptr;
    // Only creation is accepted; the access and share bits are kept for Mode but change nothing
    // here.
    if (!(mode & kOpenCreate))
        return kErrUnsupported; // the layer writes new files only
    const AviWriterSettings& settings = WriterSettings();
    std::unique_ptr<AviSink> sink = settings.openSink(path);
    if (!sink)
        return kErrFileOpen;
    file = new MovieFile(mode, std::move(sink), settings.maxFileBytes);
    return kAviOk;
}

AviResult BuildFilter(bool, std::string& filter)
{
    filter = "AVI Files (*.avi)|*.avi|All Files (*.*)|*.*";
    return kAviOk;
}

} // namespace orv::avi
