#include "remote/cameras/webcam_manager.h"

#include "net/tcp_port.h"
#include "platform/application.h"
#include "platform/guard.h"
#include "platform/jpeg/jpeg_codec.h"
#include "platform/open_file_limit.h"
#include "platform/program_folder.h"
#include "remote/cameras/camera_list_files.h"
#include "remote/cameras/offline_banner.h"
#include "platform/files/atomic_file.h"
#include "platform/files/ensure_directory.h"
#include "platform/files/file_error.h"
#include "platform/files/join_path.h"
#include "remote/protocol/request_codes.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <filesystem>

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
    : dataFolder_(dataFolder), config_(config), polls_(PollTurns::LimitFor(OpenFileLimit()))
{
    cameras_.SetOwnsObjects(true);
    EnsureDirectory(dataFolder_);
    helper_ = std::make_unique<tremoteorvhelper>(config_.HostAddress(), config_.HostPort(), config_.UserName(),
                                                 config_.Password(), config_.ThirdLoginString());
    helper_->SetPictureMemory(&memory_);
    commands_ = std::make_unique<CommandPort>(*helper_);
    refreshInterval_ = static_cast<uint32_t>(config_.EffectiveRefreshInterval());
    onChange_ = std::move(onChange);
    LoadCameraTypes();
    banner_ = DrawCameraOfflineBanner();
}

tremotewebcammanager::~tremotewebcammanager()
{
    // The cameras and the command port drop their requests through the
    // helper, so they go first; a camera that goes starts no other one.
    polls_.Close();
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

CommandOutcome tremotewebcammanager::TryLogin()
{
    return RunCommand([this] { return Login(); });
}

CommandOutcome tremotewebcammanager::TryFetchCameraDefs()
{
    return RunCommand([this] { return FetchCameraDefs(); });
}

int32_t tremotewebcammanager::FetchCameraDefs()
{
    if (commands_->Busy())
        return StatusInProgress;
    const ReplyHeader reply = commands_->SendRequestAndWait(RequestCameraList, RequestArguments{});
    // Only a whole reply is the host's answer, whatever its status; part of a
    // list would cut the saved one short.
    if (!ReplyArrivedWhole(reply))
        return reply.Status();
    receivedList_ = commands_->ReplyData();
    listWriteError_.clear();
    try {
        ReplaceFileAtomically(JoinPath(dataFolder_, kCameraListFile), receivedList_->data(), receivedList_->size());
    } catch (const FileError& e) {
        listWriteError_ = e.what();
    }
    return reply.Status();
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
    std::vector<CameraRecord> records;
    if (receivedList_) {
        records = ParseCameraDefinitions(*receivedList_);
    } else {
        const std::string path = JoinPath(dataFolder_, kCameraListFile);
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            return;
        records = ReadCameraDefinitions(path);
    }
    // An ignore list that cannot be read hides no camera; the window says why.
    ignoreList_ = ReadIgnoreList(JoinPath(ProgramFolder(), kIgnoreFile), &ignoreListError_);
    int32_t shown = GetShownCount();
    for (const CameraRecord& record : records) {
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

QImage tremotewebcammanager::GetThumbnail(int32_t cameraNumber, QSize place)
{
    if (cameraNumber < 1 || cameraNumber > cameras_.GetCount() || size_t(cameraNumber) > pictures_.size())
        return {};
    Decoded& decoded = pictures_[size_t(cameraNumber) - 1];
    // An empty place is the picture's own size: no scale smaller than 1/1 covers it.
    constexpr int kWhole = 1 << 20;
    if (place.isEmpty())
        place = QSize(kWhole, kWhole);
    decoded.place = decoded.place.expandedTo(place);
    const bool covers = decoded.current && !decoded.bitmap.isNull()
                        && ScaleToCover(decoded.size, decoded.place) >= decoded.scale;
    if (!covers && (!decoded.current || !decoded.bitmap.isNull()))
        Decode(*cameras_.Get(cameraNumber - 1), decoded);
    return decoded.bitmap;
}

void tremotewebcammanager::Decode(const tremotewebcam& camera, Decoded& decoded)
{
    decoded.current = true;
    const std::vector<uint8_t>& jpeg = camera.Picture();
    if (jpeg.empty())
        return;
    // The new picture replaces this camera's own, within what the others leave.
    JpegDecodeOptions options;
    options.output = JpegOutput::Colour32;
    options.maxPictureBytes = memory_.Left() + decoded.bitmap.sizeInBytes();
    options.cover = decoded.place;
    QSize size;
    options.pictureSize = &size;
    QImage picture = DecodeJpeg(std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()), options);
    if (picture.isNull())
        return; // a picture that does not decode keeps the previous one
    pictureBytes_ += picture.sizeInBytes() - decoded.bitmap.sizeInBytes();
    memory_.Take(picture.sizeInBytes() - decoded.bitmap.sizeInBytes());
    decoded.scale = ScaleToCover(size, decoded.place);
    decoded.size = size;
    decoded.bitmap = std::move(picture);
}

QSize tremotewebcammanager::PictureSize(int32_t cameraNumber) const
{
    if (cameraNumber < 1 || size_t(cameraNumber) > pictures_.size())
        return {};
    return pictures_[size_t(cameraNumber) - 1].size;
}

void tremotewebcammanager::ForgetPlaces()
{
    for (Decoded& decoded : pictures_)
        decoded.place = QSize();
}

void tremotewebcammanager::HandlePictureReply(const ReplyHeader& header, const std::vector<uint8_t>& payload)
{
    // The camera number comes from the host: a number outside the list
    // names no camera and the reply is dropped.
    const int32_t number = header.CameraNumber();
    if (number < 1 || number > cameras_.GetCount() || size_t(number) > pictures_.size())
        return;
    // The camera holds the new JPEG (it counts against the memory from now
    // on); it is decoded when first asked for.
    if (header.NoNewPicture() == 0) {
        Decoded& decoded = pictures_[size_t(number) - 1];
        decoded.current = false;
        const int64_t kept = int64_t(cameras_.Get(number - 1)->Picture().capacity());
        memory_.Take(kept - decoded.jpegBytes);
        decoded.jpegBytes = kept;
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

// The managers given up while something of them still ran, owned here until
// nothing of them runs. A sweep frees them from the event loop once no wait
// runs; whatever is left when the application object goes (its loop ended
// inside a wait, say) is freed then, so that nothing outlives the program.
class RetiredManagers {
public:
    static RetiredManagers& instance()
    {
        static RetiredManagers retired;
        return retired;
    }

    void add(std::unique_ptr<tremotewebcammanager> manager)
    {
        if (!context_) {
            context_ = std::make_unique<QObject>();
            qAddPostRoutine(&RetiredManagers::freeAll);
        }
        managers_.push_back(std::move(manager));
        scheduleSweep(0);
    }

private:
    // After the waits have unwound, from the event loop: a deferred step runs
    // inside the last wait's end, where the manager may still be on the stack.
    void scheduleSweep(int delayMs)
    {
        if (sweepPosted_)
            return;
        sweepPosted_ = true;
        QTimer::singleShot(delayMs, context_.get(), [this] {
            sweepPosted_ = false;
            sweep();
        });
    }

    void sweep()
    {
        Application& app = Application::instance();
        if (app.waitDepth() > 0) {
            app.whenNoWait([this] { scheduleSweep(0); });
            return;
        }
        std::erase_if(managers_, [](const auto& manager) { return !manager->InUse(); });
        if (!managers_.empty())
            scheduleSweep(10);
    }

    static void freeAll()
    {
        RetiredManagers& retired = instance();
        std::vector<std::unique_ptr<tremotewebcammanager>> managers;
        managers.swap(retired.managers_);
        managers.clear();
        retired.context_.reset();
        retired.sweepPosted_ = false;
    }

    std::unique_ptr<QObject> context_; // the posted sweeps' context
    std::vector<std::unique_ptr<tremotewebcammanager>> managers_;
    bool sweepPosted_ = false;
};

} // namespace

void ManagerDeleter::operator()(tremotewebcammanager* manager) const
{
    if (!manager)
        return;
    std::unique_ptr<tremotewebcammanager> owned(manager);
    if (Application::instance().waitDepth() == 0 && !manager->InUse())
        return; // nothing of it runs: freed here
    // Still in use: it belongs to the retired list from now on; its polling
    // and its waits end now (a deleter must not throw: a failure is reported).
    RetiredManagers::instance().add(std::move(owned));
    RunGuarded([manager] { manager->Shutdown(); });
}

} // namespace orv
