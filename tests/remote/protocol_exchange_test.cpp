// One exchange with the host over loopback: the request object and the
// helper against the simulated host, well-behaved and hostile.
#include "fakes/fake_camera_host.h"
#include "net/tcp_port.h"
#include "remote/protocol/picture_memory.h"
#include "remote/protocol/remote_helper.h"
#include "remote/protocol/request_codes.h"
#include "support/flat_jpeg.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// Faults are written with designated initializers; the fields left out keep
// their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace orv;
using orvfake::Fault;
using orvfake::FaultAction;

namespace {

struct Outcome {
    ReplyHeader header;
    std::vector<uint8_t> payload;
    int calls = 0;
};

class Exchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.start();
        helper.emplace("127.0.0.1", host.port(), "admin", "secret", "third");
    }

    // Sends one request on `port` and waits (generously) for its completion.
    Outcome Run(int32_t code, RequestArguments args = {}, int timeoutMs = 10000)
    {
        Outcome out;
        helper->SendRequest(code, args, [&out](const ReplyHeader& h, const std::vector<uint8_t>& p) {
            out.header = h;
            out.payload = p;
            ++out.calls;
        }, port);
        EXPECT_TRUE(orvtest::waitUntil([&] { return out.calls > 0; }, timeoutMs));
        EXPECT_EQ(helper->PendingCount(), 0u);
        return out;
    }

    orvfake::FakeCameraHost host;
    std::optional<tremoteorvhelper> helper;
    TnetTcpPort port;
};


} // namespace

TEST_F(Exchange, LoginRoundTripIsAcknowledgedOnce)
{
    Outcome out = Run(RequestLogin);
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(out.header.Status(), StatusSuccess);
    EXPECT_TRUE(out.payload.empty());
    ASSERT_TRUE(orvtest::waitUntil([&] { return !host.requests().empty() && host.requests()[0].finished; }));
    const auto log = host.requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].request.code, 731);
    EXPECT_EQ(log[0].request.version, 1);
    EXPECT_EQ(log[0].request.user, "admin");
    EXPECT_EQ(log[0].request.password, "secret");
    EXPECT_EQ(log[0].request.third, "third");
    EXPECT_EQ(log[0].okCount, 1); // a payload of length 0 is acknowledged after the header
}

TEST_F(Exchange, LongTextsAndLoginsAreCutOnTheWire)
{
    helper.emplace("127.0.0.1", host.port(), std::string(20, 'u'), "secret", "");
    host.setCredentials(std::string(16, 'u'), "secret");
    RequestArguments args;
    args.camera = 1;
    args.text = std::string(40, 'f');
    Run(RequestOpenRecording, args);
    const auto log = host.requests();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].request.text, std::string(32, 'f'));
    EXPECT_EQ(log[0].request.user, std::string(16, 'u'));
    EXPECT_EQ(log[0].status, 824); // authorised, but no such recording
}

TEST_F(Exchange, AHeaderSplitAnywhereIsReassembled)
{
    const Outcome whole = Run(RequestCameraList);
    ASSERT_EQ(whole.header.Status(), StatusSuccess);
    ASSERT_EQ(whole.payload.size(), 2u * 19736);
    const std::vector<std::vector<int>> splits = {{1, 239}, {100, 140, 7}, {239, 1, 1}, {240}, {3, 3, 3}};
    for (const auto& chunks : splits) {
        host.addFault(Fault{.code = 705, .chunks = chunks, .chunkDelayMs = 20});
        const Outcome split = Run(RequestCameraList);
        EXPECT_EQ(split.header.bytes(), whole.header.bytes());
        EXPECT_EQ(split.payload, whole.payload);
    }
}

TEST_F(Exchange, ZeroLengthIsAcknowledgedAgainAfterEveryFurtherChunk)
{
    host.addFault(Fault{.code = 731, .action = FaultAction::ZeroLengthWithTrailingBytes});
    Outcome out = Run(RequestLogin);
    EXPECT_EQ(out.header.Status(), StatusSuccess);
    ASSERT_TRUE(orvtest::waitUntil([&] { return host.requests().back().finished; }));
    EXPECT_GE(host.requests().back().okCount, 2);
}

TEST_F(Exchange, MorePayloadThanAnnouncedIsNeverAcknowledgedAndKeepsTheHostStatus)
{
    host.addFault(Fault{.code = 705, .action = FaultAction::PayloadLongerThanAnnounced});
    Outcome out = Run(RequestCameraList);
    EXPECT_EQ(out.header.Status(), StatusSuccess);
    EXPECT_EQ(out.payload.size(), size_t(out.header.PayloadLength())); // the excess is not kept
    ASSERT_TRUE(orvtest::waitUntil([&] { return host.requests().back().finished; }));
    EXPECT_EQ(host.requests().back().okCount, 0);
}

TEST_F(Exchange, HostileHostsEndWithTheirCommError)
{
    struct Case {
        const char* what;
        Fault fault;
        int32_t status;
    };
    const std::vector<Case> cases = {
        {"accepts and closes", Fault{.code = 705, .action = FaultAction::CloseWithoutReply}, StatusNoReply},
        {"closes mid-payload", Fault{.code = 705, .action = FaultAction::CloseDuringPayload}, StatusShortReply},
        {"negative length", Fault{.code = 705, .announcedLength = -1}, StatusBadReply},
        {"huge length", Fault{.code = 705, .announcedLength = 0x7FFFFFFF}, StatusBadReply},
        {"just above the limit", Fault{.code = 705, .announcedLength = 64 * 1024 * 1024 + 1}, StatusBadReply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.addFault(c.fault);
        Outcome out = Run(RequestCameraList);
        EXPECT_EQ(out.calls, 1);
        EXPECT_EQ(out.header.Status(), c.status);
        EXPECT_LE(out.payload.size(), 2u * 19736);
    }
    // the port is reusable after each of them
    EXPECT_EQ(Run(RequestLogin).header.Status(), StatusSuccess);
}

// A picture is a JPEG: a picture reply announcing more than 16 MiB is a comm
// error at its header; any other reply may announce up to 64 MiB.
TEST_F(Exchange, APictureReplyOver16MiBIsRefusedAtItsHeader)
{
    constexpr int32_t k16MiB = 16 * 1024 * 1024;
    struct Case {
        const char* what;
        int32_t code;
        int32_t announced;
        int32_t status;
    };
    const Case cases[] = {
        {"picture over 16 MiB", RequestPicture, k16MiB + 1, StatusBadReply},
        {"picture of 16 MiB", RequestPicture, k16MiB, StatusShortReply},
        {"camera list over 16 MiB", RequestCameraList, k16MiB + 1, StatusShortReply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Half the real payload, then the host closes: a reply the client
        // accepted ends short, one it refused ends at once as a bad reply.
        host.addFault(Fault{.code = c.code, .action = FaultAction::CloseDuringPayload, .announcedLength = c.announced});
        RequestArguments args;
        args.camera = 1;
        Outcome out = Run(c.code, args);
        EXPECT_EQ(out.header.Status(), c.status);
    }
}

// A picture reply keeps the picture alone: the bytes after its end are
// read to the reply's end (which is acknowledged) and dropped as they come,
// so its buffer never grows past the first one its header allowed (the
// announced length, at most 1 MiB).
TEST_F(Exchange, BytesAfterAPicturesEndAreReadAndDropped)
{
    const std::string jpeg = orvtest::FlatGreyJpeg(320, 240);
    host.setJpegSource([jpeg](const orvfake::FrameInfo&) { return jpeg; });
    constexpr size_t k1MiB = 1024 * 1024;
    const struct {
        size_t announced;
        int64_t firstBuffer;
    } cases[] = {
        {k1MiB, int64_t(k1MiB)},
        {k1MiB + 1, int64_t(k1MiB)},
        {15 * k1MiB, int64_t(k1MiB)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.announced);
        PictureMemory memory;
        helper->SetPictureMemory(&memory);
        host.addFault(Fault{.code = RequestPicture, .padding = c.announced - jpeg.size()});
        RequestArguments args;
        args.camera = 1;
        Outcome out = Run(RequestPicture, args);
        EXPECT_EQ(out.header.Status(), StatusSuccess);
        EXPECT_EQ(out.header.PayloadLength(), int32_t(c.announced));
        EXPECT_EQ(out.payload, std::vector<uint8_t>(jpeg.begin(), jpeg.end()));
        EXPECT_EQ(memory.Peak(), c.firstBuffer);
        EXPECT_EQ(memory.Used(), 0); // the request gave its buffer back
        ASSERT_TRUE(orvtest::waitUntil([&] { return host.requests().back().finished; }));
        EXPECT_EQ(host.requests().back().okCount, 1);
    }
    // Other replies keep what they announce.
    host.addFault(Fault{.code = RequestCameraList, .padding = 1000});
    Outcome list = Run(RequestCameraList);
    EXPECT_EQ(list.header.Status(), StatusSuccess);
    EXPECT_EQ(list.payload.size(), 2u * 19736 + 1000);
}

// A picture reply's buffer counts against the picture memory: one that just
// fits what is left is taken, one a byte larger is refused as a bad reply
// (nothing allocated, nothing acknowledged).
TEST_F(Exchange, APictureReplyThatWouldPassThePictureMemoryIsRefused)
{
    const std::string jpeg = orvtest::FlatGreyJpeg(64, 48);
    host.setJpegSource([jpeg](const orvfake::FrameInfo&) { return jpeg; });
    const int64_t size = int64_t(jpeg.size());
    for (const int64_t left : {size, size - 1}) {
        SCOPED_TRACE(left);
        PictureMemory memory;
        memory.SetBudget(left + 5000);
        memory.Take(5000); // held elsewhere
        helper->SetPictureMemory(&memory);
        RequestArguments args;
        args.camera = 1;
        Outcome out = Run(RequestPicture, args);
        EXPECT_EQ(out.header.Status(), left == size ? StatusSuccess : StatusBadReply);
        EXPECT_EQ(out.payload.size(), left == size ? jpeg.size() : 0u);
        EXPECT_EQ(memory.Peak(), left == size ? 5000 + size : 5000);
        EXPECT_EQ(memory.Used(), 5000);
        ASSERT_TRUE(orvtest::waitUntil([&] { return host.requests().back().finished; }));
        EXPECT_EQ(host.requests().back().okCount, left == size ? 1 : 0);
    }
}

TEST_F(Exchange, AShortPayloadIsDeliveredAsFarAsItCame)
{
    host.addFault(Fault{.code = 705, .action = FaultAction::CloseDuringPayload});
    Outcome out = Run(RequestCameraList);
    EXPECT_EQ(out.header.Status(), StatusShortReply);
    EXPECT_EQ(out.header.PayloadLength(), 2 * 19736);
    EXPECT_EQ(out.payload.size(), 19736u);
}

// Without a limit of its own, a request waits 30 s for a silent host: one
// that answers after 4 s of silence is still answered.
TEST_F(Exchange, AHostSilentForSecondsIsStillWaitedFor)
{
    host.addFault(Fault{.code = 731, .delayMs = 4000});
    Outcome out = Run(RequestLogin, {}, 20000);
    EXPECT_EQ(out.header.Status(), StatusSuccess);
}

TEST_F(Exchange, ASilentHostIsClosedAfterTheInactivityLimit)
{
    helper->SetInactivityLimit(300);
    host.addFault(Fault{.code = 731, .action = FaultAction::NoReplyKeepOpen});
    QElapsedTimer t;
    t.start();
    Outcome out = Run(RequestLogin);
    EXPECT_EQ(out.header.Status(), StatusNoReply);
    EXPECT_GE(t.elapsed(), 250);

    // a host that replies in full but never closes: the reply stands
    host.addFault(Fault{.code = 705, .action = FaultAction::ReplyButNeverClose});
    out = Run(RequestCameraList);
    EXPECT_EQ(out.header.Status(), StatusSuccess);
    EXPECT_EQ(out.payload.size(), 2u * 19736);

    // a slow host is not cut off while bytes keep coming: the pieces come
    // well within the limit (a loaded machine may add to each pause), all of
    // them together take longer than the limit
    helper->SetInactivityLimit(1000);
    host.addFault(Fault{.code = 705, .chunks = {100, 100, 100, 100, 100, 100}, .chunkDelayMs = 250});
    out = Run(RequestCameraList);
    EXPECT_EQ(out.header.Status(), StatusSuccess);
}

TEST_F(Exchange, ARefusedConnectionCompletesWithCommError1)
{
    host.setListening(false);
    Outcome out = Run(RequestLogin);
    EXPECT_EQ(out.header.Status(), StatusNoReply);
    host.setListening(true);
    EXPECT_EQ(Run(RequestLogin).header.Status(), StatusSuccess);
}

TEST_F(Exchange, ABusyPortRefusesASecondRequestAndTheFirstOneFinishes)
{
    host.addFault(Fault{.code = 731, .delayMs = 200});
    Outcome first;
    helper->SendRequest(RequestLogin, {}, [&](const ReplyHeader& h, const std::vector<uint8_t>&) {
        first.header = h;
        ++first.calls;
    }, port);
    int secondCalls = 0;
    EXPECT_ANY_THROW(helper->SendRequest(RequestCameraList, {}, [&](const ReplyHeader&, const std::vector<uint8_t>&) {
        ++secondCalls;
    }, port));
    EXPECT_EQ(helper->PendingCount(), 1u);
    ASSERT_TRUE(orvtest::waitUntil([&] { return first.calls == 1; }));
    EXPECT_EQ(first.header.Status(), StatusSuccess);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(host.countOf(705), 0);
}

TEST_F(Exchange, AbortCompletesAtOnceWithAborted)
{
    host.addFault(Fault{.code = 731, .action = FaultAction::NoReplyKeepOpen});
    Outcome out;
    helper->SendRequest(RequestLogin, {}, [&](const ReplyHeader& h, const std::vector<uint8_t>&) {
        out.header = h;
        ++out.calls;
    }, port);
    ASSERT_TRUE(orvtest::waitUntil([&] { return host.countOf(731) == 1; }));
    helper->AbortRequestOn(port);
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(out.header.Status(), StatusAborted);
    EXPECT_EQ(helper->PendingCount(), 0u);
    EXPECT_TRUE(orvtest::waitUntil([&] { return host.openConnections() == 0; }));
}

TEST_F(Exchange, HelperGoingAwayDropsRunningRequestsWithoutCallingBack)
{
    const int descriptors = orvtest::openDescriptorCount();
    // The host holds both requests, so both still run when the helper goes.
    host.addFault(Fault{.code = 731, .action = FaultAction::NoReplyKeepOpen});
    host.addFault(Fault{.code = 705, .action = FaultAction::NoReplyKeepOpen});
    int calls = 0;
    {
        TnetTcpPort other;
        helper->SendRequest(RequestLogin, {}, [&](const ReplyHeader&, const std::vector<uint8_t>&) { ++calls; },
                            other);
        helper->SendRequest(RequestCameraList, {}, [&](const ReplyHeader&, const std::vector<uint8_t>&) { ++calls; },
                            port);
        ASSERT_TRUE(orvtest::waitUntil([&] { return host.countOf(731) == 1 && host.countOf(705) == 1; }));
        helper.reset();
    }
    // The host sees both connections closed; nothing was called back meanwhile.
    EXPECT_TRUE(orvtest::waitUntil([&] { return host.openConnections() == 0; }));
    EXPECT_EQ(calls, 0);
    EXPECT_LE(orvtest::openDescriptorCount(), descriptors);
}

TEST_F(Exchange, ManyExchangesLeaveNoDescriptorOrRequestBehind)
{
    // The host (in this process) closes its side of an exchange on its own
    // thread, after the client: count only once it has.
    Run(RequestLogin); // settle lazily opened descriptors
    ASSERT_TRUE(orvtest::waitUntil([&] { return host.openConnections() == 0; }));
    const int descriptors = orvtest::openDescriptorCount();
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(Run(i % 2 ? RequestLogin : RequestCameraList).header.Status(), StatusSuccess);
    EXPECT_TRUE(orvtest::waitUntil([&] { return host.openConnections() == 0; }));
    EXPECT_LE(orvtest::openDescriptorCount(), descriptors);
}

TEST_F(Exchange, TheNextRequestMayStartOnThePortFromTheCallback)
{
    // The first exchange ends by an abort; its callback starts the next one
    // on the same port, which must then run to its own reply.
    host.addFault(Fault{.code = 731, .action = FaultAction::NoReplyKeepOpen});
    Outcome first, second;
    helper->SendRequest(RequestLogin, {}, [&](const ReplyHeader& h, const std::vector<uint8_t>&) {
        first.header = h;
        ++first.calls;
        helper->SendRequest(RequestCameraList, {}, [&](const ReplyHeader& h2, const std::vector<uint8_t>& p) {
            second.header = h2;
            second.payload = p;
            ++second.calls;
        }, port);
    }, port);
    ASSERT_TRUE(orvtest::waitUntil([&] { return host.countOf(731) == 1; }));
    helper->AbortRequestOn(port);
    EXPECT_EQ(first.header.Status(), StatusAborted);
    ASSERT_TRUE(orvtest::waitUntil([&] { return second.calls > 0; }, 10000));
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.header.Status(), StatusSuccess);
    EXPECT_EQ(host.countOf(705), 1);
    EXPECT_EQ(helper->PendingCount(), 0u);
}
