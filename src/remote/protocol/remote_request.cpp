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
// The most a reply's header alone makes the request set aside for its
// payload; a larger one grows (doubling) with the bytes that actually come.
constexpr size_t kReserveAtMost = size_t(1) << 20;

// Where the bytes that come with a reply's header wait until the header has
// told the payload's length: they are copied out before anything else runs,
// so one buffer serves every request of a thread.
std::span<char> HeaderScratch()
{
    thread_local std::vector<char> scratch(256 * 1024);
    return scratch;
}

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
    pictureReply_ = record_.Code() == RequestPicture;
    memory_ = pictureReply_ ? limits_.pictureMemory : nullptr;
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
    port.SetDirectReader(this); // once the port has taken the request: the destructor clears it
}

tremoterequest::~tremoterequest()
{
    *alive_ = false;
    timer_.SetEnabled(false);
    if (port_->GetDirectReader() == this)
        port_->SetDirectReader(nullptr);
    Charge(0);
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
    if (!awaitingHeader_) {
        StorePayload(text.data(), text.size());
        return;
    }
    const size_t take = std::min(ReplyHeader::kSize - headerFill_, text.size());
    std::copy_n(reinterpret_cast<const uint8_t*>(text.data()), take, header_.bytes().data() + headerFill_);
    headerFill_ += take;
    if (headerFill_ == ReplyHeader::kSize)
        TakeHeader(text.data() + take, text.size() - take, true);
}

bool tremoterequest::TakeHeader(const char* first, size_t n, bool acknowledge)
{
    awaitingHeader_ = false;
    const int32_t length = header_.PayloadLength();
    // One buffer for a picture-sized payload, which the socket fills from
    // now on; a larger one grows with the bytes that actually come.
    const size_t keep = std::min(n, size_t(std::max(length, 0)));
    const size_t room = std::max(keep, std::min<size_t>(size_t(std::max(length, 0)), kReserveAtMost));
    if (length < 0 || length > RequestLimits::MaxPayloadFor(record_.Code()) || !Charge(room)) {
        // A length no host sends, or a picture the memory cannot take:
        // nothing is allocated or acknowledged.
        badReply_ = true;
        CloseAndComplete();
        return false;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(first);
    payload_.reserve(room);
    payload_.assign(bytes, bytes + keep);
    payload_.resize(room);
    if (!Arrived(keep))
        return false;
    payloadReceived_ += n - keep; // past the announced length: counted, not kept
    if (acknowledge)
        AcknowledgeIfComplete();
    return true;
}

bool tremoterequest::Keeping() const { return !pictureEnded_ && payloadReceived_ < Announced(); }

bool tremoterequest::Arrived(size_t n)
{
    if (pictureReply_ && pictureEnd_.Feed(payload_.data() + payloadFill_, n)) {
        // The picture has ended: what follows it is read, counted and dropped.
        pictureEnded_ = true;
        payloadFill_ = size_t(pictureEnd_.End());
    } else {
        payloadFill_ += n;
    }
    payloadReceived_ += n;
    return !Keeping() || payloadFill_ < payload_.size() || Grow();
}

void tremoterequest::StorePayload(const char* bytes, size_t n, bool acknowledge)
{
    while (n > 0 && payloadReceived_ < Announced()) {
        size_t take = std::min<size_t>(n, size_t(Announced() - payloadReceived_));
        if (Keeping()) {
            if (payloadFill_ == payload_.size() && !Grow())
                return;
            take = std::min(take, payload_.size() - payloadFill_);
            if (take == 0)
                break;
            std::copy_n(reinterpret_cast<const uint8_t*>(bytes), take, payload_.data() + payloadFill_);
            if (!Arrived(take))
                return;
        } else {
            payloadReceived_ += take;
        }
        bytes += take;
        n -= take;
    }
    payloadReceived_ += n; // past the announced length: counted, not kept
    if (acknowledge)
        AcknowledgeIfComplete();
}

// False when refused: the request has then completed and is gone.
bool tremoterequest::Grow()
{
    const size_t size = std::min<size_t>(Announced(), std::max(payload_.size() * 2, size_t(4096)));
    if (size <= payload_.size())
        return true; // the whole announced length has room already
    if (!Charge(size)) {
        badReply_ = true; // a picture larger than the memory left for it
        CloseAndComplete();
        return false;
    }
    payload_.resize(size);
    return true;
}

bool tremoterequest::Charge(size_t capacity)
{
    if (memory_) {
        if (capacity > charged_ && !memory_->TryTake(int64_t(capacity - charged_)))
            return false;
        if (capacity < charged_)
            memory_->Give(int64_t(charged_ - capacity));
    }
    charged_ = capacity;
    return true;
}

tremoterequest::Space tremoterequest::ReadSpace()
{
    if (completing_ || badReply_)
        return {};
    if (awaitingHeader_) {
        // The header's bytes still to come, then whatever follows them.
        auto* header = reinterpret_cast<char*>(header_.bytes().data());
        return {{std::span<char>(header + headerFill_, ReplyHeader::kSize - headerFill_), HeaderScratch()}};
    }
    const uint64_t left = Announced() - std::min(payloadReceived_, Announced());
    if (left == 0)
        return {};
    if (!Keeping()) // the picture has ended: the rest goes where it is dropped
        return {{HeaderScratch().first(size_t(std::min<uint64_t>(left, HeaderScratch().size())))}};
    const size_t room = std::min<size_t>(payload_.size() - payloadFill_, size_t(left));
    return {{std::span<char>(reinterpret_cast<char*>(payload_.data() + payloadFill_), room)}};
}

void tremoterequest::BytesRead(size_t n, bool spilled)
{
    NoteActivity();
    if (awaitingHeader_) {
        const size_t take = std::min(ReplyHeader::kSize - headerFill_, n);
        headerFill_ += take;
        if (headerFill_ == ReplyHeader::kSize)
            TakeHeader(HeaderScratch().data(), n - take, !spilled);
        return;
    }
    if (!Keeping())
        payloadReceived_ += n;
    else if (!Arrived(n))
        return; // refused: the request has gone
    // Bytes past the room follow as data-in, which acknowledges (or not:
    // a host that sent more than it announced gets no "OK").
    if (!spilled)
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
    // The room not filled is no payload; a buffer much larger than what it
    // kept (a picture whose end came early) is given back.
    payload_.resize(payloadFill_);
    if (payload_.capacity() - payload_.size() > payload_.size() / 8 + 4096)
        payload_.shrink_to_fit();
    // Whoever keeps the payload counts it from now on.
    Charge(0);
    if (callback_) {
        ReplyCallback callback = std::move(callback_);
        RunGuarded([&] { callback(header_, payload_); });
    }
}

} // namespace orv
