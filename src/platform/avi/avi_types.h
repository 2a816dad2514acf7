// The AVI file layer's vocabulary: result codes, four-character codes, the
// stream and file descriptions and the compression options. Every call of
// the layer returns 0 or one of the codes below; the multimedia classes turn
// them into exceptions with readable texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv::avi {

using AviResult = uint32_t;

inline constexpr AviResult kAviOk = 0;
inline constexpr AviResult kErrUnsupported = 0x80044065;
inline constexpr AviResult kErrBadFormat = 0x80044066;
inline constexpr AviResult kErrMemory = 0x80044067;
inline constexpr AviResult kErrInternal = 0x80044068;
inline constexpr AviResult kErrBadFlags = 0x80044069;
inline constexpr AviResult kErrBadParam = 0x8004406A;
inline constexpr AviResult kErrBadSize = 0x8004406B;
inline constexpr AviResult kErrBadHandle = 0x8004406C;
inline constexpr AviResult kErrFileRead = 0x8004406D;
inline constexpr AviResult kErrFileWrite = 0x8004406E;
inline constexpr AviResult kErrFileOpen = 0x8004406F;
inline constexpr AviResult kErrCompressor = 0x80044070;
inline constexpr AviResult kErrNoCompressor = 0x80044071;
inline constexpr AviResult kErrReadOnly = 0x80044072;
inline constexpr AviResult kErrNoData = 0x80044073;
inline constexpr AviResult kErrBufferTooSmall = 0x80044074;
inline constexpr AviResult kErrCantCompress = 0x80044075;
inline constexpr AviResult kErrUserAbort = 0x800440C6;
inline constexpr AviResult kErrError = 0x800440C7;

// A four-character code as stored in the file: the first character in the
// lowest byte.
constexpr uint32_t FourCC(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16
           | uint32_t(uint8_t(code[3])) << 24;
}
std::string FourCCText(uint32_t code);

inline constexpr uint32_t kStreamVideo = FourCC("vids");
inline constexpr uint32_t kStreamAudio = FourCC("auds");
inline constexpr uint32_t kHandlerMotionJpeg = FourCC("MJPG");

// Flag of a written sample: a key frame (also its flag in the index).
inline constexpr uint32_t kWriteKeyFrame = 0x10;

// File open modes: an access flag, a share flag and "create".
inline constexpr uint32_t kOpenRead = 0x0000;
inline constexpr uint32_t kOpenWrite = 0x0001;
inline constexpr uint32_t kOpenReadWrite = 0x0002;
inline constexpr uint32_t kShareExclusive = 0x0010;
inline constexpr uint32_t kShareDenyWrite = 0x0020;
inline constexpr uint32_t kShareDenyRead = 0x0030;
inline constexpr uint32_t kShareDenyNone = 0x0040;
inline constexpr uint32_t kOpenCreate = 0x1000;

// A stream's description, given when it is created and read back with its
// counts filled in.
struct StreamInfo {
    uint32_t type = 0;    // kStreamVideo, kStreamAudio
    uint32_t handler = 0; // the compressor's code; 0 for none
    uint32_t flags = 0;
    uint32_t caps = 0;
    uint16_t priority = 0;
    uint16_t language = 0;
    uint32_t scale = 0; // rate / scale samples per second
    uint32_t rate = 0;
    uint32_t start = 0;
    uint32_t length = 0; // samples written
    uint32_t initialFrames = 0;
    uint32_t suggestedBufferSize = 0;
    uint32_t quality = 0;
    uint32_t sampleSize = 0; // 0: one sample per chunk (video)
    int32_t frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
    uint32_t editCount = 0;
    uint32_t formatChangeCount = 0;
    char name[64] = {}; // NUL-terminated
};

// Stores name in info.name, cut to 63 characters so that the terminator
// always fits.
void SetStreamName(StreamInfo& info, const std::string& name);
std::string StreamName(const StreamInfo& info);

// What a file holds, as far as it was written.
struct FileInfo {
    uint32_t maxBytesPerSec = 0;
    uint32_t flags = 0;
    uint32_t caps = 0;
    uint32_t streams = 0;
    uint32_t suggestedBufferSize = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t scale = 0;
    uint32_t rate = 0;
    uint32_t length = 0;
    uint32_t editCount = 0;
};

// How one stream is to be compressed (chosen in the compression dialog).
struct CompressOptions {
    uint32_t type = 0;
    uint32_t handler = 0; // 0: written as it comes
    uint32_t keyFrameEvery = 0;
    uint32_t quality = 0; // 0..10000, kDefaultQuality for the compressor's own
    uint32_t bytesPerSecond = 0;
    uint32_t flags = 0;
    std::vector<uint8_t> format; // audio: the stream's format
    std::vector<uint8_t> parms;  // the compressor's own settings
    uint32_t interleaveEvery = 0;
};

inline constexpr uint32_t kDefaultQuality = 0xFFFFFFFF;
inline constexpr uint32_t kCompressInterleave = 0x1;
inline constexpr uint32_t kCompressDataRate = 0x2;
inline constexpr uint32_t kCompressKeyFrames = 0x4;
inline constexpr uint32_t kCompressValid = 0x8;

// Gives back what the compression dialog put into the options.
void FreeCompressOptions(CompressOptions& options);

} // namespace orv::avi
