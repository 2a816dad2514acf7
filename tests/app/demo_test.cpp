// tools/demo.sh as `./dev demo` runs it with no display: the client runs
// offscreen against the simulated host and its screenshot shows the main
// window at the size the demo set (1000 x 640), not the size the window
// takes when the screen is too small for it.
#include "child_process.h"
#include "support/test_files.h"

#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

TEST(Demo, TheScreenshotShowsTheWindowAtTheSizeTheDemoSets)
{
    orvtest::ScratchFolder folder;
    const std::string shot = folder.file("demo.png");
    const std::string bindir = QFileInfo(QString::fromStdString(orvtest::ClientProgram())).absolutePath().toStdString();
    orvtest::ChildProcess demo({"/bin/bash", ORVRC_DEMO_SCRIPT, bindir},
                               {{"DISPLAY", std::nullopt},
                                {"WAYLAND_DISPLAY", std::nullopt},
                                {"ORVRC_DEMO_SECONDS", "2"},
                                {"ORVRC_DEMO_SHOT", shot},
                                {"ORVRC_DEMO_HOSTLOG", folder.file("host.log")},
                                {"TMPDIR", folder.path()}},
                               folder.file("stderr.txt"));
    ASSERT_TRUE(demo.started());
    const auto exit = demo.waitForExit(120000);
    ASSERT_TRUE(exit.has_value()) << orvtest::readFile(folder.file("stderr.txt"));
    EXPECT_TRUE(exit->exited && exit->code == 0) << orvtest::readFile(folder.file("stderr.txt"));
    const QImage picture(QString::fromStdString(shot));
    ASSERT_FALSE(picture.isNull()) << orvtest::readFile(folder.file("stderr.txt"));
    EXPECT_EQ(picture.size(), QSize(1000, 640));
}
