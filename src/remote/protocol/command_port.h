// A command port: the TCP port on which an owner (the camera manager, a
// camera, a recording reader) runs its blocking commands, one at a time.
//
// SendRequestAndWait starts the request and pumps messages until its reply
// has come; everything else (other cameras' polls, timers, clicks) runs
// inside that wait. Rules that keep the nesting sound:
// - a second command while one waits on the same port is ignored (nothing
//   is sent; the reply says 828 "Request in progress");
// - every wait ends: the request itself is bounded by its time limits, and
//   when the application terminates the request is aborted (830);
// - the wait counts in the application's wait depth, so that destructive
//   steps are deferred until it has unwound.
#pragma once

#include "remote/protocol/reply_header.h"
#include "remote/protocol/request_record.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace orv {

class TnetTcpPort;
class tremoteorvhelper;

class CommandPort {
public:
    // The helper must outlive the port.
    explicit CommandPort(tremoteorvhelper& helper);
    // A request still running on the port is dropped without calling back.
    ~CommandPort();
    CommandPort(const CommandPort&) = delete;
    CommandPort& operator=(const CommandPort&) = delete;

    TnetTcpPort& Port() { return *port_; }
    // True while a command waits on this port.
    bool Busy() const { return busy_; }

    // Sends the request and waits for its reply; returns the reply header
    // (also kept as LastReply, its payload as ReplyData). Throws when the
    // request cannot start (the wait is not entered). The owner must not
    // be freed while the wait runs; it may be freed as soon as this returns.
    ReplyHeader SendRequestAndWait(int32_t code, const RequestArguments& args);

    // Ends a running wait at once: its request completes with 830.
    void Abort();

    // How many command waits run now, over all ports (an unattended driver
    // acts only while none does).
    static int WaitsRunning();

    const ReplyHeader& LastReply() const { return lastReply_; }
    const std::vector<uint8_t>& ReplyData() const { return replyData_; }

private:
    // Keeps the header and takes the payload (the request's, which goes after this call).
    void HandleReply(const ReplyHeader& header, std::vector<uint8_t>& payload);

    tremoteorvhelper& helper_;
    std::unique_ptr<TnetTcpPort> port_;
    bool busy_ = false;
    bool replyFlag_ = false;
    ReplyHeader lastReply_;
    std::vector<uint8_t> replyData_;
    std::shared_ptr<bool> alive_;
};

} // namespace orv
