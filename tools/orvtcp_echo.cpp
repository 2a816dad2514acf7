// orvtcp-echo: an echo server on the client's TCP server engine, for trying
// the engine by hand and from scripts. Every byte a client sends comes back
// on its connection.
//
//   orvtcp-echo [--address A] [--port P]
//
// Prints "orvtcp-echo listening on A:P" and serves until SIGINT or SIGTERM.
#include "tcpecho/tcp_echo_server.h"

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

[[noreturn]] void Fail(const std::string& message)
{
    std::cerr << "orvtcp-echo: " << message << "\n" << kUsage;
    std::exit(2);
}

Options ParseOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            std::cout << kUsage;
            std::exit(0);
        }
        if (i + 1 >= argc)
            Fail("missing value after " + name);
        const std::string value = argv[++i];
        if (name == "--address") {
            o.address = value;
        } else if (name == "--port") {
            try {
                size_t used = 0;
                o.port = std::stoi(value, &used);
                if (used != value.size())
                    o.port = -1;
            } catch (const std::exception&) {
                o.port = -1;
            }
            if (o.port < 0 || o.port > 65535)
                Fail("bad port: " + value);
        } else {
            Fail("unknown option " + name);
        }
    }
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
