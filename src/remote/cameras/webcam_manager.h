// The camera manager: the client's model of one connection to a host.
//
// It logs in, fetches the host's camera list into remcams.def, builds one
// tremotewebcam per listed camera, keeps each camera's last picture decoded
// and tells its owner about every successful picture reply through the
// change callback. It also holds the camera types of the program folder and
// the "Camera Offline" banner.
//
// A manager may be asked to go away while one of its commands waits (the
// wait pumps every message). Free it only through its ManagerPtr: that ends
// its waits and polling at once and frees it once nothing of it runs (from
// the event loop once no wait runs, or at the latest when the application
// object goes). The manager owns its cameras (through its list), its command
// port and its helper; the helper owns the requests.
#pragma once

#include "platform/jpeg/jpeg_codec.h"
#include "remote/cameras/camera_types.h"
#include "remote/cameras/poll_turns.h"
#include "remote/cameras/remote_webcam.h"
#include "remote/cameras/camera_list.h"
#include "remote/protocol/command_outcome.h"
#include "remote/protocol/command_port.h"
#include "remote/protocol/picture_memory.h"
#include "remote/protocol/remote_helper.h"
#include "remote/protocol/reply_header.h"
#include "remote/settings/config_record.h"
#include "remote/settings/extra1_record.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// Called with the header and payload of every successful picture reply.
using CameraChangeCallback = std::function<void(const ReplyHeader& header, const std::vector<uint8_t>& payload)>;

class tremotewebcammanager;

struct ManagerDeleter {
    void operator()(tremotewebcammanager* manager) const;
};
using ManagerPtr = std::unique_ptr<tremotewebcammanager, ManagerDeleter>;

class tremotewebcammanager {
public:
    // Makes the data folder when missing (a failure is reported, creation
    // goes on), copies the settings and loads the camera types of the
    // program folder, which throws "Too many camera defs" past 600.
    static ManagerPtr Create(const std::string& dataFolder, const ConfigRecord& config,
                             const Extra1Record& extra1, CameraChangeCallback onChange);

    tremotewebcammanager(const std::string& dataFolder, const ConfigRecord& config, const Extra1Record& extra1,
                         CameraChangeCallback onChange);
    // Frees the cameras (dropping their requests), the port and the helper.
    // Use ManagerPtr, which defers this while the manager is in use.
    ~tremotewebcammanager();
    tremotewebcammanager(const tremotewebcammanager&) = delete;
    tremotewebcammanager& operator=(const tremotewebcammanager&) = delete;

    // Host-wide commands; each waits for its reply. Login and FetchCameraDefs
    // return the reply's status (828 when another command of the manager is
    // still waiting: the call is then ignored).
    int32_t Login();
    // A reply that came whole (whatever the host's status) replaces
    // remcams.def in the data folder atomically and is kept as the list the
    // cameras are built from; a reply that did not (no reply, cut short,
    // aborted) leaves the file and the list as they were. A file that cannot
    // be written leaves its text (path and reason) in CameraListWriteError.
    int32_t FetchCameraDefs();
    // Login and FetchCameraDefs for a caller that shows the outcome: the
    // status and its text, also when the request cannot start at all.
    CommandOutcome TryLogin();
    CommandOutcome TryFetchCameraDefs();
    // Why the last list received could not be stored; "" when it was.
    const std::string& CameraListWriteError() const { return listWriteError_; }
    // Why LoadCameraList could not read ignore.cam (every camera is then
    // shown); empty when it could, or when there is none.
    const std::string& IgnoreListError() const { return ignoreListError_; }
    void StartAll();
    void StopAll();
    void SetAlarms(bool on);
    void SetTimer(bool on);
    // Ends a waiting command of the manager or of any camera at once (830).
    void AbortCommands();
    // True while a host-wide command (login, list, start or stop all,
    // alarms, timer) waits: another one now would be ignored.
    bool CommandBusy() const { return commands_->Busy(); }

    // Builds the cameras from the list just received, else from remcams.def
    // (nothing when it is missing): records with empty names are skipped; cameras named in ignore.cam of
    // the program folder are created but get shown index -1. The caller
    // redraws its camera grid afterwards.
    void LoadCameraList();
    // Shown cameras poll, ignored ones do not.
    void ActivateAll();
    // Every camera stops polling; nothing is sent, requests out finish.
    void DeactivateAll();

    int32_t GetCount() const { return cameras_.GetCount(); }
    // Camera by 1-based number; null outside 1..count.
    tremotewebcam* GetCamera(int32_t number) const;
    int32_t GetRunningCount() const;
    int32_t GetShownCount() const;
    // Number of the camera at a shown position; -1 outside 0..shown count-1.
    int32_t GetCameraNumber(int32_t shownIndex) const;
    // The camera's last picture for a place of the screen `place` pixels
    // large (empty: its own size), as QImage::Format_RGB32, which the screen
    // draws as it is. It is decoded from the camera's JPEG when first asked
    // for, at the smallest scale whose result covers the largest place asked
    // for since ForgetPlaces, and kept: later asks, from any place that the
    // kept decode covers, get it again. Null while the camera has no picture
    // that decoded; a picture that does not decode, or would take the
    // cameras' pictures past the budget, leaves the previous one.
    QImage GetThumbnail(int32_t cameraNumber, QSize place = {});
    // The size of the camera's picture as sent, once decoded; empty before.
    QSize PictureSize(int32_t cameraNumber) const;
    // The places pictures are shown at have changed (a resize, another page
    // or thumbnail size): each camera's next decode covers only the places
    // asked for from now on.
    void ForgetPlaces();

    const QImage& CameraOfflineBanner() const { return banner_; }
    const CameraTypeList& CameraTypes() const { return types_; }
    // Index of the camera type of this name (case-insensitive), or -1.
    int FindCameraType(const std::string& name) const { return types_.Find(name); }

    const std::string& DataFolder() const { return dataFolder_; }
    const ConfigRecord& Config() const { return config_; }
    uint32_t RefreshInterval() const { return refreshInterval_; }
    tremoteorvhelper& Helper() { return *helper_; }
    // The cameras' turns at picture requests, bounded from the open-file
    // limit at the manager's creation.
    PollTurns& Polls() { return polls_; }
    const PollTurns& Polls() const { return polls_; }

    // A camera's successful picture reply: its new picture is decoded when
    // first asked for (GetThumbnail); the owner is told.
    void HandlePictureReply(const ReplyHeader& header, const std::vector<uint8_t>& payload);

    // The most bytes the cameras' pictures may take together: the decoded
    // pictures, the JPEG bytes each camera keeps and the picture replies on
    // their way (a reply that would pass it is refused as a bad reply).
    static constexpr int64_t kDefaultPictureBudget = PictureMemory::kDefaultBudget;
    void SetPictureBudget(int64_t bytes) { memory_.SetBudget(bytes); }
    const PictureMemory& Memory() const { return memory_; }
    // The decoded pictures' bytes.
    int64_t PictureBytes() const { return pictureBytes_; }

    // True while a command of the manager or a camera waits, or the change
    // callback runs.
    bool InUse() const;

private:
    friend struct ManagerDeleter;
    void LoadCameraTypes();
    // Ends polling and every waiting command (they complete with 830).
    void Shutdown();

    std::string dataFolder_;
    ConfigRecord config_;
    PictureMemory memory_; // outlives the helper's requests, which count against it
    std::unique_ptr<tremoteorvhelper> helper_;
    std::unique_ptr<CommandPort> commands_;
    PollTurns polls_;                     // outlives the cameras, which leave it as they go
    twebcamlist1<tremotewebcam> cameras_; // owns the cameras
    // A camera's decoded picture.
    struct Decoded {
        QImage bitmap;
        JpegScale scale = JpegScale::Full; // of bitmap
        QSize size;                        // of the picture as sent
        QSize place;                       // the largest place asked for since ForgetPlaces
        bool current = false;              // the camera's latest JPEG was decoded (or tried)
        int64_t jpegBytes = 0;             // held by the camera's JPEG
    };
    void Decode(const tremotewebcam& camera, Decoded& decoded);
    std::vector<Decoded> pictures_;
    int64_t pictureBytes_ = 0; // held by pictures_
    uint32_t refreshInterval_;
    CameraChangeCallback onChange_;
    CameraTypeList types_;
    std::vector<std::string> ignoreList_;
    std::optional<std::vector<uint8_t>> receivedList_; // the last whole list fetched
    std::string listWriteError_;
    std::string ignoreListError_;
    QImage banner_;
    int dispatching_ = 0;
};

} // namespace orv
