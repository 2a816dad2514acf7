// fuzz-links: orv_fuzz_support orv_remote orv_platform
// A camera-type file ("*.CDF") as the program reads it: the camera manager
// loads every type of the program folder and finds them by name; the type
// editor loads one file, shows every field and saves it under the type's
// name. A record saved as it was loaded reads back the same.
#include "fuzz/support/fuzz_env.h"
#include "remote/cameras/camera_type_file.h"
#include "remote/cameras/camera_types.h"

#include <cstdlib>

using namespace orvfuzz;
using L = orv::CameraTypeLayout;

namespace {

constexpr orv::StringField kTexts[] = {
    L::TypeName,     L::SnapshotUrl,     L::MotionImageUrl,   L::HomepageUrl,   L::ConfigUrl,     L::SmallSizeUrl,
    L::MediumSizeUrl, L::LargeSizeUrl,   L::LowQualityUrl,    L::NormalQualityUrl, L::HighQualityUrl, L::PanLeftUrl,
    L::PanRightUrl,  L::PanUpUrl,        L::PanDownUrl,       L::PanHomeUrl,    L::ZoomInUrl,     L::ZoomOutUrl,
    L::FocusNearUrl, L::FocusFarUrl,     L::FocusAutoUrl,     L::ChannelSelectUrl, L::PresetUrl};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string folder = FreshFolder("types");
    WriteFile(folder + "/Fuzzed.CDF", bytes);
    WriteFile(folder + "/second.cdf", bytes);

    orv::CameraTypeList types;
    types.Load(folder);
    for (const std::string& name : types.Names())
        (void)types.Find(name);

    orv::CameraTypeRecord record;
    try {
        record = orv::ReadCameraTypeFile(folder + "/Fuzzed.CDF");
    } catch (const orv::CameraTypeFileError&) {
        return 0; // "File read error"
    }
    for (const orv::StringField& field : kTexts)
        (void)record.Text(field);
    (void)record.Flag(L::VariableSizeImages);
    (void)record.Flag(L::VariableQualityImages);
    (void)record.Flag(L::MultiChannel);
    (void)record.PresetCount();
    (void)record.ChannelCount();
    (void)record.MotionProtocol();
    const orv::UserFunctionTable functions = record.Functions();
    for (int n = 1; n <= 16; ++n) {
        orv::UserFunctionTable copy = functions;
        copy.SetEntry(n, functions.Entry(n));
        if (!(copy == functions))
            std::abort(); // an entry written back as read must keep its bytes
    }
    std::string saveName = orv::CameraTypeFileName(record.Name());
    if (saveName.empty())
        saveName = "unnamed.CDF";
    const std::string saved = FreshFolder("saved") + "/" + saveName;
    orv::WriteCameraTypeFile(saved, record);
    if (!(orv::ReadCameraTypeFile(saved) == record))
        std::abort(); // a record saved as loaded must read back the same
    return 0;
}
