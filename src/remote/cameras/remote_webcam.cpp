#include "remote/cameras/remote_webcam.h"

#include "net/tcp_port.h"
#include "platform/guard.h"
#include "remote/cameras/camera_list_files.h"
#include "remote/cameras/webcam_manager.h"
#include "remote/protocol/request_codes.h"

namespace orv {

tremotewebcam::tremotewebcam(tremotewebcammanager& manager, const CameraRecord& record, int32_t cameraNumber)
    : manager_(manager),
      number_(cameraNumber),
      record_(record),
      pollPort_(std::make_unique<TnetTcpPort>()),
      commands_(std::make_unique<CommandPort>(manager.Helper())),
      alive_(std::make_shared<bool>(true))
{
    timer_.SetEnabled(false);
    timer_.SetInterval(manager.RefreshInterval());
    timer_.SetOnTimer([this] { HandleTimer(); });
}

tremotewebcam::~tremotewebcam()
{
    *alive_ = false;
    active_ = false;
    timer_.SetEnabled(false);
    manager_.Polls().Leave(*this);
    manager_.Helper().CancelRequestOn(*pollPort_);
    if (pollInFlight_)
        manager_.Polls().End();
    commands_.reset();
}

void tremotewebcam::SetEchoValues(int32_t echo1, int32_t echo2)
{
    echo1_ = echo1;
    echo2_ = echo2;
}

void tremotewebcam::SendPictureRequest()
{
    RequestArguments args;
    args.camera = number_;
    args.a = echo1_;
    args.b = echo2_;
    std::shared_ptr<bool> alive = alive_;
    manager_.Helper().SendRequest(RequestPicture, args,
                                  [this, alive](const ReplyHeader& h, std::vector<uint8_t>& p) {
                                      if (*alive)
                                          HandlePictureReply(h, p);
                                  },
                                  *pollPort_);
    pollInFlight_ = true;
}

void tremotewebcam::SetActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    if (!active) {
        timer_.SetEnabled(false);
        manager_.Polls().Leave(*this);
        return;
    }
    // A reply still out (the camera was switched off and on again while it
    // travelled) re-arms the timer itself; a second request on the busy
    // port would take its events away.
    if (pollInFlight_ || !manager_.Polls().Take(*this))
        return;
    try {
        SendPictureRequest();
    } catch (...) {
        active_ = false;
        manager_.Polls().End();
        throw;
    }
}

bool tremotewebcam::StartPollTurn()
{
    if (!active_ || pollInFlight_)
        return false;
    try {
        SendPictureRequest();
        return true;
    } catch (const std::exception&) {
        // As a failed start at the timer: another try one interval later.
        timer_.SetEnabled(true);
        return false;
    }
}

void tremotewebcam::HandlePictureReply(const ReplyHeader& header, std::vector<uint8_t>& payload)
{
    pollInFlight_ = false;
    // The place goes to the next camera in line before this reply is looked at.
    manager_.Polls().End();
    if (!active_)
        return;
    if (header.Status() == StatusSuccess) {
        StoreStatus(header);
        const bool fresh = header.NoNewPicture() == 0;
        if (fresh)
            picture_ = std::move(payload); // the request's, which goes after this call
        newPicture_ = true;
        // The owner's failure goes to the application's handler; polling goes on.
        std::shared_ptr<bool> alive = alive_;
        const bool handled = RunGuarded([&] { manager_.HandlePictureReply(header, fresh ? picture_ : payload); });
        if (!*alive)
            return;
        if (!handled)
            newPicture_ = false;
    }
    // The owner may have switched the camera off from the change callback.
    if (active_)
        timer_.SetEnabled(true);
}

void tremotewebcam::HandleTimer()
{
    timer_.SetEnabled(false);
    if (!active_ || pollInFlight_ || !manager_.Polls().Take(*this))
        return; // in line: its turn sends the request
    try {
        SendPictureRequest();
    } catch (const std::exception&) {
        // Polling must not stop for good on one failed start (nor put up a
        // box every interval): it tries again one interval later.
        manager_.Polls().End();
        timer_.SetEnabled(true);
    }
}

void tremotewebcam::StoreStatus(const ReplyHeader& header)
{
    running_ = header.Running();
    control_ = header.Control();
    event_ = header.EventFlag();
    noNewPicture_ = header.NoNewPicture();
    echo1_ = header.Echo1();
    echo2_ = header.Echo2();
    patrol_ = header.Patrol();
    monitorMode_ = header.MonitorMode();
}

void tremotewebcam::RunCommand(int32_t code, int32_t argE)
{
    RequestArguments args;
    args.camera = number_;
    args.e = argE;
    commands_->SendRequestAndWait(code, args);
}

void tremotewebcam::SetMonitorMode(int mode)
{
    int32_t code;
    switch (mode) {
    case 255: code = RequestMonitorMode255; break;
    case 254: code = RequestMonitorMode254; break;
    case 0: code = RequestMonitorMode0; break;
    default: return;
    }
    if (commands_->Busy())
        return;
    RunCommand(code);
    running_ = 1;
    monitorMode_ = static_cast<uint8_t>(mode);
}

void tremotewebcam::Stop()
{
    if (commands_->Busy())
        return;
    RunCommand(RequestStopCamera);
    running_ = 0;
}

void tremotewebcam::SetPatrol(bool on)
{
    // The flag itself follows the next picture reply.
    if (on == (patrol_ != 0))
        return;
    RunCommand(on ? RequestPatrolOn : RequestPatrolOff);
}

void tremotewebcam::SendPtzCommand(int32_t code)
{
    if (code < RequestPanLeft || code > RequestAutoFocus)
        return;
    RunCommand(code);
}

void tremotewebcam::GotoPreset(int32_t preset)
{
    RunCommand(RequestGotoPreset, preset);
}

void tremotewebcam::RunExtraFunction(int32_t n)
{
    if (n < 1 || n > 16)
        return;
    RunCommand(RequestExtraFunction, n);
}

void tremotewebcam::FetchFileList(std::vector<std::string>& lines)
{
    if (commands_->Busy())
        return;
    RunCommand(RequestFileList);
    const std::vector<uint8_t>& data = commands_->ReplyData();
    lines = SplitTextLines(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

bool tremotewebcam::LoadPicture(std::vector<uint8_t>& jpeg) const
{
    if (newPicture_)
        jpeg = picture_;
    return newPicture_;
}

std::string tremotewebcam::GetPictureUrl() const
{
    return "http://" + record_.Address() + "/" + record_.PicturePath();
}

std::string tremotewebcam::GetHomepageUrl() const
{
    return "http://" + record_.Address() + "/" + record_.HomePath();
}

std::string tremotewebcam::GetConfigPageUrl() const
{
    return "http://" + record_.Address() + "/" + record_.ConfigPath();
}

} // namespace orv
