// The PORT listener when taking the server's connection fails: the failure
// is reported and is the action's result (the listing is lost, not an empty
// success), and the connection goes on.
#include "fakes/fake_ftp_server.h"
#include "inet/ftp/ftp_protocol.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orvtest;

namespace {

struct ErrorLog : netFTPEvents {
    std::vector<std::string> errors;
    int entries = 0;
    void FireDirList(const FtpDirEntry&) override { ++entries; }
    void FireEndTransfer() override {}
    void FireError(int code, std::string_view text) override
    {
        errors.push_back(std::to_string(code) + " " + std::string(text));
    }
    void FirePITrail(TPIDirections, std::string_view) override {}
    void FireStartTransfer() override {}
    void FireTransfer(int32_t, std::string_view) override {}
};

WinsockApi withFailingAccept()
{
    WinsockApi calls = netWinsockState::RealApi();
    // A connection that is there cannot be taken (out of descriptors).
    calls.accept = [](ws::SOCKET s, uint32_t* address, uint16_t* port) -> ws::SOCKET {
        const ws::SOCKET taken = ws::accept(s, address, port);
        if (taken == ws::INVALID_SOCKET)
            return taken;
        ws::closesocket(taken);
        ws::WSASetLastError(ws::WSAEMFILE);
        return ws::INVALID_SOCKET;
    };
    return calls;
}

WinsockApi withFailingAcceptedSelect()
{
    WinsockApi calls = netWinsockState::RealApi();
    calls.WSAAsyncSelect = [](ws::SOCKET s, TargetHandle target, uint32_t msg, long events) {
        if (events == (ws::FD_READ | ws::FD_WRITE | ws::FD_CLOSE)) { // only the accepted socket's
            ws::WSASetLastError(ws::WSAEINVAL);
            return ws::SOCKET_ERROR;
        }
        return ws::WSAAsyncSelect(s, target, msg, events);
    };
    return calls;
}

} // namespace

TEST(FtpAccept, AFailureToTakeTheDataConnectionIsTheListingsResult)
{
    struct Case {
        WinsockApi calls;
        int code;
        const char* text;
    } cases[] = {
        {withFailingAccept(), 311, "Failed to accept new socket."},
        {withFailingAcceptedSelect(), 312, "Error calling WSAAsyncSelect on new socket."},
    };
    for (const Case& c : cases) {
        FakeFtpServer server;
        server.setListing("readme.txt\r\n");
        netWinsockState state(c.calls);
        ErrorLog log;
        netFTPProtocol ftp(state, log);
        ASSERT_EQ(ftp.SetRemoteHost("127.0.0.1"), 0);
        ASSERT_EQ(ftp.SetRemotePort(server.port()), 0);
        ftp.User = "u";
        ftp.Password = "p";
        EXPECT_EQ(ftp.DoAction(ftpListDirectory), c.code) << c.text;
        EXPECT_STREQ(ftp.LastError(), c.text);
        EXPECT_EQ(log.errors, std::vector<std::string>{std::to_string(c.code) + " " + c.text});
        EXPECT_EQ(log.entries, 0);
        // The control connection is in step afterwards.
        EXPECT_EQ(ftp.SetCommand("NOOP"), 0) << c.text;
        EXPECT_EQ(ftp.LastReply(), "200 NOOP ok.");
    }
}
