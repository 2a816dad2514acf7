// The FTP client against Debian's FTP servers, pyftpdlib and vsftpd, in
// both data modes: listings match the folder, downloads and uploads are
// byte-equal, folder commands change the folder, an abort during a large
// download leaves the connection usable, and local-file failures lose
// nothing and never hang.
#include "fakes/ftp_peers.h"
#include "ftp_recorder.h"
#include "inet/ftp/tnet_ftp.h"
#include "support/test_files.h"

#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>

using namespace orv;
using namespace orvtest;

namespace {

enum class Server { Pyftpdlib, Vsftpd };

struct Param {
    Server server;
    bool passive;
};

// Builds the suffix for parameterized test names, for example "VsftpdPassive". It is also the text
// PrintTo shows for a failing parameter.
std::string name(const Param& p)
{
    return std::string(p.server == Server::Pyftpdlib ? "Pyftpdlib" : "Vsftpd") + (p.passive ? "Passive" : "Active");
}

// gtest finds this through argument lookup, so a failure message prints the parameter by name
// instead of as raw bytes.
void PrintTo(const Param& p, std::ostream* os) { *os << name(p); }

// A fixed seed gives the same bytes on every run, so a byte mismatch reproduces. Each character
// keeps only the low 8 bits of the generator's output.
std::string randomBytes(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(gen() & 0xFF);
    return s;
}

// Gives the names the server side really holds, without "." and "..", to compare with what the
// client reported.
std::set<std::string> entries(const std::string& folder)
{
    std::set<std::string> out;
    for (const QString& name : QDir(QString::fromStdString(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        out.insert(name.toStdString());
    return out;
}

// Members are built in order, so ftp exists before rec installs its handlers on it. The scratch
// folder holds both the server root and the local files.
struct FtpRealPeer : ::testing::TestWithParam<Param> {
    ScratchFolder scratch;
    std::unique_ptr<PyftpdlibPeer> pyftpd;
    std::unique_ptr<VsftpdPeer> vsftpd;
    std::string folder; // what the client sees as its starting folder
    TnetFTP ftp;
    FtpRecorder rec{ftp};
    const std::string content = randomBytes(5000, 1);

    void SetUp() override
    {
        const std::string root = scratch.file("root");
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root)));
        uint16_t port = 0;
        // pyftpdlib serves the root itself to a named user. vsftpd is reached anonymously and its
        // files live under its pub folder, so folder differs per server.
        if (GetParam().server == Server::Pyftpdlib) {
            ORV_REQUIRE_PEER("pyftpdlib");
            pyftpd = std::make_unique<PyftpdlibPeer>(root, "tester", "secret");
            port = pyftpd->port();
            folder = root;
            ftp.SetUser("tester");
            ftp.SetPassword("secret");
        } else {
            if (const std::string missing = MissingVsftpd(); !missing.empty()) {
                // Under CI a missing vsftpd is a failure; elsewhere it is only a skip.
                if (RunningUnderCi())
                    FAIL() << missing;
                GTEST_SKIP() << missing;
            }
            vsftpd = std::make_unique<VsftpdPeer>(root);
            port = vsftpd->port();
            folder = vsftpd->pub();
            ftp.SetUser("anonymous");
            ftp.SetPassword("tester@example.org"); // not asked for: USER logs on
        }
        ASSERT_NE(port, 0) << "the FTP server did not start";
        // Every test starts from the same three entries: a 5000-byte binary file with a space in
        // its name, a small text file and an empty folder.
        ASSERT_TRUE(writeFile(folder + "/a file.bin", content));
        ASSERT_TRUE(writeFile(folder + "/old.txt", "old\n"));
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder + "/docs")));

        ftp.SetRemoteHost("127.0.0.1");
        ftp.SetRemotePort(port);
        ftp.SetPassive(GetParam().passive);
        ftp.SetTransferMode(tmBinary);
        // Logon must succeed before any action. For vsftpd the remote path is set to /pub only
        // after logon.
        ASSERT_EQ(run(ftp, ftpLogon), "");
        if (vsftpd)
            ftp.SetRemotePath("/pub");
    }
    std::string local(const std::string& name) const { return scratch.file(name); }
};

} // namespace

TEST_P(FtpRealPeer, ListingsMatchTheFolder)
{
    // An empty remote file lists the current folder.
    ftp.SetRemoteFile("");
    ASSERT_EQ(run(ftp, ftpListDirectoryLong), "");
    std::set<std::string> names(rec.names.begin(), rec.names.end());
    EXPECT_EQ(names, entries(folder));
    bool sawFile = false, sawDir = false;
    for (const std::string& e : rec.only("Dir")) {
        // The "Dir" event text is dir flag, size, [time], [name] and [entry], so this prefix means
        // a non-folder of 5000 bytes.
        sawFile = sawFile || (e.rfind("Dir 0 5000 [", 0) == 0 && e.find("[a file.bin]") != std::string::npos);
        sawDir = sawDir || (e.rfind("Dir 1 ", 0) == 0 && e.find("[docs]") != std::string::npos);
    }
    EXPECT_TRUE(sawFile);
    EXPECT_TRUE(sawDir);

    rec.names.clear();
    ASSERT_EQ(run(ftp, ftpListDirectory), "");
    names = std::set<std::string>(rec.names.begin(), rec.names.end());
    EXPECT_EQ(names, entries(folder));
}

TEST_P(FtpRealPeer, DownloadsAreByteEqualToAFileAndToEvents)
{
    ftp.SetRemoteFile("a file.bin");
    ftp.SetLocalFile(local("copy.bin"));
    ASSERT_EQ(run(ftp, ftpDownload), "");
    EXPECT_EQ(readFile(local("copy.bin")), content);

    // With no local file, the bytes arrive only through OnTransfer and are collected in rec.data.
    ftp.SetLocalFile("");
    ASSERT_EQ(run(ftp, ftpDownload), "");
    EXPECT_EQ(rec.data, content);

    // From a restart offset: the first 1000 bytes are there already.
    ASSERT_TRUE(writeFile(local("part.bin"), content.substr(0, 1000)));
    ftp.SetLocalFile(local("part.bin"));
    ftp.SetRestOffset(1000);
    rec.transferred.clear();
    ASSERT_EQ(run(ftp, ftpDownload), "");
    EXPECT_EQ(readFile(local("part.bin")), content);
    ASSERT_FALSE(rec.transferred.empty());
    // The reported counts include the restart offset, so even the first one exceeds 1000 and the
    // last is the full 5000.
    EXPECT_GT(rec.transferred.front(), 1000);
    EXPECT_EQ(rec.transferred.back(), 5000);
}

TEST_P(FtpRealPeer, UploadsAppendsAndUniqueNamesStoreTheBytes)
{
    const std::string upload = randomBytes(70000, 2), more = randomBytes(1000, 3);
    ASSERT_TRUE(writeFile(local("up.bin"), upload));
    ASSERT_TRUE(writeFile(local("more.bin"), more));
    ASSERT_TRUE(writeFile(local("empty.bin"), ""));

    ftp.SetLocalFile(local("up.bin"));
    ftp.SetRemoteFile("up.bin");
    ASSERT_EQ(run(ftp, ftpUpload), "");
    // At 70000 bytes the upload needs many socket writes, unlike the 5000-byte file.
    EXPECT_EQ(readFile(folder + "/up.bin"), upload);
    EXPECT_EQ(rec.transferred.back(), 70000);

    ftp.SetLocalFile(local("more.bin"));
    ASSERT_EQ(run(ftp, ftpAppend), "");
    EXPECT_EQ(readFile(folder + "/up.bin"), upload + more);

    const std::set<std::string> before = entries(folder);
    // With no remote file the server picks the name, which is found as the one entry that was not
    // there before. The local file is still more.bin, so that is the content expected.
    ftp.SetRemoteFile("");
    ASSERT_EQ(run(ftp, ftpStoreUnique), "");
    std::set<std::string> added;
    for (const std::string& name : entries(folder))
        if (!before.count(name))
            added.insert(name);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(readFile(folder + "/" + *added.begin()), more);

    ftp.SetLocalFile(local("empty.bin"));
    ftp.SetRemoteFile("empty.bin");
    ASSERT_EQ(run(ftp, ftpUpload), "");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "/empty.bin")));
    EXPECT_EQ(readFile(folder + "/empty.bin"), "");
}

TEST_P(FtpRealPeer, FolderAndFileCommandsChangeTheFolder)
{
    const std::string start = ftp.RemotePath();
    ftp.SetRemoteFile("new dir");
    ASSERT_EQ(run(ftp, ftpMakeDirectory), "");
    EXPECT_TRUE(QDir(QString::fromStdString(folder + "/new dir")).exists());

    ftp.SetRemotePath("new dir");
    // The client joins relative folders itself: from "/" it gives "/new dir", and from "/pub" it
    // gives "/pub/new dir".
    EXPECT_EQ(ftp.RemotePath(), (start == "/" ? "" : start) + "/new dir");
    ftp.SetRemotePath("..");
    EXPECT_EQ(ftp.RemotePath(), start);

    ftp.SetRemoteFile("old.txt");
    ftp.SetAltFile("renamed.txt");
    ASSERT_EQ(run(ftp, ftpRenameFile), "");
    EXPECT_EQ(readFile(folder + "/renamed.txt"), "old\n");
    ftp.SetRemoteFile("renamed.txt");
    ASSERT_EQ(run(ftp, ftpDeleteFile), "");
    ftp.SetRemoteFile("new dir");
    ASSERT_EQ(run(ftp, ftpRemoveDirectory), "");
    // After the rename, the delete and the rmdir, only the file and the folder made in SetUp
    // remain.
    EXPECT_EQ(entries(folder), (std::set<std::string>{"a file.bin", "docs"}));

    // A raw command with a multi-line reply.
    ftp.SetCommand("HELP");
    // Only the code of the last reply is checked, because the help text differs between servers.
    EXPECT_EQ(ftp.LastReply().substr(0, 3), "214");
}

TEST_P(FtpRealPeer, AnAbortFromATransferEventEndsALargeDownloadAndTheConnectionGoesOn)
{
    const std::string big = randomBytes(20 * 1024 * 1024, 4);
    ASSERT_TRUE(writeFile(folder + "/big.bin", big));
    ftp.SetRemoteFile("big.bin");
    ftp.SetLocalFile(local("big.bin"));
    int32_t abortedAt = -1;
    // The handler aborts on its first call only. It replaces the recorder's OnTransfer, so
    // rec.transferred and rec.data are not filled during this download.
    ftp.OnTransfer = [&](TnetFTP* f, int32_t n, const std::string&) {
        if (abortedAt < 0) {
            abortedAt = n;
            f->SetAction(ftpAbort);
        }
    };
    EXPECT_EQ(run(ftp, ftpDownload), "301: Interrupted.");
    EXPECT_GT(abortedAt, 0);
    // The prefix picks trail lines of direction 1 whose text starts with "1", that is, a 1xx
    // reply. Exactly one such line shows the preliminary reply was read before the abort ended the
    // transfer.
    EXPECT_EQ(rec.only("Trail 1 1").size(), 1u); // the transfer's preliminary reply, read in its turn
    EXPECT_LT(readFile(local("big.bin")).size(), big.size());

    ftp.OnTransfer = nullptr;
    rec.names.clear();
    ftp.SetRemoteFile("");
    // A listing after the abort shows that the control connection is still in step with the
    // server.
    ASSERT_EQ(run(ftp, ftpListDirectory), "");
    std::set<std::string> names(rec.names.begin(), rec.names.end());
    EXPECT_EQ(names, entries(folder));
}

TEST_P(FtpRealPeer, LocalFilesSurviveARefusedDownloadAndAnUnopenableOneFailsAtOnce)
{

    ASSERT_TRUE(writeFile(local("keep.txt"), "precious"));
    ftp.SetRemoteFile("missing.bin");
    ftp.SetLocalFile(local("keep.txt"));
    const std::string result = run(ftp, ftpDownload);
    // Code 141 carries the server's 550 refusal. The existing local file must still hold its old
    // bytes afterwards.
    EXPECT_EQ(result.substr(0, 9), "141: 550 ") << result;
    EXPECT_EQ(readFile(local("keep.txt")), "precious");

    ftp.SetRemoteFile("a file.bin");
    ftp.SetLocalFile(local("no such folder/copy.bin"));
    // A local path inside a folder that does not exist gives error 4, both as the exception and as
    // an OnError event.
    EXPECT_EQ(run(ftp, ftpDownload), "4: Error opening local file.");
    EXPECT_TRUE(rec.has("Error 4 Error opening local file."));

    // The connection is in step afterwards.
    ftp.SetLocalFile(local("copy.bin"));
    ASSERT_EQ(run(ftp, ftpDownload), "");
    EXPECT_EQ(readFile(local("copy.bin")), content);
}

// Each server runs in active and in passive mode, and the lambda names each case through name().
INSTANTIATE_TEST_SUITE_P(Servers, FtpRealPeer,
                         ::testing::Values(Param{Server::Pyftpdlib, false}, Param{Server::Pyftpdlib, true},
                                           Param{Server::Vsftpd, false}, Param{Server::Vsftpd, true}),
                         [](const auto& info) { return name(info.param); });
