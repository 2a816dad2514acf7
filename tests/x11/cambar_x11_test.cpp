// The client program run whole on the private display with
// ORVRC_CAMBAR=left: its camera bar docks at the left edge, 100 wide, the
// desktop's work area keeps that strip free, and gets it back when the
// client ends.
#include "app/child_process.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "x11_peek.h"

#include <csignal>
#include <gtest/gtest.h>

using orvtest::waitUntil;

TEST(CameraBarX11, TheClientsBarDocksWhereTheSwitchSaysAndReservesTheEdge)
{
    orvtest::ScratchHome home;
    orvtest::X11Peek peek;
    ASSERT_TRUE(waitUntil([&] { return peek.WorkArea() == "0,0,1024,768"; }, 10000)) << peek.WorkArea();
    const std::string errorFile = home.file("stderr.txt");
    orvtest::ChildProcess client({orvtest::ClientProgram()},
                                 {{"ORVRC_CAMBAR", "left"}, {"ORVRC_QUIT_AFTER_MS", "120000"}, {"QT_QPA_PLATFORM", "xcb"}},
                                 errorFile);
    ASSERT_TRUE(client.started());
    ASSERT_TRUE(waitUntil(
        [&] { return orvtest::readFile(errorFile).find("orvrc: camera bar opened: left\n") != std::string::npos; },
        120000))
        << orvtest::readFile(errorFile);
    EXPECT_TRUE(waitUntil([&] { return peek.WorkArea() == "100,0,924,768"; }, 10000))
        << peek.WorkArea() << "\n" << orvtest::readFile(errorFile);
    client.signal(SIGTERM);
    const auto exit = client.waitForExit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_TRUE(exit->exited && exit->code == 0) << orvtest::readFile(errorFile);
    EXPECT_TRUE(waitUntil([&] { return peek.WorkArea() == "0,0,1024,768"; }, 10000)) << peek.WorkArea();
}
