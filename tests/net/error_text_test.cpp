// Error texts, the error recorder, and the exceptions of the components.
#include "net/enet_base.h"
#include "net/error_text.h"
#include "net/net_socket.h"
#include "net/tcp_port.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(ErrorText, FormatsTheCodeAndItsText)
{
    // Codes outside the table, including 0 and -1, get the fallback text; for 0x10000 + 10061 the
    // bracket shows 75597 while the text is the one for 10061.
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
    // Streaming the code adds it to any failure message, so the failing case is named.
    for (auto [code, text] : cases)
        EXPECT_EQ(ErrorText(code), text) << code;
}

TEST(ErrorText, TheTableHasItsFiftyCodes)
{
    int found = 0;
    // The scan covers 10000 to 11010, which holds every code of the table below, so exactly those
    // 50 entries give a non-null description.
    for (int code = 10000; code <= 11010; ++code)
        found += WinsockErrorDescription(code) != nullptr;
    EXPECT_EQ(found, 50);
}

// Every text of the table, as users read it in "Connect Failure : code was ...".
TEST(ErrorText, EveryWinsockCodeHasItsOwnText)
{
    // These are the same 50 codes the previous test counts; each text is compared byte for byte
    // inside "[code] text", so any change to the wording shows up here.
    const std::pair<int, const char*> table[] = {
        {10004, "Interrupted system call"},
        {10009, "Bad file number"},
        {10013, "Access denied"},
        {10014, "Bad address"},
        {10022, "Invalid argument"},
        {10024, "Too many open files"},
        {10035, "Operation would block"},
        {10036, "Operation now in progress"},
        {10037, "Operation already in progress"},
        {10038, "Socket operation on non-socket"},
        {10039, "Destination address required"},
        {10040, "Message too long"},
        {10041, "Protocol wrong type for socket"},
        {10042, "Bad protocol option"},
        {10043, "Protocol not supported"},
        {10044, "Socket type not supported"},
        {10045, "Operation not supported on socket"},
        {10046, "Protocol family not supported"},
        {10047, "Address family not supported by protocol family"},
        {10048, "Address already in use"},
        {10049, "Can't assign requested address"},
        {10050, "Network is down"},
        {10051, "Network is unreachable"},
        {10052, "Net dropped connection or reset"},
        {10053, "Software caused connection abort"},
        {10054, "Connection reset by peer"},
        {10055, "No buffer space available"},
        {10056, "Socket is already connected"},
        {10057, "Socket is not connected"},
        {10058, "Can't send after socket shutdown"},
        {10059, "Too many references, can't splice"},
        {10060, "Connection timed out"},
        {10061, "Connection refused"},
        {10062, "Too many levels of symbolic links"},
        {10063, "File name too long"},
        {10064, "Host is down"},
        {10065, "No route to host"},
        {10066, "Directory not empt"},
        {10067, "Too many processes"},
        {10068, "Too many users"},
        {10069, "Disc Quota Exceeded"},
        {10070, "Stale NFS file handle"},
        {10071, "Too many levels of remote in path"},
        {10091, "Network subsystem is unavailable"},
        {10092, "WINSOCK DLL Version out of range"},
        {10093, "Winsock not loaded yet (WSANOTINITIALISED)"},
        {11001, "Host not found"},
        {11002, "Non-authoritative 'Host not found' (try again or check DNS setup)"},
        {11003, "Non-recoverable errors: FORMERR, REFUSED, NOTIMP"},
        {11004, "Valid name, no data record (check DNS setup)"},
    };
    for (auto [code, text] : table)
        EXPECT_EQ(ErrorText(code), '[' + std::to_string(code) + "] " + text) << code;
}

TEST(ErrorRecorder, FixedTextsWinsockTextsAndAnOperationsOwnText)
{
    netWinsockState state;
    netSocket sock(state);
    // SetError returns the code it was given; code 0 leaves LastError null.
    EXPECT_EQ(sock.SetError(0), 0);
    EXPECT_EQ(sock.LastError(), nullptr);
    // Codes 301 and 200 map to fixed sentences, not to the bracketed Winsock format.
    EXPECT_EQ(sock.SetError(301), 301);
    EXPECT_STREQ(sock.LastError(), "Interrupted.");
    EXPECT_EQ(sock.SetError(200), 200);
    EXPECT_STREQ(sock.LastError(), "Out of memory.");
    sock.ClearError();
    EXPECT_EQ(sock.SetError(10054), 10054);
    EXPECT_STREQ(sock.LastError(), "[10054] Connection reset by peer");
    // A text the operation set itself stays.
    sock.ClearError();
    // The text is set before the code, and SetError(104) then keeps it instead of replacing it
    // with a text of its own.
    sock.SetErrorText("Already connected. If you want to reconnect, close the current connection first.");
    EXPECT_EQ(sock.SetError(104), 104);
    EXPECT_STREQ(sock.LastError(), "Already connected. If you want to reconnect, close the current connection first.");
}

TEST(EnetBase, MessageIsTheCodeAColonAndTheText)
{
    // The message is the code, a colon and a space, then the text.
    const EnetBase e(116, "RemotePort can't be zero. Please specify a valid service port number.");
    EXPECT_EQ(e.Code, 116);
    EXPECT_STREQ(e.what(), "116: RemotePort can't be zero. Please specify a valid service port number.");
    // Passing ErrorText as the text nests the formats, giving "10061: [10061] Connection refused".
    const EnetTcpPort w(10061, ErrorText(10061));
    EXPECT_STREQ(w.what(), "10061: [10061] Connection refused");
    // Read through a base reference, Code is the same, so EnetTcpPort keeps its code in the
    // EnetBase part.
    const EnetBase& asBase = w;
    EXPECT_EQ(asBase.Code, 10061);
}
