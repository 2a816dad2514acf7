// The FTP check tool (build/bin/orvftp) against pyftpdlib: listing lines on
// standard output, the trail on standard error, and its exit status.
#include "fakes/ftp_peers.h"
#include "support/run_tool.h"
#include "support/test_files.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

using namespace orvtest;

namespace {

ProcessResult runFtpTool(const QStringList& args)
{
    std::vector<std::string> words;
    for (const QString& a : args)
        words.push_back(a.toStdString());
    return RunProgram(QCoreApplication::applicationDirPath().toStdString() + "/orvftp", words, {}, {}, 120000);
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

    ProcessResult list = runFtpTool(QStringList{"--passive"} + login + QStringList{"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    ASSERT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 1) << list.out;
    EXPECT_EQ(list.out.rfind("0\t5\t", 0), 0u) << list.out;
    EXPECT_NE(list.out.find("\ta b.txt\n"), std::string::npos) << list.out;
    EXPECT_NE(list.err.find("> LIST"), std::string::npos);
    EXPECT_NE(list.err.find("< 226 "), std::string::npos);

    const std::string copy = scratch.file("copy.txt");
    ASSERT_TRUE(writeFile(copy, "H")); // a restart continues an existing file
    ProcessResult get = runFtpTool(login + QStringList{"get", "a b.txt", QString::fromStdString(copy), "--rest", "1"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_NE(get.err.find("> REST 1"), std::string::npos);
    EXPECT_EQ(readFile(copy), "Hello");

    ProcessResult missing = runFtpTool(login + QStringList{"get", "missing", QString::fromStdString(copy)});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("141: 550 "), std::string::npos) << missing.err;

    EXPECT_EQ(runFtpTool(login + QStringList{"frobnicate"}).exitCode, 2);
    // Numbers that do not fit are refused, not wrapped or read as 0.
    EXPECT_EQ(runFtpTool({"127.0.0.1", "65536", "list"}).exitCode, 2);
    EXPECT_EQ(runFtpTool({"127.0.0.1", "21x", "list"}).exitCode, 2);
    EXPECT_EQ(runFtpTool(login + QStringList{"get", "a", "b", "--rest", "4294967296"}).exitCode, 2);
    EXPECT_EQ(runFtpTool(login + QStringList{"get", "a", "b", "--rest", "-1"}).exitCode, 2);
}
