/*
 * Runs helper programs as child processes whose standard output a test reads line by line.
 * PeerProcess spawns argv with stdout on a pipe and stdin and stderr on /dev/null. waitForLine
 * reads the pipe until a line holding some text appears. The destructor ends the child with
 * SIGTERM, then SIGKILL after about 5 s. ScriptPeer, HttpServerPeer and SmtpServerPeer each build
 * a Python command line and take their port from the line that names it. SmtpServerPeer then reads
 * back the mails its peer logged, one JSON object per line.
 */
#include "fakes/peer_process.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orvtest {

PeerProcess::PeerProcess(const std::vector<std::string>& argv)
{
    int pipeFds[2];
    // When the pipe cannot be made, the constructor returns before spawning anything.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The write end becomes the child's stdout. dup2 clears close-on-exec on the copy, while the
    // original pipe fds stay out of the child.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn takes args[0] as a path and does not search PATH, so the program must be given
    // by its path.
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0)
        pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    out_ = pipeFds[0];
}

PeerProcess::~PeerProcess()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        // Checks every 10 ms, 500 times over, for about 5 s.
        for (int i = 0; i < 500; ++i) { // up to 5 s, then no more asking
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            ::usleep(10 * 1000);
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
    }
    if (out_ >= 0)
        ::close(out_);
}

std::string PeerProcess::waitForLine(const std::string& text, int waitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        size_t eol;
        // Complete lines already buffered are checked first. Lines that do not match are dropped,
        // and a partial line stays in pending_ for the next call.
        while ((eol = pending_.find('\n')) != std::string::npos) {
            std::string line = pending_.substr(0, eol);
            pending_.erase(0, eol + 1);
            if (line.find(text) != std::string::npos)
                return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0 || out_ < 0)
            return {};
        pollfd p{out_, POLLIN, 0};
        // A timeout or a poll error gives an empty string, the same result as no match.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            return {};
        char buf[4096];
        const ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0)
            return {}; // the process ended
        pending_.append(buf, static_cast<size_t>(n));
    }
}

bool RunningUnderCi()
{
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

std::string MissingPeer(const std::string& pythonModule)
{
    if (::access(kPython, X_OK) != 0)
        return std::string(kPython) + " is not installed";
    // The module is probed by having Python import it and print ok. If the import fails, nothing
    // reaches stdout.
    PeerProcess probe({kPython, "-c", "import " + pythonModule + "; print('ok')"});
    if (probe.waitForLine("ok").empty())
        return "the Python module " + pythonModule + " is not installed";
    return {};
}

namespace {
uint16_t portFromLine(const std::string& line, const std::string& marker)
{
    const size_t at = line.find(marker);
    // Returns 0 when the marker is missing, as when waitForLine gave an empty line.
    if (at == std::string::npos)
        return 0;
    return static_cast<uint16_t>(std::atoi(line.c_str() + at + marker.size()));
}
} // namespace

ScriptPeer::ScriptPeer(const std::string& script, const std::vector<std::string>& args)
    : process_([&] {
          std::vector<std::string> argv{kPython, std::string(ORV_FAKES_DIR) + "/" + script};
          argv.insert(argv.end(), args.begin(), args.end());
          return argv;
      }())
{
    port_ = portFromLine(process_.waitForLine("PORT "), "PORT ");
}

// Port 0 lets the server take any free port, which its startup line then names. -u keeps Python
// from buffering that line.
HttpServerPeer::HttpServerPeer(const std::string& folder)
    : process_({kPython, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", folder})
{
    // "Serving HTTP on 127.0.0.1 port 41235 (http://127.0.0.1:41235/) ..."
    port_ = portFromLine(process_.waitForLine(" port "), " port ");
}

SmtpServerPeer::SmtpServerPeer(const std::string& logFile, bool refuseEhlo)
    : log_(logFile), process_([&] {
          std::vector<std::string> argv{kPython, ORV_FAKES_DIR "/smtp_peer.py", logFile};
          if (refuseEhlo)
              argv.push_back("--refuse-ehlo");
          return argv;
      }())
{
    port_ = portFromLine(process_.waitForLine("PORT "), "PORT ");
}

std::vector<SmtpServerPeer::Mail> SmtpServerPeer::mails() const
{
    std::vector<Mail> out;
    QFile f(QString::fromStdString(log_));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        // A line that is not a JSON object gives an empty object, and so a Mail with empty fields.
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        Mail m;
        // Latin-1 both ways: the peer decodes the bytes as Latin-1.
        m.helo = o.value("helo").toString().toStdString();
        m.mailFrom = o.value("mail_from").toString().toStdString();
        // toLatin1 turns each character back into one byte, so content holds the bytes the peer
        // received.
        const QByteArray content = o.value("content").toString().toLatin1();
        m.content.assign(content.constData(), static_cast<size_t>(content.size()));
        for (const auto& r : o.value("rcpt_tos").toArray())
            m.rcptTos.push_back(r.toString().toStdString());
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace orvtest
