// Error texts, the error recorder, and the exceptions of the components.
#include "net/enet_base.h"
#include "net/error_text.h"
#include "net/net_socket.h"
#include "net/tcp_port.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(ErrorText, FormatsTheCodeAndItsText)
{
    const std::pair<int, const char*> cases[] = {
        {10061, "[10061] Connection refused"},
        {10066, "[10066] Directory not empt"},
        {10069, "[10069] Disc Quota Exceeded"},
        {11002, "[11002] Non-authoritative 'Host not found' (try again or check DNS setup)"},
        {10093, "[10093] Winsock not loaded yet (WSANOTINITIALISED)"},
        {118, "[118] (no description available)"},
        {0, "[0] (no description available)"},
        {0x10000 + 10061, "[75597] Connection refused"}, // looked up by the low 16 bits
        {-1, "[-1] (no description available)"},
    };
    for (auto [code, text] : cases)
        EXPECT_EQ(ErrorText(code), text) << code;
}

TEST(ErrorText, TheTableHasItsFiftyCodes)
{
    int found = 0;
    for (int code = 10000; code <= 11010; ++code)
        found += WinsockErrorDescription(code) != nullptr;
    EXPECT_EQ(found, 50);
}

TEST(ErrorRecorder, FixedTextsWinsockTextsAndAnOperationsOwnText)
{
    netWinsockState state;
    netSocket sock(state);
    EXPECT_EQ(sock.SetError(0), 0);
    EXPECT_EQ(sock.LastError(), nullptr);
    EXPECT_EQ(sock.SetError(301), 301);
    EXPECT_STREQ(sock.LastError(), "Interrupted.");
    EXPECT_EQ(sock.SetError(200), 200);
    EXPECT_STREQ(sock.LastError(), "Out of memory.");
    sock.ClearError();
    EXPECT_EQ(sock.SetError(10054), 10054);
    EXPECT_STREQ(sock.LastError(), "[10054] Connection reset by peer");
    // A text the operation set itself stays.
    sock.ClearError();
    sock.SetErrorText("Already connected. If you want to reconnect, close the current connection first.");
    EXPECT_EQ(sock.SetError(104), 104);
    EXPECT_STREQ(sock.LastError(), "Already connected. If you want to reconnect, close the current connection first.");
}

TEST(EnetBase, MessageIsTheCodeAColonAndTheText)
{
    const EnetBase e(116, "RemotePort can't be zero. Please specify a valid service port number.");
    EXPECT_EQ(e.Code, 116);
    EXPECT_STREQ(e.what(), "116: RemotePort can't be zero. Please specify a valid service port number.");
    const EnetTcpPort w(10061, ErrorText(10061));
    EXPECT_STREQ(w.what(), "10061: [10061] Connection refused");
    const EnetBase& asBase = w;
    EXPECT_EQ(asBase.Code, 10061);
}
