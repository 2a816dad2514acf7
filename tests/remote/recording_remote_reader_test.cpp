// The reader of recordings on the host, against the simulated host: opening,
// frames with their times, positions through every request, names cut to
// 32 characters, and replies that break off.
#include "camera_test_fixture.h"
#include "fakes/fake_recordings.h"
#include "platform/jpeg/jpeg_codec.h"
#include "remote/recordings/recording_error.h"
#include "remote/recordings/remote_mjpeg_reader.h"

#include <QTimer>

using namespace orv;
using orvfake::Fault;
using orvfake::FaultAction;

namespace {

constexpr const char* kName = "2005062014.MJPG";

class RemoteReader : public orvtest::CameraHostTest {
protected:
    // Registers five generated frames for camera 1 under kName on the simulated host, then
    // connects.
    void SetUp() override
    {
        CameraHostTest::SetUp();
        orvfake::FrameInfo camera;
        camera.camera = 1;
        camera.cameraName = "Camera 1";
        frames = orvfake::GenerateRecording(kName, camera, 5, orvfake::SolidColourPictures());
        host.addRecording(1, kName, frames);
        Connect();
    }

    // By default the reader is opened at index 1 of a two-name list, which is kName.
    std::unique_ptr<tremmjpgfilereader> Open(std::vector<std::string> names = {"other.MJPG", kName}, int index = 1)
    {
        return std::make_unique<tremmjpgfilereader>(*manager, std::move(names), index, 1);
    }

    // Filters the host's log to requests that arrived whole with the given code, so partly sent
    // requests are not counted.
    std::vector<orvfake::LoggedRequest> Sent(int code) const
    {
        std::vector<orvfake::LoggedRequest> out;
        for (const auto& r : host.requests())
            if (r.complete && r.request.code == code)
                out.push_back(r);
        return out;
    }

    std::vector<orvfake::RecordedFrame> frames;
};

} // namespace

TEST_F(RemoteReader, AFileTheHostCannotOpenIsNotFound)
{
    // Index 0 names a recording the host lacks, while 5 and -1 fall outside the list. All three
    // send a request and fail.
    for (int index : {0, 5, -1}) { // a name the host lacks, and indexes outside the list
        try {
            Open({"2001010100.MJPG"}, index);
            ADD_FAILURE() << index << ": opened";
        } catch (const RecordingError& e) {
            EXPECT_STREQ(e.what(), "File not found") << index;
        }
    }
    const auto opens = Sent(737);
    ASSERT_EQ(opens.size(), 3u);
    EXPECT_EQ(opens[0].request.text, "2001010100.MJPG");
    // When the index is out of range, the request still goes out, with empty text.
    EXPECT_EQ(opens[1].request.text, "");
    EXPECT_EQ(opens[0].request.camera, 1);
}

// For each of the five frames, the test checks the bytes, the stamp digits, the position (which
// rises by one per frame) and that the picture decodes at the generated size.
TEST_F(RemoteReader, FramesComeWithTheirTimesAndTheHostsPosition)
{
    auto reader = Open();
    EXPECT_EQ(reader->FileName(), kName);
    EXPECT_EQ(reader->GetPosition(), 0);
    for (size_t i = 0; i < frames.size(); ++i) {
        double time = -1;
        const auto frame = reader->ReadFrame(time);
        ASSERT_TRUE(frame) << i;
        EXPECT_EQ(*frame, frames[i].jpeg) << i;
        EXPECT_EQ(orvfake::TimestampDigits(time), orvfake::TimestampDigits(frames[i].time)) << i;
        EXPECT_EQ(reader->GetPosition(), int(i) + 1);
        EXPECT_EQ(DecodeJpeg(*frame).size(), QSize(32, 24));
    }
    // At the end: nothing, and the frame time stays as it was.
    double time = 123.5;
    EXPECT_EQ(reader->ReadFrame(time), std::nullopt);
    EXPECT_EQ(time, 123.5);
    EXPECT_EQ(reader->GetPosition(), 5); // the host's 808 reply reports its position too

    // Every request with this code must carry the recording's name and camera 1.
    for (const auto& r : Sent(738)) {
        EXPECT_EQ(r.request.text, kName);
        EXPECT_EQ(r.request.camera, 1);
    }
}

// The steps run in order on one reader. After each, the reader's position and the host's own
// position for the recording must agree. Step back at 0 stays at 0, and a seek to 99 stops at the
// last position, 5.
TEST_F(RemoteReader, PositionsThroughStepSeekAndRewind)
{
    auto reader = Open();
    const struct {
        const char* step;
        std::function<void()> run;
        int position;
    } steps[] = {
        {"seek end", [&] { reader->SeekEnd(); }, 5},
        {"step back", [&] { reader->StepBack(); }, 4},
        {"seek 2", [&] { reader->SeekFrame(2); }, 2},
        {"rewind", [&] { reader->Rewind(); }, 0},
        {"step back at 0", [&] { reader->StepBack(); }, 0},
        {"seek past the end", [&] { reader->SeekFrame(99); }, 5},
        {"seek 3", [&] { reader->SeekFrame(3); }, 3},
    };
    for (const auto& s : steps) {
        s.run();
        EXPECT_EQ(reader->GetPosition(), s.position) << s.step;
        EXPECT_EQ(host.recordingPosition(1, kName), s.position) << s.step;
    }
    double time = 0;
    const auto frame = reader->ReadFrame(time);
    ASSERT_TRUE(frame);
    // After seek 3, the next frame read is frames[3]. This shows the position counts the frames
    // already passed, starting from 0.
    EXPECT_EQ(*frame, frames[3].jpeg);
    // The last request of this code carries frame 3. The counts that follow fix how many requests
    // of each other code the seven steps sent.
    EXPECT_EQ(Sent(742).back().request.f, 3);
    EXPECT_EQ(Sent(739).size(), 2u);
    EXPECT_EQ(Sent(740).size(), 1u);
    EXPECT_EQ(Sent(741).size(), 1u);
}

TEST_F(RemoteReader, ALongNameIsSentCutTo32Characters)
{
    const std::string longName = "2005062015-with-a-rather-long-name.MJPG"; // 39 characters
    ASSERT_GT(longName.size(), 32u);
    // The host stores the recording only under the name's first 32 characters, so reading works
    // only if the name is cut before it is sent.
    host.addRecording(1, longName.substr(0, 32), frames);
    auto reader = Open({longName}, 0);
    double time = 0;
    EXPECT_TRUE(reader->ReadFrame(time));
    for (const auto& r : host.requests()) {
        if (r.request.code != 737 && r.request.code != 738)
            continue;
        EXPECT_EQ(r.request.text, longName.substr(0, 32));
        // The length byte must read 32, not 39.
        EXPECT_EQ(uint8_t(r.raw[92]), 32); // the length byte of the text field
    }
}

// The faults apply in turn, one to each read. The first two end the reply early: the read gives
// nothing and the time keeps its value, -1.
TEST_F(RemoteReader, AReplyThatBreaksOffEndsReadingQuietly)
{
    auto reader = Open();
    host.addFault({.code = 738, .action = FaultAction::CloseDuringPayload});
    double time = -1;
    EXPECT_EQ(reader->ReadFrame(time), std::nullopt);
    EXPECT_EQ(time, -1);

    host.addFault({.code = 738, .action = FaultAction::CloseWithoutReply});
    EXPECT_EQ(reader->ReadFrame(time), std::nullopt);

    // A frame cut short but announced as such comes whole from the wire and
    // simply does not decode.
    host.addFault({.code = 738, .action = FaultAction::TruncatedJpeg});
    const auto cut = reader->ReadFrame(time);
    ASSERT_TRUE(cut);
    EXPECT_TRUE(DecodeJpeg(*cut).isNull());

    // The reader goes on with the host's next frame.
    const auto next = reader->ReadFrame(time);
    ASSERT_TRUE(next);
    // Getting frames[3] here shows the host's position moved on by one for each of the three
    // faulted reads.
    EXPECT_EQ(*next, frames[3].jpeg);
}

TEST_F(RemoteReader, ACommandWhileAnotherWaitsIsIgnored)
{
    auto reader = Open();
    // The 300 ms delay keeps the first read waiting long enough for the zero-delay timer to fire
    // inside that wait.
    host.addFault({.code = 738, .delayMs = 300});
    bool nestedRan = false;
    // The value starts as "unset" so that a nested read returning nothing can be told apart from
    // one that never ran.
    std::optional<std::string> nested = std::string("unset");
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(reader->Busy());
        double t = 7;
        nested = reader->ReadFrame(t);
        EXPECT_EQ(t, 7);
        reader->SeekEnd();
        nestedRan = true;
    });
    double time = 0;
    const auto frame = reader->ReadFrame(time);
    // nestedRan can be true only if ReadFrame keeps processing events while it waits.
    ASSERT_TRUE(nestedRan);
    EXPECT_EQ(nested, std::nullopt);
    ASSERT_TRUE(frame);
    EXPECT_EQ(*frame, frames[0].jpeg);
    EXPECT_FALSE(reader->Busy());
    // Only one read request and no request for the nested SeekEnd reached the host, and the
    // position reflects the single frame read.
    EXPECT_EQ(Sent(738).size(), 1u);
    EXPECT_EQ(Sent(741).size(), 0u);
    EXPECT_EQ(reader->GetPosition(), 1);
}
