// One camera of the host: its record, its picture polling and its commands.
//
// An active camera polls its latest picture (request 700) on its own timer:
// the first request goes out at activation, and each reply re-arms the timer,
// so at most one picture request is in flight and the next one starts one
// refresh interval after the last reply. Commands run on a second port of
// their own and wait for their reply (see CommandPort).
#pragma once

#include "platform/ttimer.h"
#include "remote/cameras/camera_record.h"
#include "remote/protocol/command_port.h"
#include "remote/protocol/reply_header.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class TnetTcpPort;
class tremotewebcammanager;

class tremotewebcam {
public:
    // Created inactive, its timer off. Cameras belong to their manager.
    tremotewebcam(tremotewebcammanager& manager, const CameraRecord& record, int32_t cameraNumber);
    // Drops its running requests without calling back.
    ~tremotewebcam();
    tremotewebcam(const tremotewebcam&) = delete;
    tremotewebcam& operator=(const tremotewebcam&) = delete;

    // Polling. Activating sends the first picture request at once (or, when
    // the previous one is still out, lets its reply re-arm the timer); an
    // error starting it propagates and the camera stays inactive. While the
    // manager's cameras have as many requests out as it allows, the request
    // waits its turn instead (PollTurns). Deactivating stops the timer and
    // leaves the line; a reply still out is then dropped.
    void SetActive(bool active);
    bool Active() const { return active_; }
    bool PollInFlight() const { return pollInFlight_; }
    // Its turn has come after waiting in line: sends the picture request.
    // False when it could not start (the camera then tries again one
    // interval later).
    bool StartPollTurn();
    // The time from a reply to the next picture request, in ms.
    uint32_t PollInterval() const { return timer_.Interval(); }

    // Commands; each waits for the host's reply, whose status is not
    // reported. A command while another of this camera waits is ignored.
    void SetMonitorMode(int mode);     // 255, 254 or 0; others ignored
    void Stop();
    void SetPatrol(bool on);
    void SendPtzCommand(int32_t code); // 719..728; others ignored
    void GotoPreset(int32_t preset);
    void RunExtraFunction(int32_t n);  // 1..16; others ignored
    // The names of the camera's recordings on the host, one a line.
    void FetchFileList(std::vector<std::string>& lines);
    bool CommandBusy() const { return commands_->Busy(); }
    // Ends a command wait of this camera at once (830).
    void AbortCommand() { commands_->Abort(); }

    // The last JPEG picture: copied into jpeg when a picture reply has come
    // (the new-picture flag); returns that flag, which stays set.
    bool LoadPicture(std::vector<uint8_t>& jpeg) const;
    const std::vector<uint8_t>& Picture() const { return picture_; }
    bool NewPicture() const { return newPicture_; }

    // "http://" + camera address + "/" + the page's path.
    std::string GetPictureUrl() const;
    std::string GetHomepageUrl() const;
    std::string GetConfigPageUrl() const;

    int32_t CameraNumber() const { return number_; }
    const CameraRecord& Record() const { return record_; }
    CameraRecord& Record() { return record_; }

    // State of the last successful picture reply (the status block), except
    // where commands set it themselves.
    uint8_t Running() const { return running_; }
    void SetRunning(uint8_t running) { running_ = running; }
    uint8_t Control() const { return control_; }
    uint8_t EventFlag() const { return event_; }
    void SetEventFlag(uint8_t flag) { event_ = flag; }
    uint8_t NoNewPicture() const { return noNewPicture_; }
    int32_t Echo1() const { return echo1_; }
    int32_t Echo2() const { return echo2_; }
    void SetEchoValues(int32_t echo1, int32_t echo2);
    uint8_t Patrol() const { return patrol_; }
    uint8_t MonitorMode() const { return monitorMode_; }

    // Header and payload of the last command reply.
    const ReplyHeader& LastCommandReply() const { return commands_->LastReply(); }
    const std::vector<uint8_t>& ReplyData() const { return commands_->ReplyData(); }

    // For the main window: position among the shown cameras (-1 = ignored),
    // the shown-slot mapping kept at this list position, the selected mark.
    int32_t ShownIndex() const { return shownIndex_; }
    void SetShownIndex(int32_t i) { shownIndex_ = i; }
    int32_t ShownSlotTarget() const { return shownSlotTarget_; }
    void SetShownSlotTarget(int32_t i) { shownSlotTarget_ = i; }
    uint8_t Selected() const { return selected_; }
    void SetSelected(uint8_t s) { selected_ = s; }

    // The picture reply (a new picture is taken out of `payload`) and the
    // refresh timer.
    void HandlePictureReply(const ReplyHeader& header, std::vector<uint8_t>& payload);
    void HandleTimer();

private:
    void SendPictureRequest();
    void StoreStatus(const ReplyHeader& header);
    void RunCommand(int32_t code, int32_t argE = 0);

    tremotewebcammanager& manager_;
    int32_t number_;
    CameraRecord record_;
    std::unique_ptr<TnetTcpPort> pollPort_;
    std::unique_ptr<CommandPort> commands_;
    TTimer timer_;
    std::vector<uint8_t> picture_;
    bool active_ = false;
    bool pollInFlight_ = false;
    bool newPicture_ = false;
    uint8_t running_ = 0, control_ = 0, event_ = 0, noNewPicture_ = 0, patrol_ = 0, monitorMode_ = 0;
    int32_t echo1_ = 0, echo2_ = 0;
    int32_t shownIndex_ = -1, shownSlotTarget_ = 0;
    uint8_t selected_ = 0;
    std::shared_ptr<bool> alive_;
};

} // namespace orv
