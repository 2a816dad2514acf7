// Byte layouts the simulated camera host reads and writes: the 152-byte
// request, the 240-byte reply header and the 19,736-byte camera record.
// Written apart from the client's own protocol code so that the two check
// each other.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvfake {

inline constexpr size_t kRequestSize = 152;
inline constexpr size_t kReplyHeaderSize = 240;
inline constexpr size_t kCameraRecordSize = 19736;

// Status codes the host sends.
enum Status : int32_t {
    kOk = 801,
    kAuthorizationFailure = 802,
    kCamOutOfRange = 806,
    kNoData = 808,
    kNotSupported = 810,
    kIllegalRequest = 812,
    kProtocolMismatch = 814,
    kFileReadError = 824,
};

struct HostRequest {
    int32_t code = 0;
    int32_t version = 0; // the constant 1 at offset 4
    std::string user, password, third;
    int32_t camera = 0;
    int32_t a = 0, b = 0, c = 0, d = 0, e = 0;
    std::string text;
    int32_t f = 0;
};

// request must hold kRequestSize bytes. String lengths are clamped to their
// fields, so any byte string parses.
HostRequest ParseRequest(std::string_view request);

struct ReplyHeader {
    int32_t camera = 0;   // 64
    int32_t position = 0; // 128
    int32_t status = kOk; // 152
    double frameTime = 0; // 192, days since 30 December 1899
    uint8_t running = 0, control = 0, event = 0, noNewPicture = 0; // 208..211
    int32_t echo1 = 0, echo2 = 0; // 216, 220
    uint8_t patrol = 0, monitorMode = 0; // 224, 225
    int32_t payloadLength = 0; // 232
};

// kReplyHeaderSize bytes; every byte not named above is 0.
std::string BuildReplyHeader(const ReplyHeader& header);

struct FakeCamera;
// kCameraRecordSize bytes; a camera with an empty name is an unused record.
std::string BuildCameraRecord(const FakeCamera& camera);

// Little-endian access and length-prefixed strings of `capacity` characters.
void PutInt32(std::string& bytes, size_t offset, int32_t value);
int32_t GetInt32(std::string_view bytes, size_t offset);
void PutString(std::string& bytes, size_t offset, std::string_view text, size_t capacity);
std::string GetString(std::string_view bytes, size_t offset, size_t capacity);

} // namespace orvfake
