// What the simulated camera host knows and how it answers each request:
// login, cameras and their state, pictures, recordings. Thread-safe; the
// server (FakeCameraHost) calls answer() from its connection threads while
// a test changes the state.
#pragma once

#include "fakes/fake_camera.h"
#include "fakes/fake_host_wire.h"
#include "fakes/fake_pictures.h"
#include "fakes/fake_recordings.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace orvfake {

// When a camera's frame sequence moves on.
enum class FrameAdvance {
    EveryPoll, // each picture request of a running camera gets the next frame
    Manual,    // only advanceFrame() moves it
    Timed,     // `fps` frames a second from the moment it was set
};

// A pan/tilt/zoom command (719..728), preset (729) or extra function (743)
// that a camera received, with the status the host answered.
struct CameraCommand {
    int32_t code = 0;
    int32_t e = 0;
    int32_t status = 0;
    friend bool operator==(const CameraCommand&, const CameraCommand&) = default;
};

struct HostReply {
    ReplyHeader header;
    std::string payload; // header.payloadLength is its size
};

class CameraHostState {
public:
    CameraHostState();
    virtual ~CameraHostState() = default;
    CameraHostState(const CameraHostState&) = delete;
    CameraHostState& operator=(const CameraHostState&) = delete;

    // The reply to one request (state changes included).
    HostReply answer(const HostRequest& request);

    // Login: user "admin", password "secret" unless set. Every request is
    // checked unless only the login request should be. Both are text as
    // typed (UTF-8), compared in the protocol's code page (Windows-1252);
    // a character it has no byte for raises std::invalid_argument.
    void setCredentials(const std::string& user, const std::string& password);
    void setCredentialsCheckedOnLoginOnly(bool loginOnly);

    // Camera slots in list order; slots with an empty name are unused.
    // Two cameras, "Camera 1" and "Camera 2", unless set.
    void setCameras(std::vector<FakeCamera> cameras);
    std::vector<FakeCamera> cameraSlots() const;
    int cameraCount() const;            // named slots
    FakeCamera camera(int number) const; // 1-based among named slots; throws when out of range
    void updateCamera(int number, const std::function<void(FakeCamera&)>& change);

    bool alarmsOn() const;

    // What camera `number` received of PTZ commands, presets and extra
    // functions, in order (the newest kCameraCommandLimit); none for a
    // camera that does not exist. setCameras() starts them afresh.
    static constexpr size_t kCameraCommandLimit = 10000;
    std::vector<CameraCommand> cameraCommands(int number) const;
    void clearCameraCommands();
    bool scheduleTimerOn() const;

    // Pictures: SolidColourPictures() at 32 x 24 and EveryPoll unless set.
    void setPictureSource(PictureSource source);
    // JPEG bytes sent as they are, instead of the picture source's (an empty
    // string or no function: the picture source's).
    using JpegSource = std::function<std::string(const FrameInfo&)>;
    void setJpegSource(JpegSource source);
    void setFrameAdvance(FrameAdvance advance, double fps = 0);
    // A poll that comes before a camera's next frame (it echoes the frame
    // it has) is answered "no new picture" unless this is on; on, it gets
    // the camera's latest picture again, and only a camera that is stopped
    // or stalled is answered "no new picture". Off unless set.
    void setRepeatLatestPicture(bool on);
    void advanceFrame(int camera);
    int frameSequence(int camera) const; // 0 before the first frame
    int32_t sessionValue() const;        // second echo value, never 0
    void setJpegQuality(int quality);

    // Recordings of a camera, listed in the order added; names are matched
    // without regard to case. The position of an opened recording is kept
    // across connections.
    void addRecording(int camera, std::string name, std::vector<RecordedFrame> frames);
    void addGeneratedRecording(int camera, std::string name, int frames);
    int recordingPosition(int camera, const std::string& name) const; // -1 unless open

private:
    struct Recording {
        std::string name;
        std::vector<RecordedFrame> frames;
        bool open = false;
        int position = 0;
    };
    struct CameraRuntime {
        int sequence = 0;
        std::vector<Recording> recordings;
        std::deque<CameraCommand> commands;
    };

    HostReply answerLocked(const HostRequest& request, bool& wantsPicture, FrameInfo& frame);
    HostReply pictureReply(const HostRequest& request, bool& wantsPicture, FrameInfo& frame);
    HostReply recordingReply(const HostRequest& request);
    std::string pictureFor(const FrameInfo& frame);
    int slotOf(int number) const; // -1 when out of range
    int currentSequence(int slot) const;
    Recording* findRecording(int slot, const std::string& name);
    static HostReply withStatus(int32_t status);
    HostReply kept(int slot, const HostRequest& request, HostReply reply); // a camera command, kept

    mutable std::mutex mutex_;
    std::string user_ = "admin", password_ = "secret";
    bool loginOnly_ = false;
    std::vector<FakeCamera> slots_;
    std::vector<CameraRuntime> runtime_; // parallel to slots_
    bool alarms_ = false, scheduleTimer_ = false;
    FrameAdvance advance_ = FrameAdvance::EveryPoll;
    bool repeatLatest_ = false;
    double fps_ = 0;
    std::chrono::steady_clock::time_point advanceSince_ = std::chrono::steady_clock::now();
    int32_t session_;
    std::atomic<int> quality_{80};

    std::mutex pictureMutex_; // taken after mutex_ is released; guards the two below
    PictureSource source_ = SolidColourPictures();
    JpegSource jpegSource_;
    std::map<int, std::pair<int, std::string>> lastPicture_; // slot -> (sequence, JPEG)
};

} // namespace orvfake
