// fuzz-links: orv_fuzz_support orv_app orv_remote orv_platform
// The mask editor's files as it reads them: "mask.bmp" into the 320 x 240
// mask, and the camera's last picture (lastpic.jpg) under it, turned half a
// turn when the camera is upside down; then the masked pixels shown.
//
// Input: the flags (1 byte: bit 0 half turn, bit 1 the bytes are the
// picture), then the file.
#include "app/mask_file.h"
#include "fuzz/support/fuzz_env.h"
#include "fuzz/support/fuzz_input.h"

#include <cstdlib>

using namespace orvfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartQt();
    FuzzInput in(data, size);
    const uint8_t flags = in.byte();
    const std::string folder = FreshFolder("mask");
    const std::string file = in.rest();
    QImage mask, background;
    if (flags & 2) {
        WriteFile(folder + "/lastpic.jpg", file);
        mask = orv::LoadMaskFile(folder + "/mask.bmp");
        background = orv::LoadMaskBackground(folder + "/lastpic.jpg", flags & 1);
    } else {
        WriteFile(folder + "/mask.bmp", file);
        mask = orv::LoadMaskFile(folder + "/mask.bmp");
        background = orv::LoadMaskBackground(folder + "/lastpic.jpg", flags & 1);
    }
    if (mask.size() != QSize(orv::kMaskWidth, orv::kMaskHeight) ||
        background.size() != QSize(orv::kMaskWidth, orv::kMaskHeight))
        std::abort(); // the editor paints on exactly 320 x 240
    QImage shown = background.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < orv::kMaskHeight; ++y)
        for (int x = 0; x < orv::kMaskWidth; ++x)
            if (mask.pixel(x, y) == orv::kMaskedColour)
                shown.setPixel(x, y, orv::kMaskedColour);
    return 0;
}
