// fuzz-links: orv_fuzz_support orv_remote orv_platform
// A local MJPEG recording as the player reads it: frame after frame to the
// end with the progress, a rewind, and the first frames again.
#include "fuzz/support/fuzz_env.h"
#include "remote/recordings/local_mjpeg_reader.h"
#include "remote/recordings/recording_error.h"

#include <cstdint>
#include <string>

using namespace orvfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FreshFolder("recording") + "/2023031512.MJPG";
    WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        orv::tmjpgfilereader reader(path);
        double frameTime = 0;
        while (reader.ReadNextFrame(frameTime))
            (void)reader.GetPercent();
        reader.Reset();
        for (int i = 0; i < 2 && reader.ReadNextFrame(frameTime); ++i)
            (void)reader.GetPercent();
    } catch (const orv::RecordingError&) {
        // "Error in input file": the player reports it and stops
    }
    return 0;
}
