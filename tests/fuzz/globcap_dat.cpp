// fuzz-links: orv_fuzz_support orv_remote orv_platform
// "globcap.dat" as the program reads it: the Preferences dialog loads the
// record and shows its fields and preview (the template expanded, the font
// made); the pictures are captioned with it (expanded, planned and drawn).
#include "fuzz/support/fuzz_env.h"
#include "remote/captions/draw_picture_caption.h"
#include "remote/captions/expand_caption.h"
#include "remote/captions/global_caption_record.h"
#include "remote/captions/picture_captioner.h"
#include "platform/jpeg/jpeg_codec.h"

#include <stdexcept>

using namespace orvfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartQt();
    const std::string path = FreshFolder("captions") + "/globcap.dat";
    WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    orv::GlobalCaptionRecord record;
    try {
        record = orv::LoadGlobalCaptionRecord(path);
    } catch (const std::runtime_error&) {
        return 0;
    }
    (void)record.FontName();
    (void)orv::ColorFromColorValue(record.FontColor());
    (void)orv::ColorFromColorValue(record.BackgroundColor());
    (void)orv::CaptionFont(record);
    try {
        (void)orv::ExpandCaption(record.CaptionTemplate(), "Gate", "10.0.0.7", 45000.5);
    } catch (const orv::CaptionError&) {
        // the preview says why
    }
    // A picture of the camera, captioned as the main window does.
    QImage picture(64, 48, orv::kBitmapFormat);
    picture.fill(Qt::gray);
    orv::PictureCaptioner captioner;
    record.SetCaptionsOn(true);
    captioner.Draw(picture, record, "Gate", "10.0.0.7", 45000.5);
    captioner.Draw(picture, record, "Gate", "10.0.0.7", 0);
    return 0;
}
