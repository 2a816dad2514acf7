#include "remote/protocol/remote_request.h"

#include "net/tcp_port.h"
#include "platform/guard.h"
#include "remote/protocol/remote_helper.h"
#include "remote/protocol/request_codes.h"

#include <algorithm>

namespace orv {

namespace {

constexpr int kSocketBufferSize = 262144;
constexpr int kWouldBlock = 10035;
// The most a reply's header alone makes the request set aside for its payload.
constexpr size_t kReserveAtMost = size_t(1) << 20;

} // namespace

int32_t RequestLimits::MaxPayloadFor(int32_t requestCode)
{
    return requestCode == RequestPicture ? MaxPicturePayload : MaxPayload;
}

bool ReplyArrivedWhole(const ReplyHeader& reply)
{
    switch (reply.Status()) {
    case StatusInProgress:
    case StatusAborted:
    case StatusNoReply:
    case StatusShortReply:
    case StatusBadReply:
        return false;
    default:
        return true;
    }
}

tremoterequest::tremoterequest(tremoteorvhelper& helper, const RequestRecord& record, ReplyCallback callback,
                               TnetTcpPort& port, const RequestLimits& limits)
    : helper_(&helper),
      record_(record),
      callback_(std::move(callback)),
      port_(&port),
      limits_(limits),
      alive_(std::make_shared<bool>(true))
{
    timer_.SetEnabled(false);
    timer_.SetInterval(limits_.connectTimeoutMs);
    timer_.SetOnTimer([this] { HandleTimeout(); });
    header_.SetStatus(StatusInProgress);

    // Events reach this request only while it lives: the port keeps the
    // handlers after the request is gone, until the next request replaces them.
    std::weak_ptr<bool> alive = alive_;
    auto live = [alive] {
        auto a = alive.lock();
        return a && *a;
    };
    port.SetLinger(true);
    port.OnConnected = [this, live](TnetTcpPort*, int code, const std::string& text) {
        if (live())
            HandleConnected(code, text);
    };
    port.OnDataIn = [this, live](TnetTcpPort*, const std::string& text, bool eol) {
        if (live())
            HandleDataIn(text, eol);
    };
    port.OnDisconnected = [this, live](TnetTcpPort*, int code, const std::string& text) {
        if (live())
            HandleDisconnected(code, text);
    };
    port.OnError = [this, live](TnetTcpPort*, int code, const std::string& text) {
        if (live())
            HandleError(code, text);
    };
    port.OnReadyToSend = [this, live](TnetTcpPort*) {
        if (live())
            HandleReadyToSend();
    };
    port.SetRemoteHost(helper.RequestHost());
    helper.RememberResolvedHost(port.RemoteHost());
    port.SetRemotePort(helper.HostPort());
    port.SetInBufferSize(kSocketBufferSize);
    port.SetOutBufferSize(kSocketBufferSize);

    timer_.SetEnabled(true);
    port.SetConnected(true);
    started_ = true;
}

tremoterequest::~tremoterequest()
{
    *alive_ = false;
    timer_.SetEnabled(false);
    if (started_) {
        try {
            port_->SetConnected(false);
        } catch (...) {
            // A destructor must not throw: a close that fails leaves nothing to undo.
        }
    }
}

void tremoterequest::Abort()
{
    aborted_ = true;
    CloseAndComplete();
}

void tremoterequest::HandleConnected(int statusCode, const std::string&)
{
    connected_ = statusCode == 0;
    if (statusCode != 0) {
        timer_.SetEnabled(false);
        CloseAndComplete();
        return;
    }
    // Connected: from now on the exchange is bounded by the host's silence.
    NoteActivity();
    timer_.SetInterval(limits_.inactivityLimitMs);
    timer_.SetEnabled(true);
}

void tremoterequest::HandleReadyToSend()
{
    // One cursor through the record: a later ready-to-send (after a partial
    // send) goes on where the port stopped, and does nothing once all is sent.
    if (sendOffset_ >= RequestRecord::kSize)
        return;
    const auto& bytes = record_.bytes();
    const std::string rest(reinterpret_cast<const char*>(bytes.data()) + sendOffset_,
                           RequestRecord::kSize - sendOffset_);
    try {
        port_->SetDataToSend(rest);
        sendOffset_ = RequestRecord::kSize;
    } catch (const EnetTcpPort& e) {
        if (e.Code == kWouldBlock) {
            // The port took part of it; the rest goes at the next ready-to-send.
            const int sent = port_->BytesSent();
            sendOffset_ = std::min(RequestRecord::kSize, sendOffset_ + size_t(std::max(sent, 0)));
        } else {
            CloseAndComplete();
            return;
        }
    }
    NoteActivity();
}

void tremoterequest::HandleDataIn(const std::string& text, bool)
{
    if (completing_ || badReply_)
        return;
    NoteActivity();
    size_t used = 0;
    if (awaitingHeader_) {
        const size_t take = std::min(ReplyHeader::kSize - headerFill_, text.size());
        std::copy_n(reinterpret_cast<const uint8_t*>(text.data()), take, header_.bytes().data() + headerFill_);
        headerFill_ += take;
        used = take;
        if (headerFill_ < ReplyHeader::kSize)
            return;
        awaitingHeader_ = false;
        const int32_t length = header_.PayloadLength();
        if (length < 0 || length > RequestLimits::MaxPayloadFor(record_.Code())) {
            // A length no host sends: nothing is allocated or acknowledged.
            badReply_ = true;
            CloseAndComplete();
            return;
        }
        // One buffer for a picture-sized payload; a larger one grows with
        // the bytes that actually come, so a header alone allocates little.
        payload_.reserve(std::min<size_t>(size_t(length), kReserveAtMost));
    }
    const size_t rest = text.size() - used;
    const auto announced = static_cast<uint64_t>(header_.PayloadLength());
    if (payloadReceived_ < announced) {
        const size_t keep = size_t(std::min<uint64_t>(rest, announced - payloadReceived_));
        payload_.insert(payload_.end(), text.begin() + std::ptrdiff_t(used),
                        text.begin() + std::ptrdiff_t(used + keep));
    }
    payloadReceived_ += rest;
    AcknowledgeIfComplete();
}

void tremoterequest::AcknowledgeIfComplete()
{
    const int32_t length = header_.PayloadLength();
    // "OK" after the whole payload; with an announced 0 after every chunk. A
    // host that sends more than it announced gets no "OK".
    if (length != 0 && payloadReceived_ != uint64_t(length))
        return;
    try {
        port_->SetDataToSend("OK");
    } catch (const EnetBase&) {
        // The host has gone: its close completes the request.
    }
}

void tremoterequest::HandleDisconnected(int, const std::string&)
{
    Complete();
}

void tremoterequest::HandleError(int, const std::string&)
{
    // A failed receive is followed by the close, which completes the request.
}

void tremoterequest::HandleTimeout()
{
    if (connected_) {
        const qint64 quiet = lastActivity_.elapsed();
        if (quiet < qint64(limits_.inactivityLimitMs)) {
            timer_.SetInterval(uint32_t(qint64(limits_.inactivityLimitMs) - quiet)); // restarts it
            return;
        }
    }
    timer_.SetEnabled(false);
    CloseAndComplete();
}

void tremoterequest::CloseAndComplete()
{
    std::shared_ptr<bool> alive = alive_;
    try {
        port_->SetConnected(false); // reports the close, which completes us
    } catch (const EnetBase&) {
        // A close the port refuses still ends the request: it completes below.
    }
    if (*alive)
        Complete(); // the port had no connection left to report
}

void tremoterequest::Complete()
{
    if (completing_)
        return;
    completing_ = true;
    // The connection is over: the port reported its close or was told to
    // close. The callback may already start the next exchange on the same
    // port, which the destructor must then leave alone.
    started_ = false;
    timer_.SetEnabled(false);
    if (!connected_)
        helper_->ForgetResolvedHost(); // the address may have moved: look the name up again
    if (aborted_)
        header_.SetStatus(StatusAborted);
    else if (awaitingHeader_)
        header_.SetStatus(StatusNoReply);
    else if (badReply_)
        header_.SetStatus(StatusBadReply);
    else if (payloadReceived_ < uint64_t(header_.PayloadLength()))
        header_.SetStatus(StatusShortReply);

    // Off the pending list first, so that nothing the callback does can free
    // this request a second time; it goes when `self` does, after the callback.
    const std::unique_ptr<tremoterequest> self = helper_->ReleaseRequest(this);
    if (callback_) {
        ReplyCallback callback = std::move(callback_);
        RunGuarded([&] { callback(header_, payload_); });
    }
}

} // namespace orv
