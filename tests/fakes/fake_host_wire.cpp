/*
 * Encodes and decodes the fake camera host's binary wire format, built from little-endian 32-bit
 * integers at fixed offsets and length-prefixed strings (one length byte, then at most capacity
 * bytes). ParseRequest reads the request fields, BuildReplyHeader writes a kReplyHeaderSize-byte
 * header, and BuildCameraRecord lays a FakeCamera out in a kCameraRecordSize record. Bytes that no
 * field writes stay zero.
 */
#include "fakes/fake_host_wire.h"
#include "fakes/fake_camera.h"

#include <algorithm>
#include <cstring>

namespace orvfake {

// Writes the least significant byte first: 0x01020304 becomes 04 03 02 01. bytes must already
// extend to offset+4.
void PutInt32(std::string& bytes, size_t offset, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((v >> (8 * i)) & 0xFF);
}

int32_t GetInt32(std::string_view bytes, size_t offset)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(bytes[offset + i])) << (8 * i);
    return static_cast<int32_t>(v);
}

// Text longer than capacity is cut to capacity. For example, "cam" at offset 0 is written as 03
// 'c' 'a' 'm'.
void PutString(std::string& bytes, size_t offset, std::string_view text, size_t capacity)
{
    const size_t length = std::min(text.size(), capacity);
    bytes[offset] = char(length);
    std::memcpy(bytes.data() + offset + 1, text.data(), length);
}

std::string GetString(std::string_view bytes, size_t offset, size_t capacity)
{
    // A length byte larger than capacity is clamped to capacity.
    const size_t length = std::min<size_t>(uint8_t(bytes[offset]), capacity);
    return std::string(bytes.substr(offset + 1, length));
}

HostRequest ParseRequest(std::string_view r)
{
    HostRequest q;
    q.code = GetInt32(r, 0);
    q.version = GetInt32(r, 4);
    q.user = GetString(r, 8, 16);
    q.password = GetString(r, 25, 16);
    q.third = GetString(r, 42, 16);
    q.camera = GetInt32(r, 64);
    q.a = GetInt32(r, 72);
    q.b = GetInt32(r, 76);
    q.c = GetInt32(r, 80);
    q.d = GetInt32(r, 84);
    q.e = GetInt32(r, 88);
    q.text = GetString(r, 92, 32);
    q.f = GetInt32(r, 128);
    return q;
}

std::string BuildReplyHeader(const ReplyHeader& h)
{
    std::string bytes(kReplyHeaderSize, '\0');
    PutInt32(bytes, 64, h.camera);
    PutInt32(bytes, 128, h.position);
    PutInt32(bytes, 152, h.status);
    uint64_t time = 0;
    static_assert(sizeof time == sizeof h.frameTime);
    // The bytes of frameTime are copied into an integer and written least significant byte first
    // at offset 192, with no numeric conversion.
    std::memcpy(&time, &h.frameTime, sizeof time);
    for (int i = 0; i < 8; ++i)
        bytes[192 + i] = char((time >> (8 * i)) & 0xFF);
    bytes[208] = char(h.running);
    bytes[209] = char(h.control);
    bytes[210] = char(h.event);
    bytes[211] = char(h.noNewPicture);
    PutInt32(bytes, 216, h.echo1);
    PutInt32(bytes, 220, h.echo2);
    bytes[224] = char(h.patrol);
    bytes[225] = char(h.monitorMode);
    PutInt32(bytes, 232, h.payloadLength);
    return bytes;
}

std::string BuildCameraRecord(const FakeCamera& c)
{
    std::string bytes(kCameraRecordSize, '\0');
    PutString(bytes, 0, c.name, 255);
    PutString(bytes, 256, c.address, 255);
    PutString(bytes, 512, c.picturePage, 255);
    PutString(bytes, 2562, c.homePage, 255);
    PutString(bytes, 2818, c.configPage, 255);
    PutString(bytes, 3074, c.statusText, 255);
    bytes[3336] = char(c.frameStyle);
    PutString(bytes, 4882, c.typeName, 255);
    PutInt32(bytes, 7252, c.typeField);
    bytes[7269] = char(c.motionMask);
    // Function n: enabled, name, hint, browse flag, URL.
    for (size_t n = 0; n < c.functions.size(); ++n) {
        // Each function takes 770 bytes from offset 7270 onward, so the second function starts at
        // 8040.
        const size_t at = 7270 + n * 770;
        const FakeFunction& f = c.functions[n];
        bytes[at] = char(f.enabled ? 1 : 0);
        PutString(bytes, at + 1, f.name, 255);
        PutString(bytes, at + 257, f.hint, 255);
        bytes[at + 513] = char(f.browse ? 1 : 0);
        PutString(bytes, at + 514, f.url, 255);
    }
    bytes[19624] = char(c.playerByte);
    return bytes;
}

} // namespace orvfake
