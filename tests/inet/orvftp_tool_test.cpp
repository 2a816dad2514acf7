// The FTP check tool (build/bin/orvftp) against pyftpdlib: listing lines on
// standard output, the trail on standard error, and its exit status.
#include "fakes/ftp_peers.h"
#include "support/test_files.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

using namespace orvtest;

namespace {

struct ToolRun {
    int status = -1;
    std::string out, err;
};

ToolRun runTool(const QStringList& args)
{
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + "/orvftp", args);
    ToolRun r;
    if (!p.waitForFinished(120000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

} // namespace

TEST(FtpToolRealPeer, ListsDownloadsAndReportsFailuresWithItsStatus)
{
    ORV_REQUIRE_PEER("pyftpdlib");
    ScratchFolder served, scratch;
    ASSERT_TRUE(writeFile(served.file("a b.txt"), "hello"));
    PyftpdlibPeer server(served.path(), "u", "p");
    ASSERT_NE(server.port(), 0);
    const QString port = QString::number(server.port());
    const QStringList login = {"--user", "u", "--password", "p", "127.0.0.1", port};

    ToolRun list = runTool(QStringList{"--passive"} + login + QStringList{"list"});
    EXPECT_EQ(list.status, 0) << list.err;
    ASSERT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 1) << list.out;
    EXPECT_EQ(list.out.rfind("0\t5\t", 0), 0u) << list.out;
    EXPECT_NE(list.out.find("\ta b.txt\n"), std::string::npos) << list.out;
    EXPECT_NE(list.err.find("> LIST"), std::string::npos);
    EXPECT_NE(list.err.find("< 226 "), std::string::npos);

    const std::string copy = scratch.file("copy.txt");
    ASSERT_TRUE(writeFile(copy, "H")); // a restart continues an existing file
    ToolRun get = runTool(login + QStringList{"get", "a b.txt", QString::fromStdString(copy), "--rest", "1"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_NE(get.err.find("> REST 1"), std::string::npos);
    EXPECT_EQ(readFile(copy), "Hello");

    ToolRun missing = runTool(login + QStringList{"get", "missing", QString::fromStdString(copy)});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("141: 550 "), std::string::npos) << missing.err;

    EXPECT_EQ(runTool(login + QStringList{"frobnicate"}).status, 2);
}
