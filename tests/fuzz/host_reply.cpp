// fuzz-links: orv_fuzz_host orv_fuzz_support orv_remote orv_net orv_platform
// A reply of the camera host, header and payload, as the program receives
// it: over a loopback connection, in chunks whose sizes the input chooses,
// to one of the program's own requests (a camera's picture poll, which the
// camera and the manager then take in; the login; the camera list, which
// the manager stores as remcams.def and builds its cameras from; a camera's
// recordings list; a camera command).
//
// Input: the exchange (1 byte), a reset flag (1 byte), the chunk sizes, then
// the reply bytes.
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/host_rig.h"
#include "remote/cameras/remote_webcam.h"
#include "remote/protocol/request_codes.h"

using namespace orvfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const size_t exchange = in.pick(5);
    const bool reset = in.flag();
    const std::vector<uint16_t> sizes = TakeChunkSizes(in);
    const std::string reply = in.rest();

    HostRig rig;
    rig.expectReply(CutIntoChunks(reply, sizes), reset);
    orv::tremotewebcam& camera = rig.camera();
    switch (exchange) {
    case 0: {
        camera.SetActive(true);
        PumpUntil([&] { return !camera.PollInFlight(); });

        std::vector<uint8_t> jpeg;
        camera.LoadPicture(jpeg);
        (void)rig.manager().GetThumbnail(1);
        camera.SetActive(false);
        break;
    }
    case 1:
        (void)rig.manager().TryLogin();
        break;
    case 2:
        if (rig.manager().TryFetchCameraDefs().Succeeded())
            rig.manager().LoadCameraList();
        for (int32_t i = 1; i <= rig.manager().GetCount(); ++i)
            (void)rig.manager().GetCamera(i)->Record().Name();
        break;
    case 3: {
        std::vector<std::string> lines;
        camera.FetchFileList(lines);
        break;
    }
    default:
        camera.SendPtzCommand(orv::RequestPanLeft);
        break;
    }
    return 0;
}
