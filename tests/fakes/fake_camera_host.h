// The simulated camera host: a TCP server of its own (blocking POSIX
// sockets, one thread per connection) that answers the client's requests
// from a CameraHostState, logs every request and can misbehave on purpose.
//
//   orvfake::FakeCameraHost host;          // two cameras, admin / secret
//   host.start();                          // 127.0.0.1, a free port
//   ... point the client at host.port() ...
//   host.addFault({.code = 700, .action = orvfake::FaultAction::CloseWithoutReply});
//   EXPECT_EQ(host.countOf(731), 1);
//
// Every exchange: read the 152-byte request (5 s at most), reply with the
// 240-byte header and the payload, wait for the client's "OK" (2 s at most),
// then close the sending side and drain until the client closes.
#pragma once

#include "fakes/camera_host_state.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orvfake {

class StopSignal;

enum class FaultAction {
    None,
    CloseWithoutReply,           // read the request and close: no header reaches the client
    NoReplyKeepOpen,             // read the request, send nothing, close only after the client does
    ReplyButNeverClose,          // the full reply, then wait for the client to close
    CloseDuringPayload,          // the header and half the payload (none when empty, 100 announced), then close
    PayloadLongerThanAnnounced,  // 16 bytes more than the header announces
    ZeroLengthWithTrailingBytes, // the header announces 0; after the client's "OK" the payload
                                 // (or 16 bytes when empty) follows, then a second "OK" is awaited
    CorruptJpeg,                 // the payload's first two bytes (the JPEG start marker) are zeroed
    TruncatedJpeg,               // only the first half of the payload, announced as such
};

inline constexpr int kAnyCode = -1;
inline constexpr int kAnyCamera = -1;
inline constexpr int kAlways = 0;

// A fault applies to requests with a matching code and camera number; the
// first matching fault of the list wins. Its parts combine.
struct Fault {
    int code = kAnyCode;
    int camera = kAnyCamera;
    int times = 1; // matching requests it applies to; kAlways = every one
    FaultAction action = FaultAction::None;
    int delayMs = 0;                        // pause before the reply
    std::optional<int32_t> status;          // replaces the status
    std::optional<int32_t> cameraField;     // replaces the camera number at 64
    std::optional<int32_t> announcedLength; // replaces the length at 232; the payload is sent unchanged
    std::vector<int> chunks;                // reply bytes sent in pieces of these sizes first
    int chunkDelayMs = 0;                   // pause after each piece
    size_t padding = 0;                     // zero bytes after the payload, counted in the announced length
};

struct LoggedRequest {
    int connection = 0;    // 1, 2, ... in the order connections were accepted
    bool complete = false; // all 152 bytes came
    std::string raw;       // the request bytes as received
    HostRequest request;   // parsed when complete
    int32_t status = 0;    // status sent; 0 when no header was sent
    int okCount = 0;       // "OK"s received after the reply
    bool finished = false; // the connection is closed
};

class FakeCameraHost : public CameraHostState {
public:
    FakeCameraHost();
    ~FakeCameraHost() override; // stop()

    // Listens on address:port (port 0 picks a free one); throws
    // std::runtime_error when it cannot.
    void start(uint16_t port = 0, const std::string& address = "127.0.0.1");
    // Closes every connection and joins every thread; quick even while
    // connections are open or replies are blocked.
    void stop();
    uint16_t port() const;

    // false: the listening socket is closed, so connections are refused;
    // true: listens again on the same port.
    void setListening(bool listening);

    void addFault(Fault fault);
    void clearFaults();

    std::vector<LoggedRequest> requests() const;
    int countOf(int code) const; // complete requests with this code
    void clearLog();
    // Keeps only the newest `entries` (0 = all, the default); for a host
    // that serves for hours.
    void setLogLimit(size_t entries);
    int openConnections() const;

    // Called for every request answered with a header, with the status sent
    // (from the connection threads, one call at a time).
    using ReplyObserver = std::function<void(const HostRequest& request, int32_t status)>;
    void setReplyObserver(ReplyObserver observer);

private:
    struct Connection {
        int id = 0;
        int fd = -1;
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void startAcceptor();
    void stopAcceptor();
    void acceptLoop(int listenFd, StopSignal* acceptorStop);
    void reapFinished();
    void serve(Connection& connection);
    void exchange(int fd, int connection, const HostRequest& request);
    Fault takeFault(const HostRequest& request);
    void logNew(int connection, const std::string& raw);
    void updateLog(int connection, const std::function<void(LoggedRequest&)>& change); // that connection's entry
    void closeConnection(Connection& connection);
    void notifyReply(const HostRequest& request, int32_t status);

    mutable std::mutex serverMutex_; // guards everything below but the log
    std::string address_;
    uint16_t port_ = 0;
    bool started_ = false;
    int listenFd_ = -1;
    std::unique_ptr<StopSignal> stop_;
    std::unique_ptr<StopSignal> acceptorStop_;
    std::thread acceptor_;
    std::list<std::unique_ptr<Connection>> connections_;
    int nextConnection_ = 1;
    std::vector<Fault> faults_;

    mutable std::mutex logMutex_;
    std::deque<LoggedRequest> log_;
    size_t logLimit_ = 0;

    std::mutex observerMutex_; // guards the observer and serialises its calls
    ReplyObserver observer_;
};

} // namespace orvfake
