// fuzz-links: orv_fuzz_host orv_fuzz_support orv_remote orv_net orv_platform
// The host's replies to the reader of a recording on the host, as the
// player drives it: the open (737) in the constructor, then the player's
// steps (read a frame, step back, rewind, go to the end, seek), each one
// request answered over loopback by the next reply of the input.
//
// Input: one piece of steps (a byte each: 0 read, 1 back, 2 rewind, 3 end,
// 4 seek one on; none: read until no frame comes), then one piece per reply.
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/host_rig.h"
#include "remote/recordings/recording_error.h"
#include "remote/recordings/remote_mjpeg_reader.h"

#include <memory>

using namespace orvfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const std::string steps = in.piece().substr(0, 32);
    const std::vector<std::string> replies = in.pieces();

    HostRig rig;
    for (const std::string& reply : replies)
        rig.expectReply({reply});
    std::unique_ptr<orv::tremmjpgfilereader> reader;
    try {
        reader = std::make_unique<orv::tremmjpgfilereader>(
            rig.manager(), std::vector<std::string>{"2023031512.MJPG", "2023031513.MJPG"}, 0, 1);
    } catch (const orv::RecordingError&) {
        return 0; // "File not found": the player says so and stops
    }
    double frameTime = 0;
    if (steps.empty()) {
        for (size_t i = 0; i < replies.size() && reader->ReadFrame(frameTime); ++i) {
        }
    }
    for (const char step : steps) {
        switch (static_cast<uint8_t>(step) % 5) {
        case 0: (void)reader->ReadFrame(frameTime); break;
        case 1: reader->StepBack(); break;
        case 2: reader->Rewind(); break;
        case 3: reader->SeekEnd(); break;
        default: reader->SeekFrame(reader->GetPosition() + 1); break;
        }
    }
    return 0;
}
