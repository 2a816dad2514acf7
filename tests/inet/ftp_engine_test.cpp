// The FTP client against the scripted server of tests/fakes: the command
// lines it sends, the reply rules (multi-line, preliminary, 426 around
// ABOR), logon, the side effects of its properties, the errors before any
// data link, what handlers may do during an action, and transfers in both
// data modes, with replies and listings no real server gives.
#include "fakes/fake_ftp_server.h"
#include "fakes/scripted_peer.h"
#include "ftp_recorder.h"
#include "inet/ftp/tnet_ftp.h"
#include "support/test_files.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orv;
using namespace orvtest;

namespace {

// Each test gets a scripted server whose greeting has two "220-" continuation lines. The client is
// pointed at that server with user u and password p. The recorder collects the client's events,
// and the scratch folder holds the local files.
struct FtpFake : ::testing::Test {
    FakeFtpServer server;
    TnetFTP ftp;
    FtpRecorder rec{ftp};
    ScratchFolder folder;

    FtpFake() : server("220-Welcome\r\n220-more\r\n220 ready\r\n")
    {
        ftp.SetRemoteHost("127.0.0.1");
        ftp.SetRemotePort(server.port());
        ftp.SetUser("u");
        ftp.SetPassword("p");
    }
    // The lines the server received, from the first one starting with from.
    std::vector<std::string> linesFrom(const std::string& from) const
    {
        // Once a line starts with from, every later line is kept as well, whether it matches or
        // not.
        std::vector<std::string> all = server.lines(), out;
        bool on = false;
        for (const std::string& l : all) {
            on = on || l.compare(0, from.size(), from) == 0;
            if (on)
                out.push_back(l);
        }
        return out;
    }
    // Reports whether any line the server received starts with prefix.
    bool received(const std::string& prefix) const
    {
        for (const std::string& l : server.lines())
            if (l.compare(0, prefix.size(), prefix) == 0)
                return true;
        return false;
    }
};

// Transfers run in both data modes.
struct FtpFakeTransfer : FtpFake, ::testing::WithParamInterface<bool> {
    // true sends PASV (passive) and false sends PORT (active), as the DownloadsToAFileAndToEvents
    // test checks.
    FtpFakeTransfer() { ftp.SetPassive(GetParam()); }
};

// i*131 alone would repeat every 256 bytes. The i/251 term shifts the pattern, so a chunk written
// at the wrong offset would not compare equal. The seed makes each test's content different.
std::string bytes(size_t n, int seed)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + seed * 7 + i / 251) & 0xFF);
    return s;
}

} // namespace

TEST_F(FtpFake, LogonReadsTheWholeGreetingThenSendsUserPassAndTheType)
{
    ftp.SetTransferMode(tmBinary); // stored only: not connected
    EXPECT_EQ(ftp.TransferMode(), tmBinary);
    EXPECT_EQ(run(ftp, ftpLogon), "");
    // In these lines, 0 marks commands sent, 1 marks replies read, and 2 marks the client's own
    // status messages. All three greeting lines are read before USER.
    const std::vector<std::string> trail = {
        "Trail 2 Connecting to FTP server.",
        "Trail 2 Connected.",
        "Trail 1 220-Welcome",
        "Trail 1 220-more",
        "Trail 1 220 ready",
        "Trail 0 USER u",
        "Trail 1 331 Password required.",
        "Trail 0 PASS p",
        "Trail 1 230 Logged in.",
        "Trail 0 TYPE I",
        "Trail 1 200 Type set.",
    };
    EXPECT_EQ(rec.only("Trail"), trail);
    EXPECT_EQ(server.lines(), (std::vector<std::string>{"USER u", "PASS p", "TYPE I"}));
    EXPECT_EQ(ftp.LastReply(), "200 Type set.");
    EXPECT_NE(ftp.SocketHandle(), -1);
    // LocalHost is the control connection's local address, which is the loopback address here.
    EXPECT_EQ(ftp.LocalHost(), "127.0.0.1");

    EXPECT_EQ(run(ftp, ftpLogoff), "");
    EXPECT_EQ(server.lines().back(), "QUIT");
    EXPECT_TRUE(rec.has("Trail 2 Disconnected."));
    EXPECT_EQ(ftp.SocketHandle(), -1);
}

// No logon is asked for, yet DELE is preceded by USER and PASS. In the default mode no TYPE
// follows them.
TEST_F(FtpFake, AnyActionLogsOnFirstAndTheDefaultModeSendsNoType)
{
    ftp.SetRemoteFile("old.txt");
    EXPECT_EQ(run(ftp, ftpDeleteFile), "");
    EXPECT_EQ(server.lines(), (std::vector<std::string>{"USER u", "PASS p", "DELE old.txt"}));
    EXPECT_EQ(ftp.Action(), ftpIdle);

    // The other plain actions, each one line.
    ftp.SetAltFile("new.txt");
    EXPECT_EQ(run(ftp, ftpRenameFile), "");
    ftp.SetRemoteFile("dir");
    EXPECT_EQ(run(ftp, ftpMakeDirectory), "");
    EXPECT_EQ(run(ftp, ftpRemoveDirectory), "");
    // RNFR takes RemoteFile and RNTO takes AltFile. MKD and RMD use RemoteFile.
    EXPECT_EQ(linesFrom("RNFR"), (std::vector<std::string>{"RNFR old.txt", "RNTO new.txt", "MKD dir", "RMD dir"}));
    EXPECT_EQ(ftp.LastReply(), "250 RMD done.");
}

TEST_F(FtpFake, AServerThatLogsOnAtUserIsNotSentThePassword)
{
    // A 230 reply to USER means the client is already logged on, so PASS is skipped.
    server.setReply("USER", "230 Welcome, no password needed.\r\n");
    EXPECT_EQ(run(ftp, ftpLogon), "");
    EXPECT_EQ(server.lines(), (std::vector<std::string>{"USER u"}));
}

TEST_F(FtpFake, ARefusedPasswordFailsTheLogonWithTheReplyLine)
{
    server.setReply("PASS", "530 Login incorrect.\r\n");
    try {
        // SetAction throws, where run returns the error as text. Code 141 carries the server's
        // reply line.
        ftp.SetAction(ftpLogon);
        FAIL() << "no exception";
    } catch (const EnetFTP& e) {
        EXPECT_EQ(e.Code, 141);
        EXPECT_STREQ(e.what(), "141: 530 Login incorrect.");
    }
    // An action that fails leaves the control connection open.
    EXPECT_NE(ftp.SocketHandle(), -1);
}

TEST_F(FtpFake, RepliesAreJudgedByTheirClosingLine)
{
    // XONE: a 150 reply is preliminary, so reading goes on to 226. XTWO: 251 does not close a 250
    // multi-line reply; only "250 " does. XTRE: a bare code closes the reply. XFOR: 350 counts as
    // success. XSEV: a line with no code fails with 141.
    struct Case {
        const char* verb;
        const char* replies;
        const char* result;
        const char* lastReply;
    } cases[] = {
        {"XONE", "150-Opening\r\n150 still opening\r\n226 Done.\r\n", "", "226 Done."},
        {"XTWO", "250-first\r\n251 inside, skipped\r\n250-more\r\n250 last\r\n", "", "250 last"},
        {"XTRE", "211-Status\r\n211\r\n", "", "211"},
        {"XFOR", "350 Go on.\r\n", "", "350 Go on."},
        {"XFIV", "426 Connection closed; transfer aborted.\r\n", "141: 426 Connection closed; transfer aborted.",
         "426 Connection closed; transfer aborted."},
        {"XSIX", "550-No\r\n550 such file.\r\n", "141: 550 such file.", "550 such file."},
        {"XSEV", "Hello?\r\n", "141: Hello?", "Hello?"},
    };
    ASSERT_EQ(run(ftp, ftpLogon), "");
    for (const Case& c : cases) {
        server.setReply(c.verb, c.replies);
        EXPECT_EQ(command(ftp, c.verb), c.result) << c.verb;
        EXPECT_EQ(ftp.LastReply(), c.lastReply) << c.verb;
        // The next exchange is still in step.
        EXPECT_EQ(command(ftp, "NOOP"), "") << c.verb;
        EXPECT_EQ(ftp.LastReply(), "200 NOOP ok.") << c.verb;
    }
}

TEST_F(FtpFake, AbortSendsTheTelnetBytesAndReadsPast426)
{
    server.setReply("ABOR", "426 Transfer aborted.\r\n226 ABOR command successful.\r\n");
    EXPECT_EQ(run(ftp, ftpAbort), "");
    EXPECT_EQ(ftp.LastReply(), "226 ABOR command successful.");
    // The Telnet bytes IAC IP and IAC DM come before ABOR on the same line. The 426 is read past,
    // up to the 226.
    EXPECT_EQ(server.lines().back(), "\xFF\xF4\xFF\xF2" "ABOR");
    EXPECT_EQ(command(ftp, "NOOP"), "");
    EXPECT_EQ(ftp.LastReply(), "200 NOOP ok.");
}

TEST_F(FtpFake, RemotePathChangesFolderAndAsksTheServer)
{
    ftp.SetRemotePath("/stored"); // not connected: only kept
    EXPECT_EQ(ftp.RemotePath(), "/stored");
    ASSERT_EQ(run(ftp, ftpLogon), "");
    // ".." is sent as CDUP, while "../x" goes out as a plain CWD.
    ftp.SetRemotePath("..");
    ftp.SetRemotePath("../x");
    server.setReply("PWD", "257 \"/a b\" is the current folder.\r\n");
    // While connected, RemotePath asks the server with PWD and takes the quoted path, spaces
    // included.
    EXPECT_EQ(ftp.RemotePath(), "/a b");
    EXPECT_EQ(linesFrom("CDUP"), (std::vector<std::string>{"CDUP", "CWD ../x", "PWD"}));
    server.setReply("PWD", "550 No.\r\n");
    EXPECT_EQ(ftp.RemotePath(), "/a b"); // a failed PWD gives the stored path
    server.setReply("CWD", "550 No such folder.\r\n");
    try {
        ftp.SetRemotePath("nowhere");
        FAIL() << "no exception";
    } catch (const EnetFTP& e) {
        EXPECT_STREQ(e.what(), "141: 550 No such folder.");
    }
}

TEST_F(FtpFake, TransferModeWhileConnectedSendsType)
{
    ASSERT_EQ(run(ftp, ftpLogon), "");
    ftp.SetTransferMode(tmASCII);
    // tmDefault sends nothing, so only two TYPE lines reach the server.
    ftp.SetTransferMode(tmDefault); // only stored
    ftp.SetTransferMode(tmBinary);
    EXPECT_EQ(linesFrom("TYPE"), (std::vector<std::string>{"TYPE A", "TYPE I"}));
    EXPECT_EQ(ftp.TransferMode(), tmBinary);
    server.setReply("TYPE", "504 Not supported.\r\n");
    EXPECT_THROW(ftp.SetTransferMode(tmASCII), EnetFTP);
    EXPECT_EQ(ftp.TransferMode(), tmBinary); // a refused TYPE keeps the mode
}

TEST_F(FtpFake, UploadsWithoutFilesFailBeforeAnyDataLink)
{
    const std::string dir = folder.path();
    struct Case {
        TnetftpActions action;
        std::string remote, local, result;
    } cases[] = {
        {ftpUpload, "", folder.file("a"), "146: Please specify a remote file for upload."},
        {ftpAppend, "", folder.file("a"), "146: Please specify a remote file for upload."},
        {ftpUpload, "r", "", "145: Please specify a local file for upload."},
        {ftpStoreUnique, "", "", "145: Please specify a local file for upload."},
        {ftpUpload, "r", folder.file("missing"), "145: Can't open LocalFile for reading."},
        {ftpAppend, "r", dir, "145: Can't open LocalFile for reading."}, // a folder
    };
    ASSERT_TRUE(writeFile(folder.file("a"), "abc"));
    for (const Case& c : cases) {
        ftp.SetRemoteFile(c.remote);
        ftp.SetLocalFile(c.local);
        EXPECT_EQ(run(ftp, c.action), c.result) << c.remote << " " << c.local;
    }
    // None of these attempts opened a data link or started a transfer.
    EXPECT_FALSE(received("PASV"));
    EXPECT_FALSE(received("PORT"));
    EXPECT_FALSE(received("STOR"));
}

TEST_F(FtpFake, LineBreaksInTextsAreRefusedAndNothingIsSent)
{
    ASSERT_EQ(run(ftp, ftpLogon), "");
    ftp.SetRemoteFile("a\r\nDELE b");
    // Texts with CR or LF are refused with 303 before anything is sent.
    EXPECT_EQ(run(ftp, ftpDeleteFile), "303: Invalid character in command text.");
    ftp.SetRemoteFile("x");
    ftp.SetAltFile("y\nRMD z");
    // The check runs per command: RNFR x goes out, then RNTO with the bad AltFile is refused.
    EXPECT_EQ(run(ftp, ftpRenameFile), "303: Invalid character in command text.");
    EXPECT_EQ(command(ftp, "NOOP\r\nQUIT"), "303: Invalid character in command text.");
    try {
        ftp.SetRemotePath("x\nRMD y");
        FAIL() << "no exception";
    } catch (const EnetFTP& e) {
        EXPECT_EQ(e.Code, 303);
    }
    EXPECT_EQ(command(ftp, "NOOP"), "");
    EXPECT_EQ(linesFrom("RNFR"), (std::vector<std::string>{"RNFR x", "NOOP"}));
    EXPECT_FALSE(rec.has("Trail 0 DELE a\r\nDELE b"));

    // Nor through the logon texts.
    ASSERT_EQ(run(ftp, ftpLogoff), "");
    ftp.SetUser("u\r\nDELE z");
    EXPECT_EQ(run(ftp, ftpLogon), "303: Invalid character in command text.");
    ftp.SetUser("u");
    ftp.SetPassword("p\rDELE z");
    EXPECT_EQ(run(ftp, ftpLogon), "303: Invalid character in command text.");
    // After QUIT, the bad user is refused before USER is sent. The good user goes out as USER u,
    // but the password containing CR is refused, so PASS never appears.
    EXPECT_EQ(linesFrom("NOOP"), (std::vector<std::string>{"NOOP", "QUIT", "USER u"}));
}

TEST_F(FtpFake, LongTextsAreSentWholeAndOnlyTheTrailIsCut)
{
    const std::string name(300, 'n');
    ftp.SetRemoteFile(name);
    EXPECT_EQ(ftp.RemoteFile(), name);
    EXPECT_EQ(run(ftp, ftpDeleteFile), "");
    EXPECT_EQ(server.lines().back(), "DELE " + name);
    // The server gets all 305 characters, while the trail keeps only the first 256.
    EXPECT_TRUE(rec.has("Trail 0 " + ("DELE " + name).substr(0, 256)));
}

TEST_F(FtpFake, QuitRefusedStillDisconnects)
{
    server.setReply("QUIT", "500 Not now.\r\n");
    ASSERT_EQ(run(ftp, ftpLogon), "");
    // The 500 reply to QUIT is the result, yet the client forces the disconnection anyway.
    EXPECT_EQ(run(ftp, ftpLogoff), "141: 500 Not now.");
    EXPECT_TRUE(rec.has("Trail 2 Forcing disconnection from FTP server."));
    EXPECT_EQ(rec.events.back(), "Trail 2 Disconnected.");
    EXPECT_EQ(ftp.SocketHandle(), -1);
    EXPECT_EQ(run(ftp, ftpLogoff), ""); // not connected: nothing to do
}

TEST(FtpRefused, ARefusedConnectionIsReportedAndThrown)
{
    TnetFTP ftp;
    FtpRecorder rec(ftp);
    ftp.SetRemoteHost("127.0.0.1");
    ftp.SetRemotePort(closedPort());
    // Nothing listens on closedPort. The result carries the Winsock refusal code 10061, while the
    // Error event reports 142.
    EXPECT_EQ(run(ftp, ftpListDirectory), "10061: [10061] Connection refused");
    EXPECT_TRUE(rec.has("Error 142 Failed to connect: [10061] Connection refused"));
    EXPECT_EQ(ftp.SocketHandle(), -1);
}

TEST_F(FtpFake, OnlyIdleAndAbortAreTakenFromAHandlerAndBothEndTheAction)
{
    // Another action from a handler is refused as busy.
    std::string nested;
    // While DELE is being sent, the handler tries a new action and a path change, and both are
    // refused with 143. SetRemoteFile("other") is accepted, which is why later commands name
    // "other".
    ftp.OnPITrail = [&](TnetFTP* f, TPIDirections d, const std::string& m) {
        if (d == piCommand && m.rfind("DELE", 0) == 0) {
            try {
                f->SetRemoteFile("other");
                f->SetAction(ftpMakeDirectory);
            } catch (const EnetFTP& e) {
                nested = e.what();
            }
            try {
                f->SetRemotePath("/x");
            } catch (const EnetFTP& e) {
                nested += std::string(" / ") + e.what();
            }
        }
    };
    ftp.SetRemoteFile("a");
    EXPECT_EQ(run(ftp, ftpDeleteFile), "");
    EXPECT_EQ(nested, "143: Busy performing current action. / 143: Busy performing current action.");
    EXPECT_EQ(server.lines().back(), "DELE a");

    // ftpIdle from a handler ends the running action with 301.
    ftp.OnPITrail = [&](TnetFTP* f, TPIDirections d, const std::string& m) {
        // Setting ftpIdle on the 350 reply to RNFR ends the rename with 301, so RNTO is never
        // sent.
        if (d == piReply && m.rfind("350", 0) == 0)
            f->SetAction(ftpIdle);
    };
    ftp.SetAltFile("b");
    EXPECT_EQ(run(ftp, ftpRenameFile), "301: Interrupted.");
    EXPECT_EQ(server.lines().back(), "RNFR other");
    ftp.OnPITrail = nullptr;
    EXPECT_EQ(command(ftp, "NOOP"), "");
    EXPECT_EQ(ftp.LastReply(), "200 NOOP ok.");

    // Also the logon that runs first; the component is idle afterwards.
    ASSERT_EQ(run(ftp, ftpLogoff), "");
    ftp.OnPITrail = [&](TnetFTP* f, TPIDirections d, const std::string& m) {
        // The implicit logon can be interrupted too: here it stops at the 331 reply to USER,
        // before PASS.
        if (d == piReply && m.rfind("331", 0) == 0)
            f->SetAction(ftpIdle);
    };
    EXPECT_EQ(run(ftp, ftpMakeDirectory), "301: Interrupted.");
    EXPECT_EQ(ftp.Action(), ftpIdle);
    ftp.OnPITrail = nullptr;
    // With the handler removed, the next action logs on again and sends MKD other.
    EXPECT_EQ(run(ftp, ftpMakeDirectory), "");
    EXPECT_EQ(server.lines().back(), "MKD other");
}

TEST_P(FtpFakeTransfer, DownloadsToAFileAndToEvents)
{
    const std::string content = bytes(10000, 1);
    server.setFile("f.bin", content);
    ftp.SetRemoteFile("f.bin");
    ftp.SetLocalFile(folder.file("f.bin"));
    // The existing file is longer than the download, so an equal content also proves the file was
    // truncated.
    ASSERT_TRUE(writeFile(folder.file("f.bin"), std::string(20000, 'x'))); // replaced
    EXPECT_EQ(run(ftp, ftpDownload), "");
    EXPECT_EQ(readFile(folder.file("f.bin")), content);
    EXPECT_EQ(rec.transferred.back(), 10000);
    // With LocalFile set, the data goes to the file and OnTransfer carries none of it.
    EXPECT_EQ(rec.data, ""); // written to the file, not given to the events
    EXPECT_TRUE(rec.has("Start"));
    EXPECT_TRUE(rec.has("End"));
    EXPECT_FALSE(received("REST"));
    // In active mode the PORT command carries the loopback address as 127,0,0,1.
    EXPECT_TRUE(received(GetParam() ? "PASV" : "PORT 127,0,0,1,"));

    // An empty LocalFile sends the data to the events instead.
    ftp.SetLocalFile("");
    rec.transferred.clear();
    EXPECT_EQ(run(ftp, ftpDownload), "");
    EXPECT_EQ(rec.data, content);
    EXPECT_EQ(rec.transferred.back(), 10000);

    // An empty file empties the local one.
    server.setFile("empty", "");
    ftp.SetRemoteFile("empty");
    ftp.SetLocalFile(folder.file("f.bin"));
    EXPECT_EQ(run(ftp, ftpDownload), "");
    EXPECT_EQ(readFile(folder.file("f.bin")), "");
}

TEST_P(FtpFakeTransfer, RestartOffsetWritesFromThatByte)
{
    const std::string content = bytes(3000, 2);
    server.setFile("f.bin", content);
    ASSERT_TRUE(writeFile(folder.file("f.bin"), std::string(1000, 'x')));
    ftp.SetRemoteFile("f.bin");
    ftp.SetLocalFile(folder.file("f.bin"));
    ftp.SetRestOffset(1000);
    EXPECT_EQ(run(ftp, ftpDownload), "");
    // REST 1000 keeps the local file's first 1000 bytes and writes bytes 1000..2999 after them.
    // The progress counts include the offset, so the first value is over 1000 and the last is
    // 3000.
    EXPECT_EQ(readFile(folder.file("f.bin")), std::string(1000, 'x') + content.substr(1000));
    ASSERT_FALSE(rec.transferred.empty());
    EXPECT_GT(rec.transferred.front(), 1000);
    EXPECT_EQ(rec.transferred.back(), 3000);
    const std::vector<std::string> tail = linesFrom("REST");
    ASSERT_GE(tail.size(), 2u);
    EXPECT_EQ(tail[0], "REST 1000");
    EXPECT_EQ(tail[1], "RETR f.bin");
    EXPECT_EQ(ftp.RestOffset(), 1000u); // kept
}

TEST_P(FtpFakeTransfer, ARefusedDownloadKeepsTheLocalFile)
{
    // In active mode the server connects at PORT, before RETR. The 550 answer to RETR must leave
    // the existing local file unopened and unchanged.
    server.setConnectAtPort(true); // active: the data link stands before RETR
    ASSERT_TRUE(writeFile(folder.file("keep.txt"), "precious"));
    ftp.SetRemoteFile("missing");
    ftp.SetLocalFile(folder.file("keep.txt"));
    EXPECT_EQ(run(ftp, ftpDownload), "141: 550 missing: No such file.");
    EXPECT_EQ(readFile(folder.file("keep.txt")), "precious");
    // The connection is still usable.
    EXPECT_EQ(command(ftp, "NOOP"), "");
}

TEST_P(FtpFakeTransfer, AnUnopenableLocalFileFailsWithoutHanging)
{
    server.setFile("f.bin", bytes(50000, 3));
    ftp.SetRemoteFile("f.bin");
    ftp.SetLocalFile(folder.file("no/such/folder/f.bin"));
    // The folder does not exist, so the file cannot be opened; code 4 is both returned and
    // reported.
    EXPECT_EQ(run(ftp, ftpDownload), "4: Error opening local file.");
    EXPECT_TRUE(rec.has("Error 4 Error opening local file."));
    EXPECT_TRUE(received("RETR f.bin"));

    // A server that connects at PORT brings the error before RETR: the
    // transfer is then not asked for at all.
    server.setConnectAtPort(true);
    // linesFrom starts at the first run's PASV or PORT, so both runs are counted. In passive mode
    // RETR is sent in both runs. In active mode the second run's error comes before RETR, so only
    // one RETR appears.
    EXPECT_EQ(run(ftp, ftpDownload), "4: Error opening local file.");
    const std::vector<std::string> tail = linesFrom(GetParam() ? "PASV" : "PORT");
    EXPECT_EQ(std::count(tail.begin(), tail.end(), "RETR f.bin"), GetParam() ? 2 : 1);
    EXPECT_EQ(command(ftp, "NOOP"), "");
    EXPECT_EQ(ftp.LastReply(), "200 NOOP ok.");
}

TEST_P(FtpFakeTransfer, AFailingWriteEndsTheTransferWithItsCodeAndTheConnectionGoesOn)
{
    server.setFile("f.bin", bytes(100000, 7));
    ftp.SetRemoteFile("f.bin");
    // Every write to /dev/full fails. The result is code 7, one Error event is raised, and End
    // still fires.
    ftp.SetLocalFile("/dev/full"); // every write fails
    ftp.SetRestOffset(10);
    EXPECT_EQ(run(ftp, ftpDownload), "7: Error writing to local file.");
    EXPECT_EQ(rec.only("Error 7").size(), 1u);
    EXPECT_TRUE(rec.has("End"));
    EXPECT_EQ(command(ftp, "NOOP"), "");
    EXPECT_EQ(ftp.LastReply(), "200 NOOP ok.");
}

// A regular file that opens but cannot be read (this process's own memory
// file: nothing is mapped at its start) ends the upload with 144: the data
// connection closes, the transfer's final reply is still read, and the next
// command is answered in step.
TEST_P(FtpFakeTransfer, AnUploadFileThatCannotBeReadEndsTheTransferWith144)
{
    ftp.SetLocalFile("/proc/self/mem");
    ftp.SetRemoteFile("up.bin");
    EXPECT_EQ(run(ftp, ftpUpload), "144: Error reading from local file.");
    EXPECT_TRUE(received("STOR up.bin"));
    EXPECT_TRUE(rec.has("Trail 1 226 Transfer complete.")); // read before the action ended
    // The 144 is returned, not raised as an Error event. Nothing is stored and no progress is
    // reported.
    EXPECT_TRUE(rec.only("Error").empty());                  // a returned code, not an event
    EXPECT_EQ(server.uploaded("up.bin"), "");
    EXPECT_TRUE(rec.transferred.empty());
    EXPECT_EQ(command(ftp, "NOOP"), "");
    EXPECT_EQ(ftp.LastReply(), "200 NOOP ok.");
}

TEST_P(FtpFakeTransfer, UploadsSendTheFileFromTheRestartOffsetOnlyAfterTheCommand)
{
    server.setConnectAtPort(true);
    const std::string content = bytes(100, 4);
    ASSERT_TRUE(writeFile(folder.file("up.bin"), content));
    ftp.SetLocalFile(folder.file("up.bin"));
    ftp.SetRemoteFile("up.bin");
    ftp.SetRestOffset(10);
    EXPECT_EQ(run(ftp, ftpUpload), "");
    // Offset 10 sends the remaining 90 bytes, none of them before STOR. The progress value is 100,
    // which is the offset plus the bytes sent.
    EXPECT_EQ(server.uploaded("up.bin"), content.substr(10));
    EXPECT_EQ(server.bytesBeforeTransferCommand(), 0u);
    EXPECT_EQ(rec.transferred.back(), 100);

    ftp.SetRestOffset(0);
    ftp.SetRemoteFile("");
    // STOU goes out with no name, and the fake server stores the file as unique.1.
    EXPECT_EQ(run(ftp, ftpStoreUnique), "");
    EXPECT_EQ(server.lines().back(), "STOU");
    EXPECT_EQ(server.uploaded("unique.1"), content);
}

TEST_P(FtpFakeTransfer, ListingsGiveOneEventPerLine)
{
    server.setListing("total 3\r\n"
                      "01-05-02  12:30PM       <DIR>          docs\r\n"
                      "01-05-02  12:30PM                 1024 a b.txt\r\n"
                      "drwxr-xr-x 2 user group 512 Jan 5 12:30 unix dir\r\n");
    ftp.SetRemoteFile("");
    EXPECT_EQ(run(ftp, ftpListDirectoryLong), "");
    // Both DOS and Unix lines are parsed, and names with spaces are kept whole. The "total 3" line
    // gives no Dir event.
    EXPECT_EQ(rec.only("Dir"),
              (std::vector<std::string>{
                  "Dir 1 0 [01-05-02 12:30PM] [docs] [01-05-02  12:30PM       <DIR>          docs]",
                  "Dir 0 1024 [01-05-02 12:30PM] [a b.txt] [01-05-02  12:30PM                 1024 a b.txt]",
                  "Dir 1 512 [Jan 5 12:30] [unix dir] [drwxr-xr-x 2 user group 512 Jan 5 12:30 unix dir]",
              }));
    EXPECT_EQ(server.lines().back(), "LIST");

    rec.names.clear();
    server.setListing("total 3\r\nreadme.txt\r\n");
    // NLST sends the pattern, and every line, even "total 3", comes back as a name unparsed.
    ftp.SetRemoteFile("*.txt");
    EXPECT_EQ(run(ftp, ftpListDirectory), "");
    EXPECT_EQ(rec.names, (std::vector<std::string>{"total 3", "readme.txt"}));
    EXPECT_EQ(server.lines().back(), "NLST *.txt");
}

TEST_P(FtpFakeTransfer, AbortFromATransferEventEndsTheDownloadAndKeepsTheRepliesInStep)
{
    server.setFile("slow.bin", bytes(400000, 5));
    // The slow server keeps the download running when the first OnTransfer fires.
    server.setSlowRetrieve(4096, 20);
    ftp.SetRemoteFile("slow.bin");
    ftp.SetLocalFile(folder.file("slow.bin"));
    bool aborted = false;
    ftp.OnTransfer = [&](TnetFTP* f, int32_t, const std::string&) {
        if (!aborted) {
            aborted = true;
            // Only the first event aborts, so a single ABOR is sent.
            f->SetAction(ftpAbort);
        }
    };
    EXPECT_EQ(run(ftp, ftpDownload), "301: Interrupted.");
    EXPECT_TRUE(aborted);
    EXPECT_TRUE(received("\xFF\xF4\xFF\xF2" "ABOR"));
    // Every reply line is read in its turn, also one that came in with the
    // data that started the abort.
    EXPECT_TRUE(rec.has("Trail 1 150 Opening data connection."));
    EXPECT_TRUE(rec.has("Trail 1 426 Transfer aborted."));
    EXPECT_TRUE(rec.has("Trail 1 226 ABOR command successful."));
    EXPECT_EQ(ftp.Action(), ftpIdle);
    EXPECT_EQ(command(ftp, "NOOP"), "");
    EXPECT_EQ(ftp.LastReply(), "200 NOOP ok.");
}

TEST_F(FtpFake, UnusablePasvRepliesFailTheTransfer)
{
    ftp.SetPassive(true);
    // The first reply has no parentheses, and the second has 300 as a port byte, which does not
    // fit in one byte. Both are rejected with 141 before NLST.
    for (const char* reply : {"227 Entering Passive Mode 127,0,0,1,4,1\r\n", "227 (127,0,0,1,4,300)\r\n"}) {
        server.setReply("PASV", reply);
        EXPECT_EQ(run(ftp, ftpListDirectory), "141: Unexpected server reply.") << reply;
    }
    EXPECT_EQ(rec.only("Error"), (std::vector<std::string>(2, "Error 141 Unexpected server reply.")));
    EXPECT_FALSE(received("NLST"));
}

TEST_P(FtpFakeTransfer, AHandlerMayDestroyTheComponentDuringATransfer)
{
    server.setFile("f.bin", bytes(100000, 6));
    server.setSlowRetrieve(4096, 5);
    // The handler deletes the component on its first event. SetAction must return without touching
    // it again, and transfers staying at 1 shows no further events came.
    auto* doomed = new TnetFTP;
    doomed->SetRemoteHost("127.0.0.1");
    doomed->SetRemotePort(server.port());
    doomed->SetPassive(GetParam());
    doomed->SetRemoteFile("f.bin");
    int transfers = 0;
    doomed->OnTransfer = [&](TnetFTP* f, int32_t, const std::string&) {
        ++transfers;
        delete f;
    };
    EXPECT_NO_THROW(doomed->SetAction(ftpDownload));
    EXPECT_EQ(transfers, 1);
}

// Names the instances Passive for true and Active for false.
INSTANTIATE_TEST_SUITE_P(Modes, FtpFakeTransfer, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Passive" : "Active"; });
