// One camera-type definition: the 18,224-byte record of a "*.CDF" file.
//
// It tells how a kind of network camera is driven over HTTP (picture,
// home and configuration pages, pan/tilt/zoom commands, presets, channels,
// sixteen user-defined functions). Reserved bytes are carried unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

class CameraTypeRecord {
public:
    static constexpr size_t Size = 18224;
    static constexpr size_t StringCapacity = 255;

    // string[255] fields
    enum TextField : size_t {
        TypeName = 0,
        SnapshotUrl = 256,
        MotionImageUrl = 512,
        HomepageUrl = 768,
        ConfigUrl = 1024,
        SmallSizeUrl = 1281,
        MediumSizeUrl = 1537,
        LargeSizeUrl = 1793,
        LowQualityUrl = 2050,
        NormalQualityUrl = 2306,
        HighQualityUrl = 2562,
        PanLeftUrl = 2818,
        PanRightUrl = 3074,
        PanUpUrl = 3330,
        PanDownUrl = 3586,
        PanHomeUrl = 3842,
        ZoomInUrl = 4098,
        ZoomOutUrl = 4354,
        FocusNearUrl = 4610,
        FocusFarUrl = 4866,
        FocusAutoUrl = 5122,
        ChannelSelectUrl = 5378,
        PresetUrl = 5634,
    };
    // one-byte flags (0/1)
    enum FlagField : size_t {
        VariableSizeImages = 1280,
        VariableQualityImages = 2049,
        MultiChannel = 5900,
    };
    static constexpr size_t PresetCountOffset = 5890;   // uint8 0..255
    static constexpr size_t ChannelCountOffset = 5892;  // int16 1..64
    static constexpr size_t MotionProtocolOffset = 5896; // int32 0..4
    static constexpr size_t UserFunctionsOffset = 5902; // 16 entries of 770 bytes
    static constexpr size_t UserFunctionSize = 770;
    static constexpr int UserFunctionCount = 16;
    // Offsets inside one user-defined function entry.
    static constexpr size_t FunctionEnabledOffset = 0;  // bool
    static constexpr size_t FunctionNameOffset = 1;     // string[255]
    static constexpr size_t FunctionHintOffset = 257;   // string[255]
    static constexpr size_t FunctionBrowseOffset = 513; // bool
    static constexpr size_t FunctionUrlOffset = 514;    // string[255]

    CameraTypeRecord() { bytes_.fill(0); }
    // The first Size bytes of data; a short record is zero-filled.
    static CameraTypeRecord FromBytes(const uint8_t* data, size_t length);

    std::string Text(TextField field) const;
    void SetText(TextField field, std::string_view text);
    bool Flag(FlagField field) const { return bytes_[field] != 0; }
    void SetFlag(FlagField field, bool on) { bytes_[field] = on ? 1 : 0; }

    std::string Name() const { return Text(TypeName); }
    // Number of presets; the main window also reads it as the patrol flag.
    uint8_t PresetCount() const { return bytes_[PresetCountOffset]; }
    void SetPresetCount(uint8_t n) { bytes_[PresetCountOffset] = n; }
    int16_t ChannelCount() const;
    void SetChannelCount(int16_t n);
    int32_t MotionProtocol() const;
    void SetMotionProtocol(int32_t p);

    // User-defined function n (1..16); other n read as empty and are not written.
    bool FunctionEnabled(int n) const;
    std::string FunctionName(int n) const;
    std::string FunctionHint(int n) const;
    bool FunctionBrowse(int n) const;
    std::string FunctionUrl(int n) const;
    void SetFunction(int n, bool enabled, std::string_view name, std::string_view hint, bool browse,
                     std::string_view url);

    uint8_t* data() { return bytes_.data(); }
    const uint8_t* data() const { return bytes_.data(); }

private:
    const uint8_t* entry(int n) const;
    std::array<uint8_t, Size> bytes_;
};

} // namespace orv
