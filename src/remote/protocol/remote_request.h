// One exchange with the camera host on a borrowed TCP port.
//
// connect -> send the 152-byte request -> read the 240-byte header and the
// payload it announces -> answer "OK" -> the host closes -> complete. The
// close is what completes the request, whoever closes: the host, a time-out,
// a failed send or the owner. The helper owns every running request;
// completion takes the request off the helper's list, calls the owner's reply
// callback once (an exception it throws goes to the application's handler)
// and then frees the request.
#pragma once

#include "net/tcp_port.h"
#include "platform/ttimer.h"
#include "remote/protocol/jpeg_end_finder.h"
#include "remote/protocol/picture_memory.h"
#include "remote/protocol/reply_header.h"
#include "remote/protocol/request_record.h"

#include <QElapsedTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class tremoteorvhelper;

// Called once when a request completes, with its header (status at 152) and
// the payload received. Both belong to the request and die when the callback
// returns: a callback copies the header if it keeps it, and may take the
// payload (move it out).
using ReplyCallback = std::function<void(const ReplyHeader& header, std::vector<uint8_t>& payload)>;

// The limits that keep every exchange finite.
struct RequestLimits {
    uint32_t connectTimeoutMs = 20000;   // connect phase
    uint32_t inactivityLimitMs = 30000;  // once connected: no byte from the host for this long
    static constexpr int32_t MaxPayload = 64 * 1024 * 1024;
    // A picture (request 700) is a JPEG: far less than any other reply.
    static constexpr int32_t MaxPicturePayload = 16 * 1024 * 1024;
    static int32_t MaxPayloadFor(int32_t requestCode);
    // What the buffers of picture replies (700) count against, with the
    // cameras' pictures; none: only the length limits hold.
    PictureMemory* pictureMemory = nullptr;
};

// False for the statuses the client gives a request whose reply did not come
// whole (still running, aborted, no reply, cut short, impossible length).
bool ReplyArrivedWhole(const ReplyHeader& reply);

// The reply is read straight into the request's own memory (the header,
// then the payload into one buffer allocated from the header's length,
// within the limits), not a line length at a time.
//
// A picture reply keeps only the picture: the bytes after its end-of-image
// marker are read (the reply is still read to its end) and dropped as they
// come. Its buffer counts against the picture memory while it travels; a
// buffer that would pass the budget refuses the reply as a bad one (836).
class tremoterequest : private TnetTcpPort::DirectReader {
public:
    // Starts the exchange at once. When the port refuses to start, the
    // exception propagates, the port is left as it was and nothing is
    // registered anywhere.
    tremoterequest(tremoteorvhelper& helper, const RequestRecord& record, ReplyCallback callback,
                   TnetTcpPort& port, const RequestLimits& limits);
    // Closes a connection still running, without calling back: the helper
    // drops a request this way when it or the port's owner goes away.
    ~tremoterequest();
    tremoterequest(const tremoterequest&) = delete;
    tremoterequest& operator=(const tremoterequest&) = delete;

    TnetTcpPort* Port() const { return port_; }
    const RequestRecord& Record() const { return record_; }

    // Gives the request up: it completes at once with 830 "Aborted".
    void Abort();

    // The port's events and the timer.
    void HandleConnected(int statusCode, const std::string& description);
    void HandleDataIn(const std::string& text, bool eol);
    void HandleDisconnected(int statusCode, const std::string& description);
    void HandleError(int errorCode, const std::string& description);
    void HandleReadyToSend();
    void HandleTimeout();

private:
    // Closes the connection; the close completes the request. When the port
    // reports no close (it had no socket), completes here.
    void CloseAndComplete();
    // Unregisters, calls back and frees the request.
    void Complete();
    // The host was heard from (or took bytes): the silence limit counts from
    // now. The timer is not touched per piece: when it fires early it is
    // re-armed for the rest of the limit.
    void NoteActivity() { lastActivity_.start(); }
    void AcknowledgeIfComplete();
    // The header is whole: checks the length it announces and allocates the
    // payload's buffer, taking the first n payload bytes (those that came
    // with the header). False when the reply is refused (the request is gone).
    bool TakeHeader(const char* first, size_t n, bool acknowledge);
    // The payload's bytes as they come through data-in: kept up to the
    // announced length (and, for a picture, its end).
    void StorePayload(const char* bytes, size_t n, bool acknowledge = true);
    // n payload bytes have come into the buffer where the payload goes on.
    // False when more room was needed and refused: the request has then
    // completed and is gone (touch nothing).
    bool Arrived(size_t n);
    // More room for a payload that goes on; false when it would pass the
    // picture memory (the reply is refused, and the request is gone).
    bool Grow();
    // Whether the payload's next bytes are kept or only counted.
    bool Keeping() const;
    uint64_t Announced() const { return uint64_t(std::max(header_.PayloadLength(), 0)); }
    // The picture memory for a buffer of this many bytes; false when it
    // would pass the budget.
    bool Charge(size_t capacity);
    // The reader's side: the room left in the buffer, and what came there.
    Space ReadSpace() override;
    void BytesRead(size_t n, bool spilled) override;

    tremoteorvhelper* helper_;
    RequestRecord record_;
    ReplyCallback callback_;
    TnetTcpPort* port_;
    RequestLimits limits_;
    TTimer timer_;
    QElapsedTimer lastActivity_;
    ReplyHeader header_;
    size_t headerFill_ = 0;          // bytes of the header received so far
    bool awaitingHeader_ = true;
    std::vector<uint8_t> payload_;   // allocated room; the first payloadFill_ bytes hold the payload
    size_t payloadFill_ = 0;         // at most the announced length
    uint64_t payloadReceived_ = 0;   // every payload byte, also beyond the announced length
    bool pictureReply_ = false;      // a picture: kept only up to its end
    JpegEndFinder pictureEnd_;
    bool pictureEnded_ = false;      // the rest is only counted
    PictureMemory* memory_ = nullptr;
    size_t charged_ = 0;             // of memory_, for payload_'s room
    size_t sendOffset_ = 0;          // bytes of the record taken by the port
    bool started_ = false;           // the port's connection is ours to close
    bool connected_ = false;         // the connect succeeded
    bool badReply_ = false;
    bool aborted_ = false;
    bool completing_ = false;
    std::shared_ptr<bool> alive_;
};

} // namespace orv
