// fuzz-links: orv_fuzz_host orv_fuzz_support orv_remote orv_net orv_platform
// The camera list as the manager loads it at Connect: remcams.def in the data
// folder and ignore.cam in the program folder, then every camera as the main
// window shows it (shown positions, name, links, type, functions).
//
// Input: one piece, ignore.cam; the rest, remcams.def.
#include "fuzz/support/fuzz_env.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/host_rig.h"
#include "remote/cameras/remote_webcam.h"

using namespace orvfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    HostRig rig(0);
    WriteFile(ProgramFolder() + "/ignore.cam", in.piece());
    WriteFile(rig.manager().DataFolder() + "/remcams.def", in.rest());
    orv::tremotewebcammanager& manager = rig.manager();
    manager.LoadCameraList();
    for (int32_t shown = 0; shown < manager.GetShownCount(); ++shown)
        (void)manager.GetCameraNumber(shown);
    for (int32_t n = 1; n <= manager.GetCount(); ++n) {
        const orv::tremotewebcam& camera = *manager.GetCamera(n);
        const orv::CameraRecord& record = camera.Record();
        (void)camera.GetPictureUrl();
        (void)camera.GetHomepageUrl();
        (void)camera.GetConfigPageUrl();
        (void)record.StatusText();
        (void)manager.FindCameraType(record.TypeName());
        for (int f = 1; f <= 16; ++f)
            (void)record.UserFunctions().Entry(f);
    }
    return 0;
}
