// One camera as the host defines it: a 19,736-byte record of remcams.def.
//
// The record is written by the host; the client reads the fields below and
// carries every other byte unchanged. Strings are length-prefixed
// single-byte text, clamped to their field when read.
#pragma once

#include "remote/cameras/user_function_table.h"
#include "remote/settings/record_fields.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

struct CameraLayout {
    static constexpr size_t kSize = 19736;
    static constexpr StringField Name{0, 255};          // empty = unused record
    static constexpr StringField Address{256, 255};     // host name or address, with port when needed
    static constexpr StringField PicturePath{512, 255};
    static constexpr StringField HomePath{2562, 255};
    static constexpr StringField ConfigPath{2818, 255};
    static constexpr StringField StatusText{3074, 255};
    static constexpr ByteField FrameStyle{3336};        // background of the camera's grid cell
    static constexpr StringField TypeName{4882, 255};
    static constexpr Int16Field EnhancerValue1{5408};
    static constexpr Int16Field EnhancerValue2{5410};
    static constexpr ByteField EnhancerOn{5413};
    static constexpr Int32Field TypeField{7252};        // 3 = no camera-type lookup
    static constexpr ByteField MaskSet{7269};
    // The sixteen user-defined functions (user_function_table.h): entry n
    // at 7270 + (n-1)*770, its name one byte further.
    static constexpr size_t UserFunctions = 7270;
    static constexpr ByteField PlayerByte{19624};       // handed to the recording player
};

class CameraRecord : public FixedRecord<CameraLayout::kSize> {
public:
    using L = CameraLayout;

    CameraRecord() = default;
    // The first kSize bytes of data, zero-filled when shorter.
    static CameraRecord FromBytes(const uint8_t* data, size_t length);

    std::string Name() const { return get<L::Name>(); }
    void SetName(std::string_view v) { set<L::Name>(v); }
    std::string Address() const { return get<L::Address>(); }
    void SetAddress(std::string_view v) { set<L::Address>(v); }
    std::string PicturePath() const { return get<L::PicturePath>(); }
    void SetPicturePath(std::string_view v) { set<L::PicturePath>(v); }
    std::string HomePath() const { return get<L::HomePath>(); }
    void SetHomePath(std::string_view v) { set<L::HomePath>(v); }
    std::string ConfigPath() const { return get<L::ConfigPath>(); }
    void SetConfigPath(std::string_view v) { set<L::ConfigPath>(v); }
    // The camera's own status text; empty = none.
    std::string StatusText() const { return get<L::StatusText>(); }
    uint8_t FrameStyle() const { return get<L::FrameStyle>(); }
    std::string TypeName() const { return get<L::TypeName>(); }
    void SetTypeName(std::string_view v) { set<L::TypeName>(v); }
    int32_t TypeField() const { return get<L::TypeField>(); }
    uint8_t MaskSet() const { return get<L::MaskSet>(); }
    uint8_t PlayerByte() const { return get<L::PlayerByte>(); }

    // The image enhancer settings the main window keeps with each camera.
    int16_t EnhancerValue1() const { return get<L::EnhancerValue1>(); }
    int16_t EnhancerValue2() const { return get<L::EnhancerValue2>(); }
    uint8_t EnhancerOn() const { return get<L::EnhancerOn>(); }
    void SetEnhancer(int16_t value1, int16_t value2, uint8_t on);

    // Name of user-defined function n (1..16); "" for any other n.
    std::string UserFunctionName(int n) const { return UserFunctions().Entry(n).name; }
    // The sixteen user-defined functions, bytes 7270..19589.
    orv::UserFunctionTable UserFunctions() const;
};

} // namespace orv
