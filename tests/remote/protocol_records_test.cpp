// The request record and the reply header byte for byte, checked against
// offsets and bytes written out by hand from the wire format.
#include "remote/protocol/reply_header.h"
#include "remote/protocol/request_record.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace orv;

namespace {

// Compares four bytes starting at offset, least significant byte first, and names the failing
// offset in each message. For example, 742 is 0x000002E6, so it expects E6 02 00 00.
void ExpectInt32At(const uint8_t* p, size_t offset, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    EXPECT_EQ(p[offset], b0) << "offset " << offset;
    EXPECT_EQ(p[offset + 1], b1) << "offset " << offset + 1;
    EXPECT_EQ(p[offset + 2], b2) << "offset " << offset + 2;
    EXPECT_EQ(p[offset + 3], b3) << "offset " << offset + 3;
}

} // namespace

// Strings are stored as a length byte followed by their characters. The user, password and third
// text each take 17 bytes (8, 25, 42), and the request text's length byte is at 92. The integer
// arguments sit at 64 (camera), 72 (a), 76 (b), 88 (e) and 128 (f).
TEST(RequestRecord, EveryFieldLandsAtItsOffset)
{
    // Pins the record at 152 bytes at compile time, so a change to the layout breaks the build
    // rather than the wire format.
    static_assert(sizeof(RequestRecord::Bytes) == 152);
    RequestArguments args;
    args.camera = 3;
    args.a = 0x01020304;
    args.b = -2;
    args.e = 16;
    args.f = 0x7F000001;
    args.text = "2005062014.MJPG";
    RequestRecord r = RequestRecord::Build(742, "anna", "secret", "x", args);
    const uint8_t* p = r.bytes().data();
    ExpectInt32At(p, 0, 0xE6, 0x02, 0x00, 0x00); // 742
    // Offset 4 holds 1 even though no argument sets it. The next test finds the same 1 with
    // default arguments.
    ExpectInt32At(p, 4, 0x01, 0x00, 0x00, 0x00);
    // "anna" at 8: length byte then characters
    EXPECT_EQ(p[8], 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 9), 4), "anna");
    // 25 is 8 + 1 + 16: the user field is one length byte plus 16 character bytes, and the
    // password follows it. The third text starts at 42 by the same count.
    EXPECT_EQ(p[25], 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 26), 6), "secret");
    EXPECT_EQ(p[42], 1);
    EXPECT_EQ(p[43], 'x');
    // Offsets 60, 80 and 84 are not set by any argument used here and stay zero.
    ExpectInt32At(p, 60, 0, 0, 0, 0);
    ExpectInt32At(p, 64, 0x03, 0x00, 0x00, 0x00);
    ExpectInt32At(p, 72, 0x04, 0x03, 0x02, 0x01);
    // -2 in two's complement is 0xFFFFFFFE, written low byte first.
    ExpectInt32At(p, 76, 0xFE, 0xFF, 0xFF, 0xFF); // -2
    ExpectInt32At(p, 80, 0, 0, 0, 0);
    ExpectInt32At(p, 84, 0, 0, 0, 0);
    ExpectInt32At(p, 88, 0x10, 0x00, 0x00, 0x00);
    EXPECT_EQ(p[92], 15);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 93), 15), "2005062014.MJPG");
    // 0x7F000001 is written low byte first, so the 0x7F lands last, at 131.
    ExpectInt32At(p, 128, 0x01, 0x00, 0x00, 0x7F);
}

// With default arguments, only bytes 0..7, the three string length bytes, the first character of
// "u" and "p", and the text length byte are marked used. Every other byte of the 152 must be zero,
// including the tails of the string fields.
TEST(RequestRecord, UnsetBytesAndStringTailsStayZero)
{
    RequestRecord r = RequestRecord::Build(731, "u", "p", "", RequestArguments{});
    const uint8_t* p = r.bytes().data();
    // bytes that carry content: code, constant, three length bytes + chars, text length
    std::vector<bool> used(152, false);
    for (int i = 0; i < 8; ++i)
        used[size_t(i)] = true;
    used[8] = used[9] = used[25] = used[26] = used[42] = used[92] = true;
    for (size_t i = 0; i < 152; ++i) {
        if (!used[i]) {
            EXPECT_EQ(p[i], 0) << "byte " << i;
        }
    }
    // Bytes 2 and 3 of the code must be zero, which the loop above already checked.
    EXPECT_EQ(p[0], 0xDB); // 731 = 0x02DB
    EXPECT_EQ(p[1], 0x02);
    EXPECT_EQ(p[4], 1);
}

// Texts longer than their field are cut to 16 characters for the user fields and 32 for the
// request text. The 300-character case shows the length byte holds the cut length, 16 or 32, not
// 300 taken modulo 256. Empty texts give length 0.
TEST(RequestRecord, LongTextsAreCut)
{
    struct Case {
        std::string user, text;
        size_t userLength, textLength;
    };
    const std::vector<Case> cases = {
        {std::string(20, 'u'), std::string(40, 't'), 16, 32},
        {std::string(16, 'u'), std::string(32, 't'), 16, 32},
        {std::string(300, 'u'), std::string(300, 't'), 16, 32},
        {"", "", 0, 0},
    };
    for (const Case& c : cases) {
        RequestArguments args;
        args.camera = 1;
        args.text = c.text;
        RequestRecord r = RequestRecord::Build(736, c.user, c.user, c.user, args);
        const uint8_t* p = r.bytes().data();
        EXPECT_EQ(p[8], c.userLength);
        EXPECT_EQ(p[25], c.userLength);
        EXPECT_EQ(p[42], c.userLength);
        EXPECT_EQ(p[92], c.textLength);
        // Text() and User() read back the cut strings, not the ones passed to Build.
        EXPECT_EQ(r.Text(), c.text.substr(0, c.textLength));
        EXPECT_EQ(r.User(), c.user.substr(0, c.userLength));
        // the cut text never spills into the bytes after its field
        EXPECT_EQ(p[125], 0);
        EXPECT_EQ(p[59], 0);
    }
}

// Each field is read little-endian from a fixed offset in the 240-byte header, and the test writes
// the raw bytes by hand.
TEST(ReplyHeader, FieldsAreReadFromTheirOffsets)
{
    ReplyHeader h;
    static_assert(sizeof(ReplyHeader::Bytes) == 240);
    uint8_t* p = h.bytes().data();
    // camera 2, position 0x0100, status 801 (0x0321), payload length 70000 (0x011170)
    p[64] = 2;
    // 0x0100 is stored low byte first as 00 01, and Position() reads it as 256.
    p[128] = 0x00; p[129] = 0x01;
    p[152] = 0x21; p[153] = 0x03;
    // Bytes 208..211 are one-byte fields, read in turn by Running, Control, EventFlag and
    // NoNewPicture.
    p[208] = 1; p[209] = 7; p[210] = 1; p[211] = 0;
    p[216] = 0x2A; // echo 1 = 42
    p[220] = 0xFF; p[221] = 0xFF; p[222] = 0xFF; p[223] = 0xFF; // echo 2 = -1
    p[224] = 1; p[225] = 254;
    // 70000 is 0x011170, so the low-first bytes are 70 11 01, with 235 left at zero.
    p[232] = 0x70; p[233] = 0x11; p[234] = 0x01;
    // frame time 38718.5 = 2006-01-01 12:00 as an IEEE double: 0x40E2E7D000000000
    const uint8_t t[8] = {0x00, 0x00, 0x00, 0x00, 0xD0, 0xE7, 0xE2, 0x40};
    for (int i = 0; i < 8; ++i)
        p[192 + i] = t[i];

    EXPECT_EQ(h.CameraNumber(), 2);
    EXPECT_EQ(h.Position(), 256);
    EXPECT_EQ(h.Status(), 801);
    EXPECT_EQ(h.Running(), 1);
    EXPECT_EQ(h.Control(), 7);
    EXPECT_EQ(h.EventFlag(), 1);
    EXPECT_EQ(h.NoNewPicture(), 0);
    EXPECT_EQ(h.Echo1(), 42);
    EXPECT_EQ(h.Echo2(), -1);
    EXPECT_EQ(h.Patrol(), 1);
    EXPECT_EQ(h.MonitorMode(), 254);
    EXPECT_EQ(h.PayloadLength(), 70000);
    EXPECT_DOUBLE_EQ(h.FrameTime(), 38718.5);

    // 834 is 0x0342, written low byte first. Byte 154 staying zero shows the write does not spill
    // past the status field.
    h.SetStatus(834);
    EXPECT_EQ(p[152], 0x42);
    EXPECT_EQ(p[153], 0x03);
    EXPECT_EQ(p[154], 0);
}
