// The orvtcp-echo tool as people run it: it says where it listens, echoes
// what a client sends, and ends cleanly on SIGTERM and SIGINT.
#include "fakes/scripted_peer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

using namespace orvtest;

TEST(OrvTcpEchoTool, ListensEchoesAndStopsOnSignals)
{
    // Each signal gets a fresh process running the whole sequence, so both SIGTERM and SIGINT must
    // end the tool with a normal exit and code 0.
    for (int signal : {SIGTERM, SIGINT}) {
        QProcess tool;
        tool.start(QCoreApplication::applicationDirPath() + "/orvtcp-echo", {"--port", "0"});
        ASSERT_TRUE(tool.waitForStarted(30000));
        QByteArray line;
        // The announcement may arrive over several reads, so stdout is collected until a newline
        // shows up or 30 seconds pass with nothing new.
        while (!line.contains('\n') && tool.waitForReadyRead(30000))
            line += tool.readAllStandardOutput();
        const auto match = QRegularExpression("^orvtcp-echo listening on 127\\.0\\.0\\.1:(\\d+)\n$").match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();

        PeerConnection client(connectLoopback(static_cast<uint16_t>(match.captured(1).toInt())));
        std::string sent(300000, '\0');
        for (size_t i = 0; i < sent.size(); ++i)
            sent[i] = static_cast<char>(i * 31 + signal);
        std::string echoed;
        // 300000 bytes exceed what the socket buffers hold, so the echo is read on another thread
        // while this one writes; otherwise both sides could block.
        std::thread reader([&] { echoed = client.readExactly(sent.size()); });
        EXPECT_TRUE(client.write(sent));
        reader.join();
        EXPECT_TRUE(echoed == sent) << echoed.size() << " bytes back";

        ::kill(static_cast<pid_t>(tool.processId()), signal);
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(tool.exitCode(), 0);
        // The tool's exit must also close the client's connection.
        EXPECT_TRUE(client.waitForClose());
    }
}

TEST(OrvTcpEchoTool, RefusesBadArguments)
{
    QProcess tool;
    tool.start(QCoreApplication::applicationDirPath() + "/orvtcp-echo", {"--port", "70000"});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 2);
    EXPECT_TRUE(tool.readAllStandardError().contains("bad port: 70000"));
}
