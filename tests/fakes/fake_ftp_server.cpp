/*
 * Runs the fake FTP server's one serving thread. serve() accepts one control connection at a time,
 * splits its bytes into CR LF lines through Session, logs each line under lock_, wakes
 * waitForLine, and passes the line to handle(). handle() drops leading Telnet pairs and answers
 * with a scripted reply or a built-in one. It hands transfer verbs to transfer(), which gets its
 * data socket from openData(). Session holds the per-connection state (PASV listener, PORT target,
 * REST offset, early data socket), while the logged lines, files, uploads and settings are shared
 * with the test thread under lock_.
 */
#include "fakes/fake_ftp_server.h"

#include "fakes/fake_socket.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace orvtest {

namespace {

int listenLoopback(uint16_t& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    ::listen(fd, 4);
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    port = ntohs(sa.sin_port);
    return fd;
}

// True when poll reports an event within waitMs: data, a pending connection on a listener, or an
// end of stream. False on timeout.
bool readable(int fd, int waitMs)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, waitMs) > 0;
}

bool sendAll(int fd, const std::string& bytes) { return orvfake::SendAll(fd, bytes) == orvfake::IoResult::Done; }

// With these timeouts a blocked recv returns -1 after 10 s, which readLine treats as the client
// having gone.
void setTimeouts(int fd)
{
    timeval tv{10, 0}; // a client that never answers must not hang the test
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// ASCII-only upper-casing, so verbs match in whatever case the client sends them.
std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

} // namespace

struct FakeFtpServer::Session {
    int control = -1;
    int pasvListener = -1;
    bool passive = false;
    uint32_t portAddress = 0; // network order
    uint16_t portPort = 0;
    int data = -1; // an early (PORT-time) data connection
    // The REST offset applies only to the next transfer, because transfer() sets it back to 0.
    uint64_t rest = 0;
    std::string pending; // received, not yet split into lines
    std::string renameFrom;
    // Counter for STOU names on this control connection: unique.1, unique.2, and so on.
    int unique = 0;

    // Closes whichever sockets are still open. After QUIT, handle() has already closed control and
    // set it to -1, so it is not closed twice.
    ~Session()
    {
        for (int fd : {control, pasvListener, data})
            if (fd >= 0)
                ::close(fd);
    }
    // The next line without CR LF; false when the client has gone.
    bool readLine(std::string& line)
    {
        // A line already buffered is returned before any further recv, so several commands that
        // arrive in one recv are handed out one at a time. For example, "USER a\r\nPASS b\r\n"
        // yields "USER a" and then "PASS b".
        for (;;) {
            const size_t eol = pending.find("\r\n");
            if (eol != std::string::npos) {
                line = pending.substr(0, eol);
                pending.erase(0, eol + 2);
                return true;
            }
            char buf[4096];
            const ssize_t n = ::recv(control, buf, sizeof buf, 0);
            // 0 means the client closed the connection; a negative value means an error or the 10
            // s timeout.
            if (n <= 0)
                return false;
            pending.append(buf, static_cast<size_t>(n));
        }
    }
};

FakeFtpServer::FakeFtpServer(std::string greeting) : greeting_(std::move(greeting))
{
    // The listener and port are set before the thread starts, so port() is usable as soon as the
    // constructor returns.
    listener_ = listenLoopback(port_);
    thread_ = std::thread([this] { serve(); });
}

FakeFtpServer::~FakeFtpServer()
{
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable())
        thread_.join();
    ::close(listener_);
}

void FakeFtpServer::setReply(const std::string& verb, const std::string& replies)
{
    std::lock_guard lock(lock_);
    // The key is looked up with the upper-cased verb, so it must be given in upper case. An empty
    // string counts as no script.
    replies_[verb] = replies;
}

void FakeFtpServer::setFile(const std::string& name, const std::string& content)
{
    std::lock_guard lock(lock_);
    files_[name] = content;
}

void FakeFtpServer::setListing(const std::string& text)
{
    std::lock_guard lock(lock_);
    listing_ = text;
}

void FakeFtpServer::setConnectAtPort(bool on)
{
    std::lock_guard lock(lock_);
    connectAtPort_ = on;
}

void FakeFtpServer::setSlowRetrieve(size_t piece, int pauseMs)
{
    std::lock_guard lock(lock_);
    // A piece of 0 turns slow mode off.
    slowPiece_ = piece;
    slowPauseMs_ = pauseMs;
}

std::vector<std::string> FakeFtpServer::lines() const
{
    std::lock_guard lock(lock_);
    return lines_;
}

bool FakeFtpServer::waitForLine(const std::string& prefix, int waitMs) const
{
    std::unique_lock lock(lock_);
    // Lines that have already arrived are checked first. After that the predicate runs on each
    // notify_all from serve() or transfer(), and false comes back if no matching line arrived
    // within waitMs.
    return changed_.wait_for(lock, std::chrono::milliseconds(waitMs), [&] {
        for (const std::string& l : lines_)
            if (l.compare(0, prefix.size(), prefix) == 0)
                return true;
        return false;
    });
}

std::string FakeFtpServer::uploaded(const std::string& name) const
{
    std::lock_guard lock(lock_);
    auto it = uploads_.find(name);
    // Returns "" both for a name never uploaded and for an empty upload.
    return it == uploads_.end() ? std::string() : it->second;
}

std::string FakeFtpServer::replyFor(const std::string& verb) const
{
    std::lock_guard lock(lock_);
    auto it = replies_.find(verb);
    // The script is copied out under the lock, so the caller sends it without holding lock_.
    return it == replies_.end() ? std::string() : it->second;
}

void FakeFtpServer::serve()
{
    while (!stopping_) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        ++connections_;
        // One session at a time: a second client waits in the listen backlog until this one quits
        // or goes. Session's destructor closes its sockets at the end of each pass.
        Session s;
        s.control = fd;
        setTimeouts(fd);
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_OOBINLINE, &one, sizeof one);
        sendAll(fd, greeting_);
        std::string line;
        while (!stopping_ && s.readLine(line)) {
            {
                std::lock_guard lock(lock_);
                lines_.push_back(line);
            }
            changed_.notify_all();
            handle(s, line);
            // QUIT closed the control socket, so reading stops and the next client is accepted.
            if (s.control < 0)
                break;
        }
    }
}

void FakeFtpServer::handle(Session& s, const std::string& raw)
{
    // Telnet commands (IAC xx) before the command itself are not part of it.
    std::string line = raw;
    // Drops two bytes for each leading 0xFF, so "\xFF\xF4\xFF\xF2ABOR" becomes "ABOR".
    while (line.size() >= 2 && static_cast<unsigned char>(line[0]) == 0xFF)
        line.erase(0, 2);
    // A line without a space is all verb with an empty argument. "RETR a b" gives the argument "a
    // b".
    const size_t blank = line.find(' ');
    const std::string verb = upper(line.substr(0, blank));
    const std::string arg = blank == std::string::npos ? std::string() : line.substr(blank + 1);

    // A script takes precedence over every built-in reply, including those for transfer verbs,
    // which then open no data connection.
    if (const std::string scripted = replyFor(verb); !scripted.empty()) {
        sendAll(s.control, scripted);
        return;
    }

    if (verb == "USER")
        sendAll(s.control, "331 Password required.\r\n");
    else if (verb == "PASS")
        sendAll(s.control, "230 Logged in.\r\n");
    else if (verb == "TYPE")
        sendAll(s.control, "200 Type set.\r\n");
    else if (verb == "CWD" || verb == "CDUP" || verb == "DELE" || verb == "RMD")
        sendAll(s.control, "250 " + verb + " done.\r\n");
    else if (verb == "PWD")
        sendAll(s.control, "257 \"/\" is the current folder.\r\n");
    else if (verb == "MKD")
        sendAll(s.control, "257 \"" + arg + "\" created.\r\n");
    else if (verb == "RNFR") {
        s.renameFrom = arg;
        sendAll(s.control, "350 Ready for RNTO.\r\n");
    } else if (verb == "RNTO")
        sendAll(s.control, "250 Renamed.\r\n");
    else if (verb == "REST") {
        // An empty argument counts as offset 0.
        s.rest = std::stoull(arg.empty() ? "0" : arg);
        // A client that sends upload data before the transfer command is
        // given the chance to show it.
        if (s.data >= 0 && readable(s.data, 300)) {
            int n = 0;
            ::ioctl(s.data, FIONREAD, &n);
            // FIONREAD gives the number of waiting bytes. When poll saw readiness but the count is
            // 0, as at an end of stream, 1 is still added, so any readiness shows as nonzero.
            early_ += static_cast<size_t>(n > 0 ? n : 1);
        }
        sendAll(s.control, "350 Restarting at " + arg + ".\r\n");
    } else if (verb == "NOOP")
        sendAll(s.control, "200 NOOP ok.\r\n");
    else if (verb == "ABOR")
        sendAll(s.control, "225 No transfer to abort.\r\n");
    else if (verb == "QUIT") {
        sendAll(s.control, "221 Goodbye.\r\n");
        ::close(s.control);
        s.control = -1;
    } else if (verb == "PASV") {
        // A second PASV replaces the earlier listener.
        if (s.pasvListener >= 0)
            ::close(s.pasvListener);
        uint16_t port = 0;
        s.pasvListener = listenLoopback(port);
        s.passive = true;
        char reply[80];
        // The port is split into its high and low bytes: port 50000 is announced as 195,80.
        std::snprintf(reply, sizeof reply, "227 Entering Passive Mode (127,0,0,1,%d,%d).\r\n", port >> 8, port & 0xFF);
        sendAll(s.control, reply);
    } else if (verb == "PORT") {
        unsigned b[6] = {};
        std::sscanf(arg.c_str(), "%u,%u,%u,%u,%u,%u", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
        s.portAddress = htonl(b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]);
        s.portPort = static_cast<uint16_t>(b[4] * 256 + b[5]);
        s.passive = false;
        // A new PORT drops any early data connection made for an earlier PORT.
        if (s.data >= 0)
            ::close(s.data);
        s.data = -1;
        bool early;
        {
            std::lock_guard lock(lock_);
            early = connectAtPort_;
        }
        // The connection is made before the 200 reply. If the connect fails, data stays -1 and the
        // transfer connects again later through openData().
        if (early)
            s.data = openData(s);
        sendAll(s.control, "200 PORT command successful.\r\n");
    } else if (verb == "RETR" || verb == "LIST" || verb == "NLST" || verb == "STOR" || verb == "APPE"
               || verb == "STOU") {
        transfer(s, verb, arg);
    } else {
        sendAll(s.control, "502 Command not implemented.\r\n");
    }
}

int FakeFtpServer::openData(Session& s)
{
    // Sources are tried in order: the early PORT-time socket (handed over only once), the PASV
    // listener, then an active connect.
    if (s.data >= 0) {
        const int fd = s.data;
        s.data = -1;
        return fd;
    }
    if (s.passive) {
        if (s.pasvListener < 0 || !readable(s.pasvListener, 10000))
            return -1;
        const int fd = ::accept4(s.pasvListener, nullptr, nullptr, SOCK_CLOEXEC);
        ::close(s.pasvListener);
        s.pasvListener = -1;
        if (fd >= 0)
            setTimeouts(fd);
        return fd;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = s.portAddress;
    sa.sin_port = htons(s.portPort);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        ::close(fd);
        return -1;
    }
    setTimeouts(fd);
    return fd;
}

void FakeFtpServer::transfer(Session& s, const std::string& verb, const std::string& arg)
{
    const bool upload = verb == "STOR" || verb == "APPE" || verb == "STOU";
    std::string name = arg;
    std::string content;
    if (verb == "STOU")
        name = "unique." + std::to_string(++s.unique);
    if (verb == "RETR") {
        std::lock_guard lock(lock_);
        auto it = files_.find(arg);
        if (it == files_.end()) {
            sendAll(s.control, "550 " + arg + ": No such file.\r\n");
            return;
        }
        // Content starts at the REST offset, and an offset at or past the end sends nothing. For
        // example, "abcdef" with REST 4 sends "ef".
        content = s.rest < it->second.size() ? it->second.substr(s.rest) : std::string();
    } else if (!upload) {
        std::lock_guard lock(lock_);
        content = listing_;
    }
    s.rest = 0;

    // The 150 reply goes out before the data connection is opened. For STOU it carries the
    // generated name.
    sendAll(s.control, verb == "STOU" ? "150 FILE: " + name + "\r\n" : "150 Opening data connection.\r\n");
    const int data = openData(s);
    if (data < 0) {
        sendAll(s.control, "425 Can't open data connection.\r\n");
        return;
    }
    if (upload) {
        std::string got;
        char buf[65536];
        ssize_t n;
        // Reads until the client closes the data connection or the 10 s timeout passes; that end
        // marks the end of the upload.
        while ((n = ::recv(data, buf, sizeof buf, 0)) > 0)
            got.append(buf, static_cast<size_t>(n));
        ::close(data);
        {
            std::lock_guard lock(lock_);
            // APPE adds to what earlier uploads stored under the name; STOR and STOU replace it.
            if (verb == "APPE")
                uploads_[name] += got;
            else
                uploads_[name] = got;
        }
        sendAll(s.control, "226 Transfer complete.\r\n");
        return;
    }

    size_t piece;
    int pauseMs;
    {
        std::lock_guard lock(lock_);
        // Slow mode applies only to RETR; LIST and NLST always go in one send.
        piece = verb == "RETR" ? slowPiece_ : 0;
        pauseMs = slowPauseMs_;
    }
    if (piece == 0) {
        sendAll(data, content);
        ::close(data);
        sendAll(s.control, "226 Transfer complete.\r\n");
        return;
    }
    // A slow transfer that watches the control connection for ABOR.
    for (size_t done = 0; done < content.size(); done += piece) {
        if (!sendAll(data, content.substr(done, piece)))
            break;
        if (readable(s.control, pauseMs)) {
            std::string line;
            if (!s.readLine(line))
                break;
            {
                std::lock_guard lock(lock_);
                lines_.push_back(line);
            }
            changed_.notify_all();
            // Any line containing ABOR counts, with or without Telnet prefix bytes. Other lines
            // that arrive here are logged but get no reply.
            if (line.find("ABOR") != std::string::npos) {
                ::close(data);
                // Both replies go in one send: 426 for the interrupted transfer, then 226 for
                // ABOR.
                sendAll(s.control, "426 Transfer aborted.\r\n226 ABOR command successful.\r\n");
                return;
            }
        }
    }
    ::close(data);
    sendAll(s.control, "226 Transfer complete.\r\n");
}

} // namespace orvtest
