// orvtcp-echo: an echo server on the client's TCP server engine, for trying
// the engine by hand and from scripts. Every byte a client sends comes back
// on its connection.
//
//   orvtcp-echo [--address A] [--port P]
//
// Prints "orvtcp-echo listening on A:P" and serves until SIGINT or SIGTERM.
#include "tcpecho/tcp_echo_server.h"
#include "tool_options.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

struct Options {
    std::string address = "127.0.0.1";
    int port = 7007;
};

const char kUsage[] =
    "usage: orvtcp-echo [--address A] [--port P]\n"
    "  defaults: 127.0.0.1, 7007 (--port 0 picks a free port)\n";

Options ParseOptions(int argc, char** argv)
{
    const orvtools::ToolOptions tool("orvtcp-echo", kUsage);
    Options o;
    tool.Parse(argc, argv, [&](const std::string& name, const std::string& value) {
        if (name == "--address")
            o.address = value;
        else if (name == "--port")
            o.port = tool.ParseInt(value, "port", 0, 65535);
        else
            return false;
        return true;
    });
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);
    QCoreApplication app(argc, argv);

    // SIGINT and SIGTERM arrive through a descriptor the event loop watches,
    // so the server stops between two events. A shell starts background jobs
    // with SIGINT ignored; the default disposition is restored first.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    const int stopFd = signalfd(-1, &stopSignals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (stopFd < 0) {
        std::perror("orvtcp-echo: signalfd");
        return 1;
    }
    QSocketNotifier stop(stopFd, QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });

    int rc = 0;
    {
        orvtools::TcpEchoServer server;
        // The engine's 2048-byte socket buffers crawl on loopback (a window
        // of one segment); the tool serves with the host protocol's sizes.
        using E = orv::netTcpDaemonEngine;
        server.Engine().SetProp(E::kInBufferSize, 0, int64_t{262144});
        server.Engine().SetProp(E::kOutBufferSize, 0, int64_t{262144});
        server.Engine().SetProp(E::kMaxLineLength, 0, int64_t{65535});
        if (server.Listen(options.address, static_cast<uint16_t>(options.port)) != 0) {
            std::cerr << "orvtcp-echo: cannot listen on " << options.address << ":" << options.port << ": "
                      << server.LastError() << "\n";
            return 1;
        }
        std::printf("orvtcp-echo listening on %s:%u\n", options.address.c_str(), unsigned(server.Port()));
        std::fflush(stdout);
        rc = app.exec();
    }
    ::close(stopFd);
    return rc;
}
