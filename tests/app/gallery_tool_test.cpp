// orvrc-gallery pictures the splash window too, at its built-in picture's
// size (400 x 240 and a 4-pixel border).
#include "support/run_tool.h"
#include "support/test_files.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(GalleryTool, PicturesTheSplashWindow)
{
    orvtest::ScratchFolder folder;
    const orvtest::ProcessResult run = orvtest::RunProgram(ORVRC_GALLERY, {folder.path(), "Tsplash1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage picture(QString::fromStdString(folder.file("Tsplash1.png")));
    EXPECT_EQ(picture.size(), QSize(408, 248)) << run.err;
    EXPECT_EQ(orvtest::readFile(folder.file("gallery.txt")), "Tsplash1.png 408 248\n");
}
