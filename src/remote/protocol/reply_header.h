// The 240-byte header of every reply from the camera host.
//
// The client reads only the named fields; every other byte is kept as it
// came. The status block (bytes 208-231) describes the camera's state after a
// picture request.
#pragma once

#include "remote/settings/record_fields.h"

#include <cstdint>

namespace orv {

struct ReplyLayout {
    static constexpr size_t kSize = 240;
    static constexpr Int32Field Camera{64};          // the camera a picture reply concerns
    static constexpr Int32Field Position{128};       // frame of the open recording
    static constexpr Int32Field Status{152};         // 801 = success
    static constexpr DoubleField FrameTime{192};     // days since 1899-12-30
    static constexpr size_t StatusBlockOffset = 208; // 24 bytes
    static constexpr ByteField Running{208};
    static constexpr ByteField Control{209};         // the host lets the camera's mode change
    static constexpr ByteField Event{210};
    static constexpr ByteField NoNewPicture{211};    // non-zero: the payload is no new picture
    static constexpr Int32Field Echo1{216};          // sent back in the next picture request
    static constexpr Int32Field Echo2{220};
    static constexpr ByteField Patrol{224};
    static constexpr ByteField MonitorMode{225};     // 255, 254 or 0
    static constexpr Int32Field PayloadLength{232};
};

class ReplyHeader : public FixedRecord<ReplyLayout::kSize> {
public:
    using L = ReplyLayout;

    ReplyHeader() = default;

    int32_t CameraNumber() const { return get<L::Camera>(); }
    int32_t Position() const { return get<L::Position>(); }
    int32_t Status() const { return get<L::Status>(); }
    void SetStatus(int32_t status) { set<L::Status>(status); }
    double FrameTime() const { return get<L::FrameTime>(); }
    uint8_t Running() const { return get<L::Running>(); }
    uint8_t Control() const { return get<L::Control>(); }
    uint8_t EventFlag() const { return get<L::Event>(); }
    uint8_t NoNewPicture() const { return get<L::NoNewPicture>(); }
    int32_t Echo1() const { return get<L::Echo1>(); }
    int32_t Echo2() const { return get<L::Echo2>(); }
    uint8_t Patrol() const { return get<L::Patrol>(); }
    uint8_t MonitorMode() const { return get<L::MonitorMode>(); }
    int32_t PayloadLength() const { return get<L::PayloadLength>(); }
};

} // namespace orv
