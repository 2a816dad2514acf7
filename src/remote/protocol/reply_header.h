// The 240-byte header of every reply from the camera host.
//
// The client reads only the named fields; every other byte is kept as it
// came. The status block (bytes 208-231) describes the camera's state after a
// picture request.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orv {

class ReplyHeader {
public:
    static constexpr size_t Size = 240;

    static constexpr size_t CameraOffset = 64;
    static constexpr size_t PositionOffset = 128;
    static constexpr size_t StatusOffset = 152;
    static constexpr size_t FrameTimeOffset = 192;   // double, days since 1899-12-30
    static constexpr size_t StatusBlockOffset = 208; // 24 bytes
    static constexpr size_t StatusBlockSize = 24;
    static constexpr size_t RunningOffset = 208;
    static constexpr size_t ControlOffset = 209;
    static constexpr size_t EventOffset = 210;
    static constexpr size_t NoNewPictureOffset = 211;
    static constexpr size_t Echo1Offset = 216;
    static constexpr size_t Echo2Offset = 220;
    static constexpr size_t PatrolOffset = 224;
    static constexpr size_t MonitorModeOffset = 225;
    static constexpr size_t PayloadLengthOffset = 232;

    ReplyHeader() { bytes_.fill(0); }

    int32_t CameraNumber() const;
    int32_t Position() const;
    int32_t Status() const;
    void SetStatus(int32_t status);
    double FrameTime() const;
    uint8_t Running() const { return bytes_[RunningOffset]; }
    uint8_t Control() const { return bytes_[ControlOffset]; }
    uint8_t EventFlag() const { return bytes_[EventOffset]; }
    uint8_t NoNewPicture() const { return bytes_[NoNewPictureOffset]; }
    int32_t Echo1() const;
    int32_t Echo2() const;
    uint8_t Patrol() const { return bytes_[PatrolOffset]; }
    uint8_t MonitorMode() const { return bytes_[MonitorModeOffset]; }
    int32_t PayloadLength() const;

    uint8_t* data() { return bytes_.data(); }
    const uint8_t* data() const { return bytes_.data(); }
    const std::array<uint8_t, Size>& bytes() const { return bytes_; }

private:
    std::array<uint8_t, Size> bytes_;
};

} // namespace orv
