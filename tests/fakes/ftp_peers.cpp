/*
 * Starts real FTP servers as child processes for the FTP client's tests. PyftpdlibPeer runs a
 * Python script and reads its port from the "PORT " line the script prints. VsftpdPeer prepares
 * the root folder, then writes a configuration with a free port and a banner unique to this
 * process and instance. It starts the server and waits for that exact banner, which tells its own
 * server apart from others. A port of 0 means the server did not come up.
 */
#include "fakes/ftp_peers.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvtest {

namespace {

constexpr const char* kVsftpd = "/usr/sbin/vsftpd";

// A port on 127.0.0.1 that nothing uses now (bound, never connected, so it
// leaves nothing behind that would keep a server from binding it).
uint16_t freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    uint16_t port = 0;
    socklen_t len = sizeof sa;
    // Binding to port 0 makes the system choose a free port, which getsockname reads back. If
    // either call fails, the result is 0. The port stays free only until something else binds it,
    // which the caller's retries allow for.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) == 0)
        port = ntohs(sa.sin_port);
    ::close(fd);
    return port;
}

// True once a server greets on the port with "220 " + banner, within waitMs.
// Servers of tests running at the same time may take the port we picked: a
// greeting with another banner is theirs, and the port is given up at once.
bool greets(uint16_t port, const std::string& banner, int waitMs)
{
    const std::string want = "220 " + banner + "\r\n";
    // Tries again every 50 ms until waitMs runs out, because a refused connect only means the
    // server is not listening yet.
    for (int waited = 0; waited < waitMs; waited += 50) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sa.sin_port = htons(port);
        bool answered = false;
        std::string line;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) {
            pollfd p{fd, POLLIN, 0};
            char buf[128];
            ssize_t n = 0;
            // Reads until a line ends, or as many bytes as the wanted greeting have arrived, or 5
            // s pass without data.
            while (line.find('\n') == std::string::npos && line.size() < want.size() && ::poll(&p, 1, 5000) > 0
                   && (n = ::recv(fd, buf, sizeof buf, 0)) > 0)
                line.append(buf, static_cast<size_t>(n));
            answered = !line.empty();
            ::send(fd, "QUIT\r\n", 6, MSG_NOSIGNAL);
        }
        ::close(fd);
        // Any greeting ends the wait, but only the exact wanted line counts as success.
        if (answered)
            return line == want;
        ::usleep(50 * 1000);
    }
    return false;
}

} // namespace

PyftpdlibPeer::PyftpdlibPeer(const std::string& folder, const std::string& user, const std::string& password)
    : process_({kPython, "-u", ORV_FAKES_DIR "/ftp_peer.py", folder, user, password})
{
    const std::string line = process_.waitForLine("PORT ");
    // An empty line means no PORT line came in time, so port_ stays 0. Otherwise atoi parses the
    // number that follows "PORT ".
    if (!line.empty())
        port_ = static_cast<uint16_t>(std::atoi(line.c_str() + line.find("PORT ") + 5));
}

std::string MissingVsftpd()
{
    if (::access(kVsftpd, X_OK) != 0)
        return std::string(kVsftpd) + " is not installed";
    if (::geteuid() != 0)
        return "vsftpd needs root to run";
    if (!::getpwnam("ftp"))
        return "there is no ftp user for vsftpd's anonymous logon";
    return {};
}

VsftpdPeer::VsftpdPeer(const std::string& root) : root_(root)
{
    const passwd* ftp = ::getpwnam("ftp");
    // Without an ftp user the constructor returns early and port_ stays 0.
    if (!ftp)
        return;
    // vsftpd refuses a root its users may write to: the root is root's,
    // the upload folder the ftp user's.
    ::chmod(root.c_str(), 0755);
    const std::string pubFolder = pub();
    // The empty sibling folder becomes secure_chroot_dir in the configuration.
    const std::string empty = root + "-empty";
    ::mkdir(pubFolder.c_str(), 0755);
    if (::chown(pubFolder.c_str(), ftp->pw_uid, ftp->pw_gid) != 0)
        return;
    ::mkdir(empty.c_str(), 0755);

    // The process id keeps banners apart across processes, and the counter keeps them apart
    // between instances in one process.
    static std::atomic<int> instances{0};
    const std::string banner = "vsftpd for test " + std::to_string(::getpid()) + "-" + std::to_string(++instances);
    // Up to three ports are tried, since another test may bind a picked port before this server
    // does.
    for (int attempt = 0; attempt < 3 && port_ == 0; ++attempt) {
        const uint16_t port = freePort();
        const std::string conf = root + "-vsftpd.conf";
        std::ofstream(conf) << "listen=YES\n"
                               "listen_ipv6=NO\n"
                               "listen_address=127.0.0.1\n"
                               "listen_port="
                            << port
                            << "\n"
                               "background=NO\n"
                               "anonymous_enable=YES\n"
                               "no_anon_password=YES\n"
                               "anon_root="
                            << root
                            << "\n"
                               "local_enable=NO\n"
                               "write_enable=YES\n"
                               "anon_upload_enable=YES\n"
                               "anon_mkdir_write_enable=YES\n"
                               "anon_other_write_enable=YES\n"
                               "anon_umask=022\n"
                               "seccomp_sandbox=NO\n"
                               "pasv_address=127.0.0.1\n"
                               "connect_from_port_20=NO\n"
                               "xferlog_enable=NO\n"
                               "ftpd_banner="
                            << banner
                            << "\n"
                               "secure_chroot_dir="
                            << empty << "\n";
        process_ = std::make_unique<PeerProcess>(std::vector<std::string>{kVsftpd, conf});
        // A failed attempt's process is reset, which stops it through PeerProcess's destructor
        // before the next try.
        if (process_->running() && greets(port, banner, 5000))
            port_ = port;
        else
            process_.reset(); // the port was taken meanwhile: another one
    }
}

} // namespace orvtest
