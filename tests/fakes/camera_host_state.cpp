/*
 * Holds the simulated host's state and turns each parsed request into a reply. One mutex guards
 * credentials, camera slots and their per-slot runtime (frame sequence, recordings, received
 * commands); a second guards the picture sources and a per-camera cache of the last JPEG. answer()
 * decides the reply under mutex_ by dispatching on the request code, but a picture request only
 * records which frame is wanted; the JPEG is made afterwards in pictureFor() with mutex_ released.
 * Camera numbers, both in requests and in the test-facing methods, are 1-based among named slots
 * and are mapped to slot indexes by slotOf(). The two mutexes are never held at the same time.
 */
#include "fakes/camera_host_state.h"

#include "fakes/fake_windows1252.h"
#include "platform/jpeg/jpeg_codec.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace orvfake {
namespace {

enum Code : int32_t {
    kPicture = 700,
    kStartAll = 702,
    kStopAll = 703,
    kCameraList = 705,
    kMode255 = 707,
    kMode254 = 708,
    kMode0 = 709,
    kStopCamera = 710,
    kAlarmsOn = 713,
    kAlarmsOff = 714,
    kTimerOn = 715,
    kTimerOff = 716,
    kPatrolOn = 717,
    kPatrolOff = 718,
    kFirstPtz = 719, // pan left ... auto focus
    kLastPtz = 728,
    kPreset = 729,
    kLogin = 731,
    kListRecordings = 736,
    kOpenRecording = 737,
    kReadFrame = 738,
    kStepBack = 739,
    kRewind = 740,
    kSeekEnd = 741,
    kSeekFrame = 742,
    kExtraFunction = 743,
};

// Both names are read as Latin-1 and compared case-insensitively, so letters above 0x7F fold as
// well as ASCII ones.
bool SameName(const std::string& a, const std::string& b)
{
    return QString::fromLatin1(a.data(), qsizetype(a.size()))
               .compare(QString::fromLatin1(b.data(), qsizetype(b.size())), Qt::CaseInsensitive)
           == 0;
}

// A random value in 1..0x7FFFFFFF. It is never 0, so a client that echoes 0 as its second value
// never counts as having seen a frame.
int32_t NewSessionValue()
{
    std::random_device random;
    int32_t value = 0;
    while (value == 0)
        value = int32_t(random() & 0x7FFFFFFF);
    return value;
}

} // namespace

CameraHostState::CameraHostState() : session_(NewSessionValue())
{
    setCameras({NamedCamera("Camera 1"), NamedCamera("Camera 2")});
}

HostReply CameraHostState::withStatus(int32_t status)
{
    HostReply reply;
    reply.header.status = status;
    return reply;
}

// The picture is made after the lock is dropped, so encoding does not stall other connections'
// requests. payloadLength is set last so it matches whatever payload the handlers produced.
HostReply CameraHostState::answer(const HostRequest& request)
{
    bool wantsPicture = false;
    FrameInfo frame;
    HostReply reply;
    {
        std::lock_guard lock(mutex_);
        reply = answerLocked(request, wantsPicture, frame);
    }
    if (wantsPicture)
        reply.payload = pictureFor(frame);
    reply.header.camera = request.camera;
    reply.header.payloadLength = int32_t(reply.payload.size());
    return reply;
}

HostReply CameraHostState::answerLocked(const HostRequest& r, bool& wantsPicture, FrameInfo& frame)
{
    // Credentials are compared with their first 16 bytes only. For example, a stored user
    // "administrator_one" matches a request carrying "administrator_on".
    if (r.version != 1)
        return withStatus(kProtocolMismatch);
    // With loginOnly_ off, every request is checked; with it on, only the login request is, and
    // other codes pass unchecked.
    if ((!loginOnly_ || r.code == kLogin)
        && (r.user != user_.substr(0, 16) || r.password != password_.substr(0, 16)))
        return withStatus(kAuthorizationFailure);

    switch (r.code) {
    case kLogin:
        return withStatus(kOk);
    case kCameraList: {
        HostReply reply = withStatus(kOk);
        for (const FakeCamera& camera : slots_)
            reply.payload += BuildCameraRecord(camera);
        return reply;
    }
    case kStartAll:
    case kStopAll:
        for (FakeCamera& camera : slots_)
            camera.running = r.code == kStartAll;
        return withStatus(kOk);
    case kAlarmsOn:
    case kAlarmsOff:
        alarms_ = r.code == kAlarmsOn;
        return withStatus(kOk);
    case kTimerOn:
    case kTimerOff:
        scheduleTimer_ = r.code == kTimerOn;
        return withStatus(kOk);
    case kPicture:
        return pictureReply(r, wantsPicture, frame);
    case kListRecordings:
    case kOpenRecording:
    case kReadFrame:
    case kStepBack:
    case kRewind:
    case kSeekEnd:
    case kSeekFrame:
        return recordingReply(r);
    default:
        break;
    }

    // Camera commands are 707..710, 717..729 (patrol, PTZ, preset) and 743. Any other unhandled
    // code, such as 704 or 711, is answered illegal before the camera number is looked at.
    const bool cameraCommand = (r.code >= kMode255 && r.code <= kStopCamera)
                               || (r.code >= kPatrolOn && r.code <= kPreset) || r.code == kExtraFunction;
    if (!cameraCommand)
        return withStatus(kIllegalRequest);
    const int slot = slotOf(r.camera);
    if (slot < 0)
        return withStatus(kCamOutOfRange);
    FakeCamera& camera = slots_[size_t(slot)];
    switch (r.code) {
    case kMode255:
    case kMode254:
    case kMode0:
        // A mode command also starts a stopped camera.
        camera.monitorMode = r.code == kMode255 ? 255 : r.code == kMode254 ? 254 : 0;
        camera.running = true;
        return withStatus(kOk);
    case kStopCamera:
        camera.running = false;
        return withStatus(kOk);
    case kPatrolOn:
    case kPatrolOff:
        camera.patrol = r.code == kPatrolOn;
        return withStatus(kOk);
    case kExtraFunction:
        // The command is kept with its status even when e is outside 1..16 and the request is
        // refused.
        return kept(slot, r, withStatus(r.e >= 1 && r.e <= 16 ? kOk : kIllegalRequest));
    default: // pan, tilt, zoom, focus, preset: only kept
        return kept(slot, r, withStatus(camera.ptz ? kOk : kNotSupported));
    }
}

// Keeps at most kCameraCommandLimit entries per slot and drops the oldest once the limit is
// passed.
HostReply CameraHostState::kept(int slot, const HostRequest& r, HostReply reply)
{
    std::deque<CameraCommand>& commands = runtime_[size_t(slot)].commands;
    commands.push_back({r.code, r.e, reply.header.status});
    if (commands.size() > kCameraCommandLimit)
        commands.pop_front();
    return reply;
}

HostReply CameraHostState::pictureReply(const HostRequest& r, bool& wantsPicture, FrameInfo& frame)
{
    const int slot = slotOf(r.camera);
    if (slot < 0)
        return withStatus(kCamOutOfRange);
    const FakeCamera& camera = slots_[size_t(slot)];
    CameraRuntime& runtime = runtime_[size_t(slot)];
    HostReply reply = withStatus(kOk);
    ReplyHeader& h = reply.header;
    h.running = camera.running ? 1 : 0;
    h.control = camera.control;
    h.event = camera.event;
    h.patrol = camera.patrol ? 1 : 0;
    h.monitorMode = camera.monitorMode;
    h.echo2 = session_;
    // A stalled camera still gets its first frame (0 to 1), but never a later one. EveryPoll moves
    // on at each poll; Manual only bumps 0 to 1 so a first picture exists. Timed ignores
    // runtime.sequence.
    if (camera.running && !(camera.stalled && runtime.sequence > 0)) {
        if (advance_ == FrameAdvance::EveryPoll || (advance_ == FrameAdvance::Manual && runtime.sequence == 0))
            ++runtime.sequence;
    }
    const int sequence = currentSequence(slot);
    h.echo1 = sequence;
    // The client proves it has the current frame by echoing the frame number in a and the session
    // value in b. For example, stalled at frame 1, a poll with a = 1 and b = session_ gets "no new
    // picture".
    const bool seen = r.a == sequence && r.b == session_;
    // A camera that is not stalled and was already seen still gets its picture again when
    // repeatLatest_ is on.
    if (!camera.running || sequence == 0 || (seen && (camera.stalled || !repeatLatest_))) {
        h.noNewPicture = 1;
        return reply;
    }
    wantsPicture = true;
    frame.camera = r.camera;
    frame.cameraName = camera.name;
    frame.sequence = sequence;
    return reply;
}

HostReply CameraHostState::recordingReply(const HostRequest& r)
{
    const int slot = slotOf(r.camera);
    if (slot < 0)
        return withStatus(kCamOutOfRange);
    if (r.code == kListRecordings) {
        HostReply reply = withStatus(kOk);
        for (const Recording& recording : runtime_[size_t(slot)].recordings)
            reply.payload += recording.name + "\r\n";
        return reply;
    }
    Recording* recording = findRecording(slot, r.text);
    if (r.code == kOpenRecording) {
        if (!recording)
            return withStatus(kFileReadError);
        // Reopening an open recording rewinds it to 0.
        recording->open = true;
        recording->position = 0;
        return withStatus(kOk);
    }
    if (!recording || !recording->open)
        return withStatus(kIllegalRequest);
    const int count = int(recording->frames.size());
    int& position = recording->position;
    HostReply reply = withStatus(kOk);
    switch (r.code) {
    case kReadFrame:
        // Reading past the end leaves the position where it is and answers kNoData with no
        // payload; an empty recording answers kNoData at once.
        if (position >= count) {
            reply.header.status = kNoData;
            break;
        }
        reply.payload = recording->frames[size_t(position)].jpeg;
        reply.header.frameTime = recording->frames[size_t(position)].time;
        // The position reported in the header is the one after the read, i.e. the index of the
        // next frame.
        ++position;
        break;
    case kStepBack:
        position = std::max(0, position - 1);
        break;
    case kRewind:
        position = 0;
        break;
    case kSeekEnd:
        position = count;
        break;
    default: // kSeekFrame
        // For example, with 5 frames, f = 9 gives 5 (the end) and f = -2 gives 0.
        position = std::clamp(r.f, 0, count);
        break;
    }
    reply.header.position = position;
    return reply;
}

std::string CameraHostState::pictureFor(const FrameInfo& frame)
{
    std::lock_guard lock(pictureMutex_);
    auto cached = lastPicture_.find(frame.camera);
    // A repeated poll of the same frame, or several clients polling it, get identical bytes
    // without encoding again.
    if (cached != lastPicture_.end() && cached->second.first == frame.sequence)
        return cached->second.second;
    std::string jpeg = jpegSource_ ? jpegSource_(frame) : std::string();
    // An empty result from jpegSource_ falls back to encoding the picture source at the current
    // quality.
    if (jpeg.empty())
        orv::EncodeJpeg(source_(frame), quality_.load(), jpeg);
    lastPicture_[frame.camera] = {frame.sequence, jpeg};
    return jpeg;
}

int CameraHostState::slotOf(int number) const
{
    int seen = 0;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (!slots_[i].name.empty() && ++seen == number)
            return int(i);
    return -1;
}

int CameraHostState::currentSequence(int slot) const
{
    int sequence = runtime_[size_t(slot)].sequence;
    if (advance_ == FrameAdvance::Timed) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - advanceSince_).count();
        // For example, fps 10 and 2.5 s since setFrameAdvance() give 1 + 25 = 26. The cap keeps
        // the double-to-int conversion in range, and Timed always starts at frame 1.
        sequence = 1 + int(std::min(seconds * fps_, 2.0e9));
    }
    // A stalled camera never reports beyond frame 1, whatever the mode.
    return slots_[size_t(slot)].stalled ? std::min(sequence, 1) : sequence;
}

CameraHostState::Recording* CameraHostState::findRecording(int slot, const std::string& name)
{
    for (Recording& recording : runtime_[size_t(slot)].recordings)
        if (SameName(recording.name, name))
            return &recording;
    return nullptr;
}

void CameraHostState::setCredentials(const std::string& user, const std::string& password)
{
    const std::optional<std::string> userBytes = Windows1252FromUtf8(user);
    const std::optional<std::string> passwordBytes = Windows1252FromUtf8(password);
    // Conversion happens before the lock is taken. When both strings fail, the message names the
    // user name.
    if (!userBytes || !passwordBytes)
        throw std::invalid_argument("the " + std::string(userBytes ? "password" : "user name")
                                    + " holds a character the host protocol cannot carry");
    std::lock_guard lock(mutex_);
    user_ = *userBytes;
    password_ = *passwordBytes;
}

void CameraHostState::setCredentialsCheckedOnLoginOnly(bool loginOnly)
{
    std::lock_guard lock(mutex_);
    loginOnly_ = loginOnly;
}

void CameraHostState::setCameras(std::vector<FakeCamera> cameras)
{
    {
        std::lock_guard lock(mutex_);
        slots_ = std::move(cameras);
        // Replacing cameras also resets every frame sequence, recording and kept command.
        runtime_.assign(slots_.size(), CameraRuntime{});
    }
    // The picture cache is cleared under its own mutex after mutex_ is released, keeping the two
    // locks apart.
    std::lock_guard lock(pictureMutex_);
    lastPicture_.clear();
}

std::vector<FakeCamera> CameraHostState::cameraSlots() const
{
    std::lock_guard lock(mutex_);
    return slots_;
}

int CameraHostState::cameraCount() const
{
    std::lock_guard lock(mutex_);
    return int(std::count_if(slots_.begin(), slots_.end(), [](const FakeCamera& c) { return !c.name.empty(); }));
}

FakeCamera CameraHostState::camera(int number) const
{
    std::lock_guard lock(mutex_);
    const int slot = slotOf(number);
    if (slot < 0)
        throw std::out_of_range("no camera " + std::to_string(number));
    return slots_[size_t(slot)];
}

void CameraHostState::updateCamera(int number, const std::function<void(FakeCamera&)>& change)
{
    std::lock_guard lock(mutex_);
    const int slot = slotOf(number);
    if (slot < 0)
        throw std::out_of_range("no camera " + std::to_string(number));
    // change runs while mutex_ is held, so it must not call back into this object; std::mutex is
    // not recursive.
    change(slots_[size_t(slot)]);
}

std::vector<CameraCommand> CameraHostState::cameraCommands(int number) const
{
    std::lock_guard lock(mutex_);
    const int slot = slotOf(number);
    if (slot < 0)
        return {};
    const auto& commands = runtime_[size_t(slot)].commands;
    return std::vector<CameraCommand>(commands.begin(), commands.end());
}

void CameraHostState::clearCameraCommands()
{
    std::lock_guard lock(mutex_);
    for (CameraRuntime& runtime : runtime_)
        runtime.commands.clear();
}

bool CameraHostState::alarmsOn() const
{
    std::lock_guard lock(mutex_);
    return alarms_;
}

bool CameraHostState::scheduleTimerOn() const
{
    std::lock_guard lock(mutex_);
    return scheduleTimer_;
}

void CameraHostState::setPictureSource(PictureSource source)
{
    std::lock_guard lock(pictureMutex_);
    source_ = std::move(source);
    lastPicture_.clear();
}

void CameraHostState::setJpegSource(JpegSource source)
{
    std::lock_guard lock(pictureMutex_);
    jpegSource_ = std::move(source);
    lastPicture_.clear();
}

void CameraHostState::setFrameAdvance(FrameAdvance advance, double fps)
{
    std::lock_guard lock(mutex_);
    advance_ = advance;
    fps_ = fps;
    // The Timed clock restarts here; per-slot sequences are left as they were.
    advanceSince_ = std::chrono::steady_clock::now();
}

void CameraHostState::setRepeatLatestPicture(bool on)
{
    std::lock_guard lock(mutex_);
    repeatLatest_ = on;
}

void CameraHostState::advanceFrame(int camera)
{
    std::lock_guard lock(mutex_);
    const int slot = slotOf(camera);
    // In Timed mode this has no visible effect, since currentSequence() computes the frame from
    // the clock.
    if (slot >= 0)
        ++runtime_[size_t(slot)].sequence;
}

int CameraHostState::frameSequence(int camera) const
{
    std::lock_guard lock(mutex_);
    const int slot = slotOf(camera);
    return slot < 0 ? 0 : currentSequence(slot);
}

int32_t CameraHostState::sessionValue() const
{
    return session_;
}

void CameraHostState::setJpegQuality(int quality)
{
    // Atomic, so it needs no lock; pictureFor() reads it while mutex_ is not held.
    quality_ = quality;
}

void CameraHostState::addRecording(int camera, std::string name, std::vector<RecordedFrame> frames)
{
    std::lock_guard lock(mutex_);
    const int slot = slotOf(camera);
    if (slot < 0)
        throw std::out_of_range("no camera " + std::to_string(camera));
    runtime_[size_t(slot)].recordings.push_back(Recording{std::move(name), std::move(frames)});
}

void CameraHostState::addGeneratedRecording(int camera, std::string name, int frames)
{
    FrameInfo info;
    info.camera = camera;
    // camera() throws std::out_of_range for an unknown number before anything is generated.
    info.cameraName = this->camera(camera).name;
    PictureSource source;
    {
        std::lock_guard lock(pictureMutex_);
        // The source is copied so frames are generated without holding either mutex;
        // addRecording() then takes mutex_.
        source = source_;
    }
    addRecording(camera, name, GenerateRecording(name, info, frames, source));
}

int CameraHostState::recordingPosition(int camera, const std::string& name) const
{
    std::lock_guard lock(mutex_);
    const int slot = slotOf(camera);
    if (slot < 0)
        return -1;
    for (const Recording& recording : runtime_[size_t(slot)].recordings)
        if (SameName(recording.name, name))
            return recording.open ? recording.position : -1;
    return -1;
}

} // namespace orvfake
