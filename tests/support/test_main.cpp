// Shared main of every test binary on the offscreen platform (no display is
// ever needed): a QGuiApplication for the core's tests, a QApplication where
// the tests need widgets; then GoogleTest.
#ifdef ORV_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The version check and the mailing list reach a closed loopback port
    // (refused at once) unless a test points them at a peer of its own:
    // no test ever looks up the product's addresses.
    setenv("ORVRC_VERSION_URL", "http://127.0.0.1:1/orvrcver.txt", 0);
    setenv("ORVRC_MAIL_SERVER", "127.0.0.1:1", 0);
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
