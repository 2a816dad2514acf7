/*
 * Wraps one open file of the AVI layer and the stream objects found in it. Open creates the file
 * by name and swaps it in. The streams are listed on first need by FindStreams, and the file
 * information is cached until the file is released. Close, Discard and the destructor all release
 * the stream objects before the file.
 */
#include "media/mm_avi_file.h"

#include "media/mm_avi_error.h"
#include "platform/application.h"

#include <utility>

namespace orv::media {

TMMCustomAVIFile::TMMCustomAVIFile(QObject* owner) : TMMNonVisualComponent(owner) {}

TMMCustomAVIFile::~TMMCustomAVIFile()
{
    // A destructor cannot throw the close failure, so it is turned into the exception only to pass
    // its text to the application's handler.
    ReleaseStreams();
    const avi::AviResult result = ReleaseFile();
    if (result != avi::kAviOk) {
        try {
            CheckAVIError(result);
        } catch (const EMMAVIError& e) {
            Application::instance().handleException(e.what());
        }
    }
}

void TMMCustomAVIFile::SetFileName(const std::string& fileName)
{
    if (fileName == fileName_)
        return;
    Close();
    fileName_ = fileName;
}

uint32_t TMMCustomAVIFile::OpenMode() const
{
    static constexpr uint32_t kShare[] = {avi::kShareExclusive, avi::kShareDenyWrite, avi::kShareDenyRead,
                                          avi::kShareDenyNone};
    static constexpr uint32_t kAccess[] = {avi::kOpenRead, avi::kOpenWrite, avi::kOpenReadWrite};
    // The enumeration values index the tables: smRead with amWrite gives kShareDenyWrite |
    // kOpenWrite | kOpenCreate.
    return kShare[int(shareMode_)] | kAccess[int(accessMode_)] | avi::kOpenCreate;
}

avi::File* TMMCustomAVIFile::Handle() const
{
    if (!handle_)
        throw EMMAVIError("File not opened");
    return handle_;
}

void TMMCustomAVIFile::Open()
{
    avi::File* file = nullptr;
    // The new file is opened before the old one is touched, so a failed open leaves the old file
    // and its streams as they were.
    CheckAVIError(avi::OpenFile(fileName_, OpenMode(), file));
    ReleaseStreams();
    const avi::AviResult closed = ReleaseFile();
    handle_ = file;
    // The new handle is stored before the old close result is checked, so even when this throws,
    // the new file stays open.
    CheckAVIError(closed); // the file replaced could not be finished
}

void TMMCustomAVIFile::Close()
{
    ReleaseStreams();
    CheckAVIError(ReleaseFile());
}

void TMMCustomAVIFile::Discard()
{
    ReleaseStreams();
    if (handle_)
        handle_->Discard();
    ReleaseFile(); // a dropped file closes with kAviOk
}

void TMMCustomAVIFile::ReleaseStreams()
{
    for (TMMAVIStream* stream : streams_)
        stream->Release();
    streams_.clear();
    streamsFound_ = false;
}

avi::AviResult TMMCustomAVIFile::ReleaseFile()
{
    info_.reset();
    if (!handle_)
        return avi::kAviOk;
    const avi::AviResult result = handle_->Close();
    // The field is cleared before Release, so it never points at a released file.
    std::exchange(handle_, nullptr)->Release();
    return result;
}

void TMMCustomAVIFile::FindStreams()
{
    if (streamsFound_)
        return;
    avi::File* file = Handle();
    streamsFound_ = true;
    for (int32_t index = 0;; ++index) {
        avi::Stream* handle = nullptr;
        // The walk stops at the first index that returns no data, a bad parameter or unsupported.
        // Any other failure raises.
        const avi::AviResult r = CheckAVIError(file->GetStream(0, index, handle),
                                               {avi::kErrNoData, avi::kErrBadParam, avi::kErrUnsupported});
        if (r != avi::kAviOk)
            break;
        TMMAVIStream* stream = TMMAVIStream::CreateFromHandle(handle);
        // The stream object holds its own reference from SetHandle, so the one kept in handle here
        // is let go.
        handle->Release();
        stream->SuggestedBufferSize = int32_t(FileInformation().suggestedBufferSize);
        streams_.push_back(stream);
    }
}

int TMMCustomAVIFile::StreamCount()
{
    FindStreams();
    return int(streams_.size());
}

TMMAVIStream* TMMCustomAVIFile::Streams(int index)
{
    FindStreams();
    return index >= 0 && index < int(streams_.size()) ? streams_[size_t(index)] : nullptr;
}

TMMAVIStream* TMMCustomAVIFile::CreateStream(const avi::StreamInfo& info)
{
    FindStreams();
    // Space is reserved before the stream is created, so the push_back after the creation cannot
    // fail and lose the new object.
    streams_.reserve(streams_.size() + 1);
    avi::Stream* handle = nullptr;
    CheckAVIError(Handle()->CreateStream(info, handle));
    TMMAVIStream* stream = TMMAVIStream::CreateFromHandle(handle);
    handle->Release();
    streams_.push_back(stream);
    stream->AddRef(); // the caller's
    return stream;
}

TMMAVIStream* TMMCustomAVIFile::CreateVideoStream(int32_t framesPerSecond, const std::string& name)
{
    avi::StreamInfo info;
    info.type = avi::kStreamVideo;
    info.scale = 1;
    info.rate = uint32_t(framesPerSecond);
    avi::SetStreamName(info, name);
    return CreateStream(info);
}

const avi::FileInfo& TMMCustomAVIFile::FileInformation()
{
    if (!info_) {
        avi::FileInfo info;
        CheckAVIError(Handle()->Info(info));
        info_ = info;
    }
    return *info_;
}

} // namespace orv::media
