// A scripted FTP server for the client's tests, written apart from the
// client: blocking POSIX sockets on 127.0.0.1 in a thread of its own. It
// records every command line exactly as it arrives (out-of-band bytes are
// read inline, so the Telnet bytes before ABOR are seen), answers with the
// usual replies or with replies a test sets per command, and runs data
// connections in both modes: PASV listens on 127.0.0.1, PORT connects back.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvtest {

class FakeFtpServer {
public:
    explicit FakeFtpServer(std::string greeting = "220 Fake FTP server ready.\r\n");
    ~FakeFtpServer();
    FakeFtpServer(const FakeFtpServer&) = delete;
    FakeFtpServer& operator=(const FakeFtpServer&) = delete;

    uint16_t port() const { return port_; }

    // Replies (whole lines with CR LF) sent for a command, by its verb, in
    // place of the usual ones; a transfer command so answered opens no data
    // connection.
    void setReply(const std::string& verb, const std::string& replies);
    // What RETR sends for a name (from the REST offset); other names get 550.
    void setFile(const std::string& name, const std::string& content);
    // What LIST and NLST send.
    void setListing(const std::string& text);
    // Active mode: connect to the client as soon as PORT arrives (some
    // servers do), not when the transfer command comes.
    void setConnectAtPort(bool on);
    // RETR sends its data in pieces with a pause between, and stops when
    // ABOR arrives ("426" for the transfer, then "226" for ABOR).
    void setSlowRetrieve(size_t piece, int pauseMs);

    // Every command line received so far, without its CR LF.
    std::vector<std::string> lines() const;
    // Waits until a line starting with prefix has arrived.
    bool waitForLine(const std::string& prefix, int waitMs = 10000) const;
    // What an upload stored under a name ("" when none).
    std::string uploaded(const std::string& name) const;
    // Bytes that reached an early (PORT-time) data connection while REST
    // waited for its reply (the server holds that reply back a little to
    // give a client that sends too early the chance to show it).
    size_t bytesBeforeTransferCommand() const { return early_; }
    int connections() const { return connections_; }

private:
    struct Session;
    void serve();
    void handle(Session& s, const std::string& line);
    int openData(Session& s);
    void transfer(Session& s, const std::string& verb, const std::string& arg);
    std::string replyFor(const std::string& verb) const;

    int listener_ = -1;
    uint16_t port_ = 0;
    std::string greeting_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::atomic<size_t> early_{0};

    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::vector<std::string> lines_;
    std::map<std::string, std::string> replies_;
    std::map<std::string, std::string> files_;
    std::map<std::string, std::string> uploads_;
    std::string listing_;
    bool connectAtPort_ = false;
    size_t slowPiece_ = 0;
    int slowPauseMs_ = 0;
};

} // namespace orvtest
