#include "remote/protocol/command_port.h"

#include "net/tcp_port.h"
#include "platform/application.h"
#include "remote/protocol/remote_helper.h"
#include "remote/protocol/request_codes.h"

namespace orv {

namespace {
int waitsRunning = 0;

struct CountedWait {
    CountedWait() { ++waitsRunning; }
    ~CountedWait() { --waitsRunning; }
};
} // namespace

int CommandPort::WaitsRunning() { return waitsRunning; }

CommandPort::CommandPort(tremoteorvhelper& helper)
    : helper_(helper), port_(std::make_unique<TnetTcpPort>()), alive_(std::make_shared<bool>(true))
{
}

CommandPort::~CommandPort()
{
    *alive_ = false;
    helper_.CancelRequestOn(*port_);
}

ReplyHeader CommandPort::SendRequestAndWait(int32_t code, const RequestArguments& args)
{
    if (busy_) {
        ReplyHeader ignored;
        ignored.SetStatus(StatusInProgress);
        return ignored;
    }
    replyFlag_ = false;
    std::shared_ptr<bool> alive = alive_;
    helper_.SendRequest(code, args, [this, alive](const ReplyHeader& h, std::vector<uint8_t>& p) {
        if (*alive)
            HandleReply(h, p);
    }, *port_);
    busy_ = true;

    ReplyHeader reply;
    {
        WaitScope scope;
        CountedWait counted;
        Application& app = Application::instance();
        while (!replyFlag_) {
            if (app.terminated()) {
                helper_.AbortRequestOn(*port_);
                break;
            }
            // One wait step: it dispatches what is waiting, else blocks until
            // something arrives (10 ms at most), so the wait never spins and
            // each step of the exchange runs as soon as its event comes.
            port_->DoEvents();
        }
        reply = lastReply_;
        if (!replyFlag_) // nothing came back even from the abort
            reply.SetStatus(StatusAborted);
    }
    // Leaving the wait may run deferred steps; the owner stays until they
    // have been posted, but check before touching it.
    if (*alive)
        busy_ = false;
    return reply;
}

void CommandPort::Abort()
{
    helper_.AbortRequestOn(*port_);
}

void CommandPort::HandleReply(const ReplyHeader& header, std::vector<uint8_t>& payload)
{
    replyFlag_ = true;
    lastReply_ = header;
    replyData_ = std::move(payload);
}

} // namespace orv
