// One camera as the host defines it: a 19,736-byte record of remcams.def.
//
// The record is written by the host; the client reads the fields below and
// carries every other byte unchanged. Strings are length-prefixed
// single-byte text, clamped to their field when read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

class CameraRecord {
public:
    static constexpr size_t Size = 19736;

    static constexpr size_t NameOffset = 0;            // string[255]; empty = unused record
    static constexpr size_t AddressOffset = 256;       // string[255]
    static constexpr size_t PicturePathOffset = 512;   // string[255]
    static constexpr size_t HomePathOffset = 2562;     // string[255]
    static constexpr size_t ConfigPathOffset = 2818;   // string[255]
    static constexpr size_t StatusTextOffset = 3074;   // string[255]
    static constexpr size_t FrameStyleOffset = 3336;   // byte: grid cell background
    static constexpr size_t TypeNameOffset = 4882;     // string[255]
    static constexpr size_t EnhancerValue1Offset = 5408; // int16
    static constexpr size_t EnhancerValue2Offset = 5410; // int16
    static constexpr size_t EnhancerOnOffset = 5413;   // byte
    static constexpr size_t TypeFieldOffset = 7252;    // int32; 3 = no type lookup
    static constexpr size_t MaskSetOffset = 7269;      // byte
    // Sixteen user-defined function entries of 770 bytes; the name of entry n
    // (a string[255]) is at 7271 + (n - 1) * 770.
    static constexpr size_t UserFunctionsOffset = 7270;
    static constexpr size_t UserFunctionSize = 770;
    static constexpr int UserFunctionCount = 16;
    static constexpr size_t PlayerByteOffset = 19624;  // byte for the recording player

    static constexpr size_t StringCapacity = 255;

    CameraRecord() { bytes_.fill(0); }
    // The first Size bytes of data (zero-filled when shorter).
    static CameraRecord FromBytes(const uint8_t* data, size_t length);

    std::string Name() const { return stringAt(NameOffset); }
    std::string Address() const { return stringAt(AddressOffset); }
    std::string PicturePath() const { return stringAt(PicturePathOffset); }
    std::string HomePath() const { return stringAt(HomePathOffset); }
    std::string ConfigPath() const { return stringAt(ConfigPathOffset); }
    std::string StatusText() const { return stringAt(StatusTextOffset); }
    uint8_t FrameStyle() const { return bytes_[FrameStyleOffset]; }
    std::string TypeName() const { return stringAt(TypeNameOffset); }
    int32_t TypeField() const;
    uint8_t MaskSet() const { return bytes_[MaskSetOffset]; }
    uint8_t PlayerByte() const { return bytes_[PlayerByteOffset]; }

    // Image enhancer settings the main window keeps with each camera.
    int16_t EnhancerValue1() const;
    int16_t EnhancerValue2() const;
    uint8_t EnhancerOn() const { return bytes_[EnhancerOnOffset]; }
    void SetEnhancer(int16_t value1, int16_t value2, uint8_t on);

    // User-defined function n (1..16): its name, or "" for another n.
    std::string UserFunctionName(int n) const;
    // The whole function table (16 entries of 770 bytes).
    const uint8_t* UserFunctionTable() const { return bytes_.data() + UserFunctionsOffset; }

    void SetName(std::string_view name) { setStringAt(NameOffset, name); }
    void SetAddress(std::string_view a) { setStringAt(AddressOffset, a); }
    void SetPicturePath(std::string_view p) { setStringAt(PicturePathOffset, p); }
    void SetHomePath(std::string_view p) { setStringAt(HomePathOffset, p); }
    void SetConfigPath(std::string_view p) { setStringAt(ConfigPathOffset, p); }
    void SetTypeName(std::string_view t) { setStringAt(TypeNameOffset, t); }

    uint8_t* data() { return bytes_.data(); }
    const uint8_t* data() const { return bytes_.data(); }

private:
    std::string stringAt(size_t offset) const;
    void setStringAt(size_t offset, std::string_view text);
    std::array<uint8_t, Size> bytes_;
};

} // namespace orv
