#include "remote/cameras/webcam_manager.h"

#include "net/tcp_port.h"
#include "platform/application.h"
#include "platform/jpeg/jpeg_codec.h"
#include "platform/program_folder.h"
#include "remote/cameras/camera_list_files.h"
#include "remote/cameras/offline_banner.h"
#include "platform/files/ensure_directory.h"
#include "platform/files/join_path.h"
#include "remote/protocol/request_codes.h"

#include <QTimer>
#include <filesystem>
#include <fstream>

namespace orv {

namespace {

constexpr const char* kCameraListFile = "remcams.def";
constexpr const char* kIgnoreFile = "ignore.cam";

} // namespace

ManagerPtr tremotewebcammanager::Create(const std::string& dataFolder, const ConfigRecord& config,
                                        const Extra1Record& extra1, CameraChangeCallback onChange)
{
    return ManagerPtr(new tremotewebcammanager(dataFolder, config, extra1, std::move(onChange)));
}

tremotewebcammanager::tremotewebcammanager(const std::string& dataFolder, const ConfigRecord& config,
                                           const Extra1Record&, CameraChangeCallback onChange)
    : dataFolder_(dataFolder), config_(config)
{
    EnsureDirectory(dataFolder_);
    helper_ = std::make_unique<tremoteorvhelper>(config_.HostAddress(), config_.HostPort(), config_.UserName(),
                                                 config_.Password(), config_.ThirdLoginString());
    commands_ = std::make_unique<CommandPort>(*helper_);
    refreshInterval_ = static_cast<uint32_t>(config_.EffectiveRefreshInterval());
    onChange_ = std::move(onChange);
    LoadCameraTypes();
    banner_ = DrawCameraOfflineBanner();
}

tremotewebcammanager::~tremotewebcammanager()
{
    for (int32_t i = 0; i < cameras_.GetCount(); ++i) {
        try {
            delete cameras_.Get(i);
        } catch (...) {
        }
    }
    cameras_.Clear();
    commands_.reset();
    helper_.reset();
}

void tremotewebcammanager::LoadCameraTypes()
{
    types_.Load(ProgramFolder());
}

int32_t tremotewebcammanager::Login()
{
    return commands_->SendRequestAndWait(RequestLogin, RequestArguments{}).Status();
}

int32_t tremotewebcammanager::FetchCameraDefs()
{
    if (commands_->Busy())
        return StatusInProgress;
    const int32_t status = commands_->SendRequestAndWait(RequestCameraList, RequestArguments{}).Status();
    // The list is written whatever the status: the file is the host's answer.
    const std::vector<uint8_t>& data = commands_->ReplyData();
    std::ofstream out(JoinPath(dataFolder_, kCameraListFile), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return status;
}

void tremotewebcammanager::StartAll()
{
    commands_->SendRequestAndWait(RequestStartAll, RequestArguments{});
}

void tremotewebcammanager::StopAll()
{
    if (commands_->Busy())
        return;
    // The cameras count as stopped from the moment the request goes out;
    // picture replies during the wait may say otherwise.
    for (int32_t i = 0; i < cameras_.GetCount(); ++i)
        cameras_.Get(i)->SetRunning(0);
    commands_->SendRequestAndWait(RequestStopAll, RequestArguments{});
}

void tremotewebcammanager::SetAlarms(bool on)
{
    commands_->SendRequestAndWait(on ? RequestAlarmsOn : RequestAlarmsOff, RequestArguments{});
}

void tremotewebcammanager::SetTimer(bool on)
{
    commands_->SendRequestAndWait(on ? RequestTimerOn : RequestTimerOff, RequestArguments{});
}

void tremotewebcammanager::AbortCommands()
{
    commands_->Abort();
    for (int32_t i = 0; i < cameras_.GetCount(); ++i)
        cameras_.Get(i)->AbortCommand();
}

void tremotewebcammanager::LoadCameraList()
{
    const std::string path = JoinPath(dataFolder_, kCameraListFile);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return;
    ignoreList_ = ReadIgnoreList(JoinPath(ProgramFolder(), kIgnoreFile));
    int32_t shown = GetShownCount();
    for (const CameraRecord& record : ReadCameraDefinitions(path)) {
        if (record.Name().empty())
            continue;
        pictures_.emplace_back();
        auto* camera = new tremotewebcam(*this, record, cameras_.GetCount() + 1);
        const int32_t position = cameras_.Add(camera);
        camera->SetEchoValues(0, 0);
        if (!IsIgnored(ignoreList_, record.Name())) {
            camera->SetShownIndex(shown);
            cameras_.Get(shown)->SetShownSlotTarget(position);
            ++shown;
        } else {
            camera->SetShownIndex(-1);
        }
    }
}

void tremotewebcammanager::ActivateAll()
{
    for (int32_t i = 0; i < cameras_.GetCount(); ++i) {
        tremotewebcam* camera = cameras_.Get(i);
        camera->SetActive(camera->ShownIndex() >= 0);
    }
}

void tremotewebcammanager::DeactivateAll()
{
    for (int32_t i = 0; i < cameras_.GetCount(); ++i)
        cameras_.Get(i)->SetActive(false);
}

tremotewebcam* tremotewebcammanager::GetCamera(int32_t number) const
{
    if (number < 1 || number > cameras_.GetCount())
        return nullptr;
    return cameras_.Get(number - 1);
}

int32_t tremotewebcammanager::GetRunningCount() const
{
    int32_t n = 0;
    for (int32_t i = 0; i < cameras_.GetCount(); ++i)
        if (cameras_.Get(i)->Running())
            ++n;
    return n;
}

int32_t tremotewebcammanager::GetShownCount() const
{
    int32_t n = 0;
    for (int32_t i = 0; i < cameras_.GetCount(); ++i)
        if (cameras_.Get(i)->ShownIndex() >= 0)
            ++n;
    return n;
}

int32_t tremotewebcammanager::GetCameraNumber(int32_t shownIndex) const
{
    // Only the first "shown count" list positions carry a mapping.
    if (shownIndex < 0 || shownIndex >= GetShownCount())
        return -1;
    return cameras_.Get(shownIndex)->ShownSlotTarget() + 1;
}

QImage tremotewebcammanager::GetThumbnail(int32_t cameraNumber) const
{
    if (cameraNumber < 1 || size_t(cameraNumber) > pictures_.size())
        return {};
    return pictures_[size_t(cameraNumber) - 1];
}

void tremotewebcammanager::HandlePictureReply(const ReplyHeader& header, const std::vector<uint8_t>& payload)
{
    // The camera number comes from the host: a number outside the list
    // names no camera and the reply is dropped.
    const int32_t number = header.CameraNumber();
    if (number < 1 || number > cameras_.GetCount() || size_t(number) > pictures_.size())
        return;
    if (header.NoNewPicture() == 0) {
        QImage picture = DecodeJpeg(std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size()));
        if (!picture.isNull()) // a picture that does not decode keeps the previous one
            pictures_[size_t(number) - 1] = std::move(picture);
    }
    if (onChange_) {
        ++dispatching_;
        struct Leave {
            int& n;
            ~Leave() { --n; }
        } leave{dispatching_};
        onChange_(header, payload);
    }
}

bool tremotewebcammanager::InUse() const
{
    if (dispatching_ > 0 || commands_->Busy())
        return true;
    for (int32_t i = 0; i < cameras_.GetCount(); ++i)
        if (cameras_.Get(i)->CommandBusy())
            return true;
    return false;
}

void tremotewebcammanager::Shutdown()
{
    DeactivateAll();
    AbortCommands();
}

namespace {

void TryDelete(tremotewebcammanager* manager);

void PostTryDelete(tremotewebcammanager* manager, int delayMs)
{
    QTimer::singleShot(delayMs, [manager] { TryDelete(manager); });
}

// Frees the manager from the event loop, once no wait runs and nothing of
// the manager is on the stack.
void TryDelete(tremotewebcammanager* manager)
{
    Application& app = Application::instance();
    if (app.waitDepth() > 0) {
        app.whenNoWait([manager] { PostTryDelete(manager, 0); });
        return;
    }
    if (manager->InUse()) {
        PostTryDelete(manager, 10);
        return;
    }
    delete manager;
}

} // namespace

void ManagerDeleter::operator()(tremotewebcammanager* manager) const
{
    if (!manager || manager->disposing_)
        return;
    if (Application::instance().waitDepth() == 0 && !manager->InUse()) {
        delete manager;
        return;
    }
    // Still in use: end its polling and its waits now, free it later.
    manager->disposing_ = true;
    manager->Shutdown();
    PostTryDelete(manager, 0);
}

} // namespace orv
