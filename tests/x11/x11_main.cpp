// The main of the desktop tests: a private X display with a window manager,
// then the Qt application on the xcb platform, then the tests.
// --screen=WIDTHxHEIGHT sets the display's size (1024x768 by default).
#include "x11_session.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    bool listing = false;
    std::string screen = "1024x768";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
        if (std::strncmp(argv[i], "--screen=", 9) == 0)
            screen = argv[i] + 9;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    std::unique_ptr<orvtest::X11Session> session;
    if (!listing) {
        session = std::make_unique<orvtest::X11Session>(screen);
        if (!session->error().empty()) {
            std::fprintf(stderr, "test_x11: %s\n", session->error().c_str());
            return 1;
        }
    }
    setenv("QT_QPA_PLATFORM", listing ? "offscreen" : "xcb", 1);
    int rc = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        rc = RUN_ALL_TESTS();
    }
    return rc;
}
