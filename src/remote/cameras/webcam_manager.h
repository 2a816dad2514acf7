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
// its waits and polling at once and frees it once nothing of it runs.
#pragma once

#include "remote/cameras/camera_types.h"
#include "remote/cameras/remote_webcam.h"
#include "remote/cameras/camera_list.h"
#include "remote/protocol/command_port.h"
#include "remote/protocol/remote_helper.h"
#include "remote/protocol/reply_header.h"
#include "remote/settings/config_record.h"
#include "remote/settings/extra1_record.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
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
    // Writes the reply's payload to remcams.def in the data folder, whatever
    // the status.
    int32_t FetchCameraDefs();
    void StartAll();
    void StopAll();
    void SetAlarms(bool on);
    void SetTimer(bool on);
    // Ends a waiting command of the manager or of any camera at once (830).
    void AbortCommands();

    // Builds the cameras from remcams.def (nothing when it is missing):
    // records with empty names are skipped; cameras named in ignore.cam of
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
    // A copy of the camera's last decoded picture; null when it has none.
    QImage GetThumbnail(int32_t cameraNumber) const;

    const QImage& CameraOfflineBanner() const { return banner_; }
    const CameraTypeList& CameraTypes() const { return types_; }
    // Index of the camera type of this name (case-insensitive), or -1.
    int FindCameraType(const std::string& name) const { return types_.Find(name); }

    const std::string& DataFolder() const { return dataFolder_; }
    const ConfigRecord& Config() const { return config_; }
    uint32_t RefreshInterval() const { return refreshInterval_; }
    tremoteorvhelper& Helper() { return *helper_; }

    // A camera's successful picture reply: decode, keep, tell the owner.
    void HandlePictureReply(const ReplyHeader& header, const std::vector<uint8_t>& payload);

    // True while a command of the manager or a camera waits, or the change
    // callback runs.
    bool InUse() const;

private:
    friend struct ManagerDeleter;
    void LoadCameraTypes();
    void Shutdown();

    std::string dataFolder_;
    ConfigRecord config_;
    std::unique_ptr<tremoteorvhelper> helper_;
    std::unique_ptr<CommandPort> commands_;
    twebcamlist1<tremotewebcam> cameras_;
    std::vector<QImage> pictures_;
    uint32_t refreshInterval_;
    CameraChangeCallback onChange_;
    CameraTypeList types_;
    std::vector<std::string> ignoreList_;
    QImage banner_;
    int dispatching_ = 0;
    bool disposing_ = false;
};

} // namespace orv
