// One exchange of the simulated host after the request has arrived: the
// reply as the host state gives it, bent by the fault that matches, then
// the wait for the client's "OK" and an orderly close.
#include "fakes/fake_camera_host.h"
#include "fakes/fake_socket.h"

#include <sys/socket.h>

namespace orvfake {
namespace {

constexpr auto kOkDeadline = std::chrono::seconds(2);
constexpr size_t kExtraBytes = 16;
constexpr int32_t kAnnouncedWhenEmpty = 100;

int CountOks(const std::string& received)
{
    int n = 0;
    for (size_t at = received.find("OK"); at != std::string::npos; at = received.find("OK", at + 2))
        ++n;
    return n;
}

// The reply bytes in the fault's pieces, then the rest.
IoResult SendInPieces(int fd, std::string_view bytes, const Fault& fault, const StopSignal& stop)
{
    for (int piece : fault.chunks) {
        if (bytes.empty())
            break;
        const size_t size = std::min(bytes.size(), size_t(std::max(piece, 0)));
        if (SendAll(fd, bytes.substr(0, size)) != IoResult::Done)
            return IoResult::Failed;
        bytes.remove_prefix(size);
        if (!SleepUnlessStopped(stop, fault.chunkDelayMs))
            return IoResult::Stopped;
    }
    return SendAll(fd, bytes);
}

// Zero bytes, sent a block at a time (a padding of megabytes is never held whole).
IoResult SendZeros(int fd, size_t count)
{
    static const std::string block(64 * 1024, '\0');
    for (; count > 0;) {
        const size_t size = std::min(count, block.size());
        if (SendAll(fd, std::string_view(block).substr(0, size)) != IoResult::Done)
            return IoResult::Failed;
        count -= size;
    }
    return IoResult::Done;
}

} // namespace

void FakeCameraHost::exchange(int fd, int connection, const HostRequest& request)
{
    const StopSignal& stop = *stop_;
    const Fault fault = takeFault(request);
    HostReply reply = answer(request);
    if (!SleepUnlessStopped(stop, fault.delayMs))
        return;

    std::string acks; // what the client sends after the request
    const auto readAcks = [&](Clock::time_point deadline, int wanted) {
        while (CountOks(acks) < wanted) {
            const IoResult result = ReadSome(fd, stop, deadline, acks);
            updateLog(connection, [&](LoggedRequest& entry) { entry.okCount = CountOks(acks); });
            if (result != IoResult::Done)
                return result;
        }
        return IoResult::Done;
    };
    constexpr int kUntilClosed = 1 << 30;
    constexpr auto kNoDeadline = Clock::time_point::max();

    if (fault.action == FaultAction::CloseWithoutReply)
        return;
    if (fault.action == FaultAction::NoReplyKeepOpen) {
        readAcks(kNoDeadline, kUntilClosed);
        return;
    }

    ReplyHeader& header = reply.header;
    std::string payload = std::move(reply.payload);
    std::string later; // sent after the client's first "OK"
    switch (fault.action) {
    case FaultAction::CorruptJpeg:
        for (size_t i = 0; i < std::min<size_t>(2, payload.size()); ++i)
            payload[i] = '\0';
        break;
    case FaultAction::TruncatedJpeg:
        payload.resize(payload.size() / 2);
        break;
    case FaultAction::ZeroLengthWithTrailingBytes:
        later = payload.empty() ? std::string(kExtraBytes, 'x') : payload;
        payload.clear();
        break;
    default:
        break;
    }
    header.payloadLength = int32_t(payload.size() + fault.padding);
    if (fault.action == FaultAction::CloseDuringPayload && payload.empty())
        header.payloadLength = kAnnouncedWhenEmpty;
    if (fault.action == FaultAction::PayloadLongerThanAnnounced)
        payload += std::string(kExtraBytes, 'x');
    if (fault.status)
        header.status = *fault.status;
    if (fault.cameraField)
        header.camera = *fault.cameraField;
    if (fault.announcedLength)
        header.payloadLength = *fault.announcedLength;
    if (fault.action == FaultAction::CloseDuringPayload)
        payload.resize(payload.size() / 2);

    updateLog(connection, [&](LoggedRequest& entry) { entry.status = header.status; });
    notifyReply(request, header.status);
    if (SendInPieces(fd, BuildReplyHeader(header) + payload, fault, stop) != IoResult::Done)
        return;
    if (SendZeros(fd, fault.padding) != IoResult::Done)
        return;
    if (fault.action == FaultAction::CloseDuringPayload)
        return;

    if (readAcks(Clock::now() + kOkDeadline, 1) == IoResult::Stopped)
        return;
    if (!later.empty()) {
        if (SendAll(fd, later) != IoResult::Done)
            return;
        if (readAcks(Clock::now() + kOkDeadline, 2) == IoResult::Stopped)
            return;
    }
    if (fault.action == FaultAction::ReplyButNeverClose) {
        readAcks(kNoDeadline, kUntilClosed);
        return;
    }
    // Close our side first and drain, so that unread bytes from the client
    // do not turn the close into a reset.
    ::shutdown(fd, SHUT_WR);
    readAcks(Clock::now() + kOkDeadline, kUntilClosed);
}

} // namespace orvfake
