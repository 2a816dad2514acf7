// A host that announces more cameras than the process may have files open:
// the client polls every one of them, a few dozen connections at a time,
// and nothing fails.
#include "main_window_fixture.h"
#include "support/scoped_state.h"

#include <sys/resource.h>

using namespace orv;
using orvtest::MainWindowTest;

TEST_F(MainWindowTest, AThousandCamerasAreAllPolledWithinTheOpenFileLimit)
{
    const int count = 1100;
    std::vector<orvfake::FakeCamera> cameras;
    for (int n = 1; n <= count; ++n)
        cameras.push_back(orvfake::NamedCamera("Camera " + std::to_string(n)));
    host.setCameras(cameras);
    host.setLogLimit(100);
    useHost(false, 20);
    // The host serves from this process: its connections count too.
    orvtest::ScopedResourceLimit files(RLIMIT_NOFILE, 1024);
    ASSERT_TRUE(files.active()) << "the open-file limit could not be set";
    Torvmain& w = start();
    connect();
    ASSERT_TRUE(w.Manager());
    ASSERT_EQ(w.Manager()->GetCount(), count);
    int polled = 0;
    const bool all = orvtest::waitUntil([&] {
        polled = 0;
        for (int n = 1; n <= count; ++n)
            polled += w.Manager()->GetCamera(n)->NewPicture() ? 1 : 0;
        return polled == count || !messages.empty();
    }, 60000);
    EXPECT_TRUE(all && polled == count) << polled << " of " << count << " cameras polled";
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(w.ToolButton4->Caption(), "Connected");
}
