// fuzz-links: orv_platform
// A JPEG picture through the project's decoder, at the scale and output
// the input chooses, within a picture budget as the camera manager sets it.
//
// Input: the scale (1 byte), the output and budget (1 byte), the picture.
#include "fuzz/support/fuzz_input.h"
#include "platform/jpeg/jpeg_codec.h"

using namespace orvfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    static constexpr orv::JpegScale kScales[] = {orv::JpegScale::Full, orv::JpegScale::Half,
                                                 orv::JpegScale::Quarter, orv::JpegScale::Eighth};
    static constexpr orv::JpegOutput kOutputs[] = {orv::JpegOutput::Colour, orv::JpegOutput::Grayscale,
                                                   orv::JpegOutput::Quantised236};
    orv::JpegDecodeOptions options;
    options.scale = kScales[in.pick(4)];
    const uint8_t choice = in.byte();
    options.output = kOutputs[choice % 3];
    // The manager's budget: what all cameras' pictures may take (1 GiB), or a
    // budget nearly used up by other cameras.
    options.maxPictureBytes = (choice & 0x80) ? int64_t{1} << 20 : int64_t{1} << 30;
    int lastPercent = -1;
    options.progress = [&](int percent) { lastPercent = percent; };
    const std::string jpeg = in.rest();
    std::string error;
    const QImage picture = orv::DecodeJpeg(jpeg, options, &error);
    if (!picture.isNull())
        (void)picture.pixel(picture.width() - 1, picture.height() - 1);
    return 0;
}
