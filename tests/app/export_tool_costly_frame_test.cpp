// orvrc-export takes the decoder's limits as every other path does: a frame
// whose scans would walk too many blocks is skipped as a frame that does not
// decode, instead of holding the tool for seconds.
#include "fakes/fake_recordings.h"
#include "platform/jpeg/jpeg_codec.h"
#include "support/avi_test_support.h"
#include "support/progressive_jpeg.h"
#include "support/run_tool.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

TEST(ExportTool, AFrameOfTooManyScansIsSkipped)
{
    orvtest::ScratchFolder dir;
    // 8,192 x 4,096 grey: a DC scan and 254 refinements of the whole band,
    // each walking all 524,288 blocks, in about 70 KB.
    orvtest::ProgressiveJpegShape shape;
    shape.width = 8192;
    shape.height = 4096;
    shape.scans = orvtest::GreyDcThenRefinements(255);
    std::vector<orvfake::RecordedFrame> frames(3);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(orv::EncodeJpeg(avitest::Frame(i, 8, 6), 95, frames[size_t(i)].jpeg));
    frames[1].jpeg = orvtest::ZeroProgressiveJpeg(shape);
    ASSERT_TRUE(orvtest::writeFile(dir.file("in.mjpg"), orvfake::MjpegFileBytes(frames)));

    const orvtest::ProcessResult result =
        orvtest::RunProgram(ORVRC_EXPORT, {"avi", dir.file("in.mjpg"), dir.file("out.avi")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "2\n");
}
