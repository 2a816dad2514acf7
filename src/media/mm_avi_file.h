// The AVI file component: a file of the AVI file layer opened by name with
// an access and a share mode, and the stream objects of the open file.
// Opening always makes a new file, which takes the place of any file of its
// name only when closed (Discard drops it): see platform/avi/avi_file.h for
// what a file holds at every step.
#pragma once

#include "media/mm_avi_stream.h"
#include "media/mm_component.h"
#include "platform/avi/avi_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::media {

enum class TMMAccessMode { amRead, amWrite, amReadWrite };
enum class TMMShareMode { smNone, smRead, smWrite, smReadWrite };

class TMMCustomAVIFile : public TMMNonVisualComponent {
public:
    explicit TMMCustomAVIFile(QObject* owner = nullptr);
    // Closes the file; a failure to finish it cannot be thrown from here and
    // goes to the application's exception handler.
    ~TMMCustomAVIFile() override;

    const std::string& FileName() const { return fileName_; }
    // A new name closes the open file first.
    void SetFileName(const std::string& fileName);
    TMMAccessMode AccessMode() const { return accessMode_; }
    void SetAccessMode(TMMAccessMode mode) { accessMode_ = mode; }
    TMMShareMode ShareMode() const { return shareMode_; }
    void SetShareMode(TMMShareMode mode) { shareMode_ = mode; }

    // share flag | access flag | create, as Open passes it.
    uint32_t OpenMode() const;

    // The open file; raises EMMAVIError "File not opened" when there is none.
    avi::File* Handle() const;
    bool IsOpen() const { return handle_ != nullptr; }

    // Opens (creates) FileName; the new file replaces the open one, whose
    // stream objects are released first.
    void Open();
    // Releases every stream object, then finishes and releases the file;
    // raises EMMAVIError when finishing failed (the file is then dropped).
    void Close();
    // Releases every stream object, then drops the file unfinished: an old
    // file of its name stays as it was. Nothing when none is open.
    void Discard();

    // The stream objects of the open file, found on first need.
    int StreamCount();
    TMMAVIStream* Streams(int index);

    // A new stream described by info, added to the list and returned with a
    // second reference, the caller's.
    TMMAVIStream* CreateStream(const avi::StreamInfo& info);
    // A video stream of framesPerSecond frames per second (scale 1) named
    // name (at most 63 characters of it).
    TMMAVIStream* CreateVideoStream(int32_t framesPerSecond, const std::string& name);

    // The open file's information, read once.
    const avi::FileInfo& FileInformation();

private:
    void FindStreams();
    void ReleaseStreams();
    avi::AviResult ReleaseFile();

    std::string fileName_;
    TMMAccessMode accessMode_ = TMMAccessMode::amRead;
    TMMShareMode shareMode_ = TMMShareMode::smNone;
    avi::File* handle_ = nullptr;
    std::vector<TMMAVIStream*> streams_;
    bool streamsFound_ = false;
    std::optional<avi::FileInfo> info_;
};

class TMMAVIFile : public TMMCustomAVIFile {
public:
    using TMMCustomAVIFile::TMMCustomAVIFile;
};

} // namespace orv::media
