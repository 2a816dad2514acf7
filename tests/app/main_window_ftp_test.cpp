// The main window's FTP component: present with its defaults, never driven.
#include "main_window_fixture.h"

using namespace orv;
using namespace orvtest;

TEST_F(MainWindowTest, TheFtpComponentStaysIdleWithItsDefaults)
{
    Torvmain& w = start();
    pumpFor(100); // time for anything that would drive it
    EXPECT_EQ(w.ftp.Action(), ftpIdle);
    EXPECT_EQ(w.ftp.RemotePort(), 21);
    EXPECT_EQ(w.ftp.RemoteHost(), "");
    EXPECT_EQ(w.ftp.RemotePath(), "");
    EXPECT_EQ(w.ftp.User(), "");
    EXPECT_EQ(w.ftp.LocalFile(), "");
    EXPECT_FALSE(w.ftp.Passive());
    EXPECT_EQ(w.ftp.TransferMode(), tmDefault);
    EXPECT_EQ(w.ftp.RestOffset(), 0u);
    EXPECT_TRUE(w.ftp.WinsockLoaded());
    EXPECT_EQ(w.ftp.SocketHandle(), -1); // never connected
}
