// The simulated camera host seen from a raw socket: the bytes it reads and
// writes at the offsets the client relies on, its handling of split input,
// its fault switches, and a prompt stop with connections open.
#include "fakes/fake_camera_host.h"
#include "fakes/fake_windows1252.h"
#include "platform/jpeg/jpeg_codec.h"
#include "platform/text/windows1252.h"
#include "support/test_support.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace orvfake {
namespace {

using namespace std::chrono_literals;

// A request written byte by byte from the record's layout, independent of
// the host's own parser.
struct RawRequest {
    // The defaults form a login, code 731 for user admin with password secret, which the host
    // answers with status 801 unless a test changes it.
    int32_t code = 731, version = 1, camera = 0, a = 0, b = 0, e = 0, f = 0;
    std::string user = "admin", password = "secret", text;

    // Lays out the 152-byte request: little-endian 32-bit integers at 0, 4, 60, 64, 72, 76, 80,
    // 84, 88 and 128, and length-prefixed strings at 8 (user), 25 (password), 42 (empty) and 92
    // (text). Every byte not written keeps the 0xEE filler, so the host is shown to ignore bytes
    // outside the fields.
    std::string bytes() const
    {
        std::string r(152, '\xEE'); // unset bytes carry no meaning: fill them with noise
        // Writes the low byte first whatever the machine's own byte order, so 731 becomes DB 02 00
        // 00.
        const auto put32 = [&r](size_t at, int32_t v) {
            for (int i = 0; i < 4; ++i)
                r[at + i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
        };
        // Writes one length byte, then the raw bytes, with no terminator and no padding, so the
        // rest of the field keeps the filler.
        const auto putString = [&r](size_t at, const std::string& s) {
            r[at] = char(s.size());
            std::memcpy(&r[at + 1], s.data(), s.size());
        };
        put32(0, code);
        put32(4, version);
        putString(8, user);
        putString(25, password);
        putString(42, "");
        put32(60, 0);
        put32(64, camera);
        put32(72, a);
        put32(76, b);
        put32(80, 0);
        put32(84, 0);
        put32(88, e);
        putString(92, text);
        put32(128, f);
        return r;
    }
};

// Assembles four bytes as a little-endian signed integer, the mirror of put32.
int32_t Int32At(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return int32_t(v);
}

double DoubleAt(const std::string& bytes, size_t at)
{
    // memcpy copies the eight bytes from any offset without alignment or aliasing trouble, taking
    // them in the machine's own byte order.
    double d;
    std::memcpy(&d, bytes.data() + at, sizeof d);
    return d;
}

class RawClient {
public:
    explicit RawClient(uint16_t port)
    {
        // A failed connect is recorded in connected_ rather than asserted, so a test can expect a
        // refused connection.
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        timeval timeout{10, 0}; // a hung host fails the test instead of hanging it
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(port);
        where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0;
    }
    ~RawClient() { ::close(fd_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }
    int fd() const { return fd_; }
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE, and the whole
    // request must go out in one call.
    void send(const std::string& bytes) { ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size())); }

    // Reads like the client: after a complete header and the announced
    // payload, "OK" after every chunk; everything up to the host's close.
    // Returns every byte received.
    std::string talk(bool acknowledge = true)
    {
        // A recv result of 0 means the host closed the connection and sets closedByHost_, while an
        // error or the 10 s timeout also ends the loop but leaves it false. Once 240 header bytes
        // are in, the length at 232 is checked after every read. OK goes out when the full payload
        // has arrived, and with a zero length it goes out after every further read, so trailing
        // bytes draw extra acknowledgements.
        std::string in;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                closedByHost_ = n == 0;
                return in;
            }
            in.append(buffer, size_t(n));
            if (acknowledge && in.size() >= 240) {
                const int32_t length = Int32At(in, 232);
                if (length == 0 || int64_t(in.size()) - 240 == length)
                    ::send(fd_, "OK", 2, MSG_NOSIGNAL);
            }
        }
    }
    bool closedByHost() const { return closedByHost_; }
    // FIONREAD gives the bytes waiting in the receive buffer, letting a test watch the host send
    // without reading anything.
    int unread() const
    {
        int n = 0;
        ::ioctl(fd_, FIONREAD, &n);
        return n;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closedByHost_ = false;
};

// Holds the reply's 240-byte header and every byte after it, with the status read from offset 152.
struct Reply {
    std::string header, payload;
    int32_t status() const { return Int32At(header, 152); }
};

// Uses one connection per request: it sends the request, reads and acknowledges until the host
// closes, then splits header from payload. A reply shorter than a header is reported and returned
// empty.
Reply Ask(uint16_t port, const RawRequest& request)
{
    RawClient client(port);
    EXPECT_TRUE(client.connected());
    client.send(request.bytes());
    const std::string in = client.talk();
    EXPECT_TRUE(client.closedByHost());
    EXPECT_GE(in.size(), 240u);
    if (in.size() < 240)
        return {};
    return {in.substr(0, 240), in.substr(240)};
}

class FakeHost : public ::testing::Test {
protected:
    void SetUp() override { host.start(); }
    // The status the host answers a command with.
    int32_t command(int32_t code, int32_t camera, int32_t e = 0)
    {
        RawRequest r;
        r.code = code;
        r.camera = camera;
        r.e = e;
        return Ask(host.port(), r).status();
    }
    FakeCameraHost host;
};

TEST_F(FakeHost, LoginChecksUserAndPassword)
{
    const Reply ok = Ask(host.port(), {});
    EXPECT_EQ(ok.status(), 801);
    EXPECT_EQ(Int32At(ok.header, 232), 0);
    EXPECT_TRUE(ok.payload.empty());
    RawRequest wrong;
    wrong.password = "nope";
    EXPECT_EQ(Ask(host.port(), wrong).status(), 802);
    RawRequest mismatch;
    mismatch.version = 2;
    EXPECT_EQ(Ask(host.port(), mismatch).status(), 814);
}

// The host compares the login in the protocol's single-byte code page: text
// given as typed (UTF-8) matches the Windows-1252 bytes of the request.
TEST_F(FakeHost, LoginTextIsComparedInWindows1252)
{
    // ü is byte FC and € is byte 80 in Windows-1252, and those are the bytes the request carries.
    host.setCredentials("J\u00fcrgen", "p\u20acssw\u20acrd");
    RawRequest r;
    r.user = "J\xfcrgen";
    r.password = "p\x80ssw\x80rd";
    EXPECT_EQ(Ask(host.port(), r).status(), 801);
    r.password = "p\xe2\x82\xacssw\xe2\x82\xacrd"; // the UTF-8 bytes are another password
    EXPECT_EQ(Ask(host.port(), r).status(), 802);
    EXPECT_THROW(host.setCredentials("admin", "p\u2713"), std::invalid_argument);
    r.password = "p\x80ssw\x80rd";
    EXPECT_EQ(Ask(host.port(), r).status(), 801) << "a refused change leaves the login as it was";
}

// The host's table and the client's, written apart, agree on every byte.
TEST(FakeHostText, ItsTableAgreesWithTheClientsOnEveryByte)
{
    // Each of the 256 bytes is decoded to UTF-8 by the client's table and encoded back by the
    // host's, and getting the same byte back shows that the two tables agree.
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, char(b));
        EXPECT_EQ(Windows1252FromUtf8(orv::FromWindows1252(byte).toStdString()), byte) << b;
    }
    // U+0100 has no Windows-1252 byte, and a lone C3 is not valid UTF-8, so both give nullopt.
    EXPECT_EQ(Windows1252FromUtf8("\u0100"), std::nullopt);
    EXPECT_EQ(Windows1252FromUtf8("\xc3"), std::nullopt); // no UTF-8
}

TEST_F(FakeHost, CameraListHoldsOneRecordPerSlot)
{
    FakeCamera gate = NamedCamera("Gate");
    gate.address = "10.0.0.7:81";
    gate.typeField = 3;
    gate.playerByte = 9;
    // The empty middle camera still takes a full 19736-byte record, so three slots give 59208
    // bytes.
    host.setCameras({gate, FakeCamera{}, NamedCamera("Yard")});
    RawRequest list;
    list.code = 705;
    const Reply reply = Ask(host.port(), list);
    EXPECT_EQ(reply.status(), 801);
    ASSERT_EQ(reply.payload.size(), 3u * 19736);
    ASSERT_EQ(Int32At(reply.header, 232), int32_t(reply.payload.size()));
    // Within a record the name's length is at 0, the address at 256, the 32-bit type at 7252 and
    // the player byte at 19624. Offsets in later records add 19736 per slot.
    EXPECT_EQ(reply.payload.substr(0, 5), std::string("\x04Gate", 5));
    EXPECT_EQ(reply.payload.substr(256, 12), "\x0B" "10.0.0.7:81");
    EXPECT_EQ(Int32At(reply.payload, 7252), 3);
    EXPECT_EQ(reply.payload[19624], 9);
    EXPECT_EQ(reply.payload[19736], 0); // the unused slot
    EXPECT_EQ(reply.payload.substr(2 * 19736, 5), std::string("\x04Yard", 5));
}

TEST_F(FakeHost, CameraRecordCarriesTheFunctionTable)
{
    FakeCamera gate = NamedCamera("Gate");
    gate.typeName = "Sim PTZ";
    gate.functions[0] = {true, "Light", "Lamp on", false, "/light"};
    gate.functions[15] = {false, "Siren", "", true, "/siren"};
    host.setCameras({gate});
    RawRequest list;
    list.code = 705;
    const Reply reply = Ask(host.port(), list);
    ASSERT_EQ(reply.payload.size(), 19736u);
    const std::string& r = reply.payload;
    EXPECT_EQ(r.substr(4882, 8), "\x07Sim PTZ");
    EXPECT_EQ(r[7270], 1); // function 1: enabled, name, hint, browse, URL
    EXPECT_EQ(r.substr(7271, 6), "\x05Light");
    EXPECT_EQ(r.substr(7270 + 257, 8), "\x07Lamp on");
    EXPECT_EQ(r[7270 + 513], 0);
    EXPECT_EQ(r.substr(7270 + 514, 7), "\x06/light");
    // Function entries are 770 bytes each from 7270: the enabled flag at +0, the name at +1, the
    // hint at +257, the browse flag at +513 and the URL at +514. Index 15 starts at 7270 + 15 ×
    // 770 = 18820, and the byte after the table is at 19590.
    const size_t f16 = 7270 + 15 * 770;
    EXPECT_EQ(r[f16], 0);
    EXPECT_EQ(r.substr(f16 + 1, 6), "\x05Siren");
    EXPECT_EQ(r[f16 + 513], 1);
    EXPECT_EQ(r.substr(f16 + 514, 7), "\x06/siren");
    EXPECT_EQ(r[f16 + 770], 0); // the entry after the table
}

TEST_F(FakeHost, PanTiltZoomPresetsAndExtraFunctionsAreKeptPerCamera)
{
    // The host keeps code, field e and status per camera only for these commands, leaving out 710.
    // A refused 743 and a 728 on a camera without PTZ are kept with their statuses, while a camera
    // number the host lacks records nothing.
    command(719, 1);
    command(729, 2, 5);
    command(743, 1, 16);
    command(710, 1);     // not a PTZ command: not kept
    command(743, 1, 17); // refused, still kept
    command(724, 3);     // no such camera
    host.updateCamera(1, [](FakeCamera& c) { c.ptz = false; });
    command(728, 1);
    EXPECT_EQ(host.cameraCommands(1), (std::vector<CameraCommand>{
                                          {719, 0, 801}, {743, 16, 801}, {743, 17, 812}, {728, 0, 810}}));
    EXPECT_EQ(host.cameraCommands(2), (std::vector<CameraCommand>{{729, 5, 801}}));
    EXPECT_TRUE(host.cameraCommands(3).empty());
    host.clearCameraCommands();
    EXPECT_TRUE(host.cameraCommands(1).empty());
}

TEST_F(FakeHost, PictureReplyCarriesStatusEchoAndPicture)
{
    // Manual advance holds the frame until advanceFrame is called, so the echo below meets an
    // unchanged frame.
    host.setFrameAdvance(FrameAdvance::Manual);
    host.updateCamera(2, [](FakeCamera& c) {
        c.control = 1;
        c.event = 1;
        c.patrol = true;
        c.monitorMode = 254;
    });
    RawRequest poll;
    poll.code = 700;
    poll.camera = 2;
    const Reply first = Ask(host.port(), poll);
    EXPECT_EQ(first.status(), 801);
    EXPECT_EQ(Int32At(first.header, 64), 2);
    // The four bytes at 208 read 1, 1, 1, 0 with control, event and patrol set. Byte 211 becomes 1
    // when the reply holds no new picture, and 225 carries the monitor mode of 254.
    EXPECT_EQ(first.header.substr(208, 4), std::string("\x01\x01\x01\x00", 4));
    EXPECT_EQ(Int32At(first.header, 216), 1); // frame sequence
    EXPECT_EQ(Int32At(first.header, 220), host.sessionValue());
    EXPECT_NE(host.sessionValue(), 0);
    EXPECT_EQ(uint8_t(first.header[224]), 1);
    EXPECT_EQ(uint8_t(first.header[225]), 254);
    ASSERT_EQ(Int32At(first.header, 232), int32_t(first.payload.size()));
    std::string error;
    const QImage picture = orv::DecodeJpeg(first.payload, {}, &error);
    ASSERT_FALSE(picture.isNull()) << error;
    EXPECT_EQ(picture.size(), QSize(32, 24));
    // JPEG is lossy, so the centre pixel is compared to the camera's solid colour within 8 per
    // channel.
    const QColor expected = SolidColourFor(2, 1), seen = picture.pixelColor(16, 12);
    EXPECT_NEAR(seen.red(), expected.red(), 8);
    EXPECT_NEAR(seen.green(), expected.green(), 8);
    EXPECT_NEAR(seen.blue(), expected.blue(), 8);

    // Echoing the pair back: nothing new until the frame moves on.
    poll.a = Int32At(first.header, 216);
    poll.b = Int32At(first.header, 220);
    const Reply same = Ask(host.port(), poll);
    EXPECT_EQ(same.status(), 801);
    EXPECT_EQ(same.header[211], 1);
    EXPECT_EQ(Int32At(same.header, 232), 0);
    EXPECT_TRUE(same.payload.empty());
    // advanceFrame moves camera 2 to sequence 2, so the same echo now gets a picture and 211 goes
    // back to 0.
    host.advanceFrame(2);
    const Reply next = Ask(host.port(), poll);
    EXPECT_EQ(next.header[211], 0);
    EXPECT_EQ(Int32At(next.header, 216), 2);
    EXPECT_FALSE(next.payload.empty());
}

TEST_F(FakeHost, CommandsChangeTheStateThatPollsReport)
{
    // 710 stops camera 1, and a poll of the stopped camera gets the no-picture flag and no
    // payload. 708 starts it again with monitor mode 254.
    EXPECT_EQ(command(710, 1), 801);
    EXPECT_FALSE(host.camera(1).running);
    RawRequest poll;
    poll.code = 700;
    poll.camera = 1;
    const Reply stopped = Ask(host.port(), poll);
    EXPECT_EQ(stopped.status(), 801);
    EXPECT_EQ(stopped.header[208], 0);
    EXPECT_EQ(stopped.header[211], 1);
    EXPECT_TRUE(stopped.payload.empty());

    EXPECT_EQ(command(708, 1), 801);
    EXPECT_TRUE(host.camera(1).running);
    EXPECT_EQ(host.camera(1).monitorMode, 254);
    // 703 sent with camera 0 stops camera 2 as well.
    EXPECT_EQ(command(703, 0), 801);
    EXPECT_FALSE(host.camera(2).running);
    EXPECT_EQ(command(713, 0), 801);
    EXPECT_TRUE(host.alarmsOn());
    EXPECT_EQ(command(715, 0), 801);
    EXPECT_TRUE(host.scheduleTimerOn());
    EXPECT_EQ(command(717, 2), 801);
    EXPECT_TRUE(host.camera(2).patrol);
    EXPECT_EQ(command(743, 1, 16), 801);
    EXPECT_EQ(command(743, 1, 17), 812);
    EXPECT_EQ(command(729, 3), 806); // two cameras
    host.updateCamera(1, [](FakeCamera& c) { c.ptz = false; });
    EXPECT_EQ(command(719, 1), 810);
    EXPECT_EQ(command(999, 0), 812);
}

TEST_F(FakeHost, RecordingsAreReadFrameByFrame)
{
    std::vector<RecordedFrame> frames;
    // The payloads need not be JPEGs here, because the test only compares them.
    for (int i = 0; i < 3; ++i)
        frames.push_back({"jpeg" + std::to_string(i), DayCount(2005, 6, 20, 14, 0, i)});
    host.addRecording(1, "2005062014.MJPG", frames);
    const auto ask = [this](int32_t code, std::string text, int32_t f = 0) {
        RawRequest r;
        r.code = code;
        r.camera = 1;
        r.text = std::move(text);
        r.f = f;
        return Ask(host.port(), r);
    };
    // 736 lists the camera's recordings, with each name ended by CR LF.
    EXPECT_EQ(ask(736, "").payload, "2005062014.MJPG\r\n");
    EXPECT_EQ(ask(738, "2005062014.MJPG").status(), 812); // not open yet
    EXPECT_EQ(ask(737, "missing.MJPG").status(), 824);
    // 737 opens a recording by name regardless of case. Reading before that gives 812, and an
    // unknown name gives 824.
    EXPECT_EQ(ask(737, "2005062014.mjpg").status(), 801);
    const Reply frame = ask(738, "2005062014.MJPG");
    EXPECT_EQ(frame.status(), 801);
    EXPECT_EQ(frame.payload, "jpeg0");
    // The frame's time comes back as a day count in the double at 192, and the position at 128
    // then counts the one frame read.
    EXPECT_DOUBLE_EQ(DoubleAt(frame.header, 192), DayCount(2005, 6, 20, 14));
    EXPECT_EQ(Int32At(frame.header, 128), 1);
    // Position 3 equals the frame count, so the next read gets 808. 739 then gives 2, 742 clamps
    // 99 to 3, and from position 1 the next read returns jpeg1.
    EXPECT_EQ(Int32At(ask(741, "2005062014.MJPG").header, 128), 3);
    EXPECT_EQ(ask(738, "2005062014.MJPG").status(), 808);
    EXPECT_EQ(Int32At(ask(739, "2005062014.MJPG").header, 128), 2);
    EXPECT_EQ(Int32At(ask(742, "2005062014.MJPG", 99).header, 128), 3);
    EXPECT_EQ(Int32At(ask(742, "2005062014.MJPG", 1).header, 128), 1);
    EXPECT_EQ(ask(738, "2005062014.MJPG").payload, "jpeg1");
    EXPECT_EQ(Int32At(ask(740, "2005062014.MJPG").header, 128), 0);
    EXPECT_EQ(host.recordingPosition(1, "2005062014.MJPG"), 0);
}

TEST_F(FakeHost, RequestInPiecesIsAnsweredAndLogged)
{
    RawRequest login;
    login.text = "a text of exactly thirty-two ch.";
    const std::string bytes = login.bytes();
    std::string in;
    {
        RawClient client(host.port());
        ASSERT_TRUE(client.connected());
        // The pieces are byte 0, bytes 1 to 59, bytes 60 to 150 and byte 151, sent 30 ms apart, so
        // the host must join several reads into one 152-byte request.
        const size_t cuts[] = {0, 1, 60, 151, 152};
        for (size_t i = 0; i + 1 < std::size(cuts); ++i) {
            client.send(bytes.substr(cuts[i], cuts[i + 1] - cuts[i]));
            std::this_thread::sleep_for(30ms);
        }
        in = client.talk();
    }
    ASSERT_GE(in.size(), 240u);
    EXPECT_EQ(Int32At(in, 152), 801);
    // The log entry may still be in progress when talk returns, hence the wait for finished.
    ASSERT_TRUE(orvtest::waitUntil([&] { return !host.requests().empty() && host.requests().back().finished; }));
    const LoggedRequest entry = host.requests().back();
    EXPECT_TRUE(entry.complete);
    EXPECT_EQ(entry.raw, bytes);
    EXPECT_EQ(entry.request.code, 731);
    EXPECT_EQ(entry.request.user, "admin");
    EXPECT_EQ(entry.request.text, login.text);
    EXPECT_EQ(entry.status, 801);
    EXPECT_EQ(entry.okCount, 1);
    EXPECT_EQ(host.countOf(731), 1);
}

// What a client sees of each fault switch.
TEST_F(FakeHost, FaultsShapeWhatTheClientReceives)
{
    host.setFrameAdvance(FrameAdvance::Manual); // the same picture at every poll
    RawRequest poll;
    poll.code = 700;
    poll.camera = 1;
    // The normal picture size is the reference that each fault case is measured against.
    const size_t pictureSize = Ask(host.port(), poll).payload.size();
    ASSERT_GT(pictureSize, 100u);

    struct Case {
        const char* name;
        Fault fault;
        std::function<void(const std::string& in)> check;
    };
    // Close during payload delivers half the picture, while truncated announces half and sends
    // half. The chunks 1, 100 and 139 add up to the 240-byte header.
    const std::vector<Case> cases = {
        {"close without reply", {.code = 700, .action = FaultAction::CloseWithoutReply},
         [](const std::string& in) { EXPECT_TRUE(in.empty()); }},
        {"close during payload", {.code = 700, .action = FaultAction::CloseDuringPayload},
         [&](const std::string& in) {
             ASSERT_GE(in.size(), 240u);
             EXPECT_EQ(Int32At(in, 232), int32_t(pictureSize));
             EXPECT_EQ(in.size() - 240, pictureSize / 2);
         }},
        {"longer than announced", {.code = 700, .action = FaultAction::PayloadLongerThanAnnounced},
         [&](const std::string& in) {
             EXPECT_EQ(Int32At(in, 232), int32_t(pictureSize));
             EXPECT_EQ(in.size() - 240, pictureSize + 16);
         }},
        {"zero length then bytes", {.code = 700, .action = FaultAction::ZeroLengthWithTrailingBytes},
         [&](const std::string& in) {
             EXPECT_EQ(Int32At(in, 232), 0);
             EXPECT_EQ(in.size() - 240, pictureSize);
         }},
        {"corrupt picture", {.code = 700, .action = FaultAction::CorruptJpeg},
         [&](const std::string& in) {
             EXPECT_EQ(in.size() - 240, pictureSize);
             EXPECT_TRUE(orv::DecodeJpeg(std::string_view(in).substr(240)).isNull());
         }},
        {"truncated picture", {.code = 700, .action = FaultAction::TruncatedJpeg},
         [&](const std::string& in) {
             EXPECT_EQ(Int32At(in, 232), int32_t(pictureSize / 2));
             EXPECT_TRUE(orv::DecodeJpeg(std::string_view(in).substr(240)).isNull());
         }},
        {"status, camera and length replaced",
         {.code = 700, .status = 822, .cameraField = 7, .announcedLength = -1},
         [&](const std::string& in) {
             EXPECT_EQ(Int32At(in, 152), 822);
             EXPECT_EQ(Int32At(in, 64), 7);
             EXPECT_EQ(Int32At(in, 232), -1);
         }},
        {"in pieces", {.code = 700, .chunks = {1, 100, 139}, .chunkDelayMs = 20},
         [&](const std::string& in) {
             EXPECT_EQ(Int32At(in, 152), 801);
             EXPECT_EQ(in.size() - 240, pictureSize);
         }},
        {"other camera untouched", {.code = 700, .camera = 2, .action = FaultAction::CloseWithoutReply},
         [&](const std::string& in) { EXPECT_EQ(in.size() - 240, pictureSize); }},
    };
    // Each fault is cleared before the next case, so one fault is active per poll, and the host
    // must close the connection in every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.addFault(c.fault);
        RawClient client(host.port());
        ASSERT_TRUE(client.connected());
        client.send(poll.bytes());
        c.check(client.talk());
        EXPECT_TRUE(client.closedByHost());
        host.clearFaults();
    }
}

TEST_F(FakeHost, OneShotFaultPassesAndStickyFaultStays)
{
    // times = 2 spends the fault on the first two matching requests, while kAlways never runs out.
    host.addFault({.code = 731, .times = 2, .status = 804});
    host.addFault({.code = 705, .times = kAlways, .status = 808});
    RawRequest login, list;
    list.code = 705;
    EXPECT_EQ(Ask(host.port(), login).status(), 804);
    EXPECT_EQ(Ask(host.port(), login).status(), 804);
    EXPECT_EQ(Ask(host.port(), login).status(), 801);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Ask(host.port(), list).status(), 808);
}

TEST_F(FakeHost, AcknowledgementsAreCounted)
{
    // With a zero announced length, talk answers OK for the header and again when the trailing
    // bytes arrive, so the host counts two.
    host.addFault({.code = 731, .action = FaultAction::ZeroLengthWithTrailingBytes});
    Ask(host.port(), {});
    ASSERT_TRUE(orvtest::waitUntil([&] { return host.requests().size() == 1 && host.requests()[0].finished; }));
    EXPECT_EQ(host.requests()[0].okCount, 2);
}

TEST_F(FakeHost, HeldConnectionEndsWhenTheClientCloses)
{
    // ReplyButNeverClose would leave talk waiting, so OK is sent by hand once the header is
    // buffered. The entry stays unfinished while the client holds the socket and finishes once the
    // socket closes at the end of the block.
    host.addFault({.code = 731, .action = FaultAction::ReplyButNeverClose});
    {
        RawClient client(host.port());
        client.send(RawRequest{}.bytes());
        ASSERT_TRUE(orvtest::waitUntil([&] { return client.unread() >= 240; }));
        ::send(client.fd(), "OK", 2, MSG_NOSIGNAL);
        ASSERT_TRUE(orvtest::waitUntil([&] { return host.requests().size() == 1 && host.requests()[0].okCount == 1; }));
        std::this_thread::sleep_for(300ms);
        EXPECT_FALSE(host.requests()[0].finished);
    }
    EXPECT_TRUE(orvtest::waitUntil([&] { return host.requests()[0].finished; }));
}

TEST_F(FakeHost, LogKeepsTheNewestEntriesWithinItsLimit)
{
    // A limit of 2 drops the oldest entries, so of 731, 702 and 703 only the last two remain, in
    // order.
    host.setLogLimit(2);
    for (int code : {731, 702, 703})
        Ask(host.port(), RawRequest{.code = code});
    const auto log = host.requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].request.code, 702);
    EXPECT_EQ(log[1].request.code, 703);
}

TEST_F(FakeHost, RefusesConnectionsWhileNotListening)
{
    // The port is taken first because the same port must accept again once listening resumes.
    const uint16_t port = host.port();
    host.setListening(false);
    EXPECT_FALSE(RawClient(port).connected());
    host.setListening(true);
    EXPECT_EQ(Ask(port, {}).status(), 801);
}

TEST(FakeHostStop, ReturnsPromptlyWithConnectionsOpen)
{
    // Counted before the host starts, so the last check shows that the host gave back all of its
    // descriptors on reset.
    const int descriptorsBefore = orvtest::openDescriptorCount();
    auto host = std::make_unique<FakeCameraHost>();
    host->start();
    // A reply far larger than the socket buffers, to a client that never reads.
    host->addRecording(1, "big.MJPG", {{std::string(32 << 20, 'x'), 0}});
    // The held login keeps silent's connection open with no reply, half sends 80 of the 152
    // request bytes, and idle sends none.
    host->addFault({.code = 731, .action = FaultAction::NoReplyKeepOpen});

    RawClient idle(host->port()); // connected, sends nothing
    RawClient half(host->port());
    half.send(RawRequest{}.bytes().substr(0, 80));
    RawClient silent(host->port());
    silent.send(RawRequest{}.bytes());
    RawClient blocked(host->port());
    RawRequest open;
    open.code = 737;
    open.camera = 1;
    open.text = "big.MJPG";
    // Opening the recording goes over its own connection, which Ask closes, so it is not among the
    // four counted below.
    EXPECT_EQ(Ask(host->port(), open).status(), 801);
    RawRequest read = open;
    read.code = 738;
    blocked.send(read.bytes());
    // The four connections are idle, half, silent and blocked.
    ASSERT_TRUE(orvtest::waitUntil([&] { return host->openConnections() == 4; }));
    // The host is inside send() once our receive buffer fills.
    ASSERT_TRUE(orvtest::waitUntil([&] { return blocked.unread() > 32768; }, 20000));
    std::this_thread::sleep_for(100ms);

    const auto before = std::chrono::steady_clock::now();
    host->stop();
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_LT(took, 4s); // an idle connection alone would hold a thread for 5 s
    EXPECT_EQ(host->openConnections(), 0);
    // After stop the host has closed idle without sending it anything.
    EXPECT_TRUE(idle.talk().empty());
    host.reset();
    // The four RawClients are still open here, so they are the only descriptors above the starting
    // count.
    EXPECT_EQ(orvtest::openDescriptorCount(), descriptorsBefore + 4); // only the test's own sockets
}

} // namespace
} // namespace orvfake
