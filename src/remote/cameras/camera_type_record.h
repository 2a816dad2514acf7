// One camera-type definition: the 18,224-byte record of a "*.CDF" file.
//
// It tells how a kind of network camera is driven over HTTP (picture, home
// and configuration pages, pan/tilt/zoom commands, presets, channels,
// sixteen user-defined functions). Reserved bytes are carried unchanged.
#pragma once

#include "remote/settings/record_fields.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

struct CameraTypeLayout {
    static constexpr size_t kSize = 18224;
    static constexpr size_t UserFunctions = 5902;  // 16 entries of 770 bytes
    static constexpr size_t UserFunctionSize = 770;
    static constexpr int UserFunctionCount = 16;
    // Offsets inside one user-defined function entry.
    static constexpr size_t FunctionEnabled = 0;   // bool
    static constexpr size_t FunctionName = 1;      // string[255]
    static constexpr size_t FunctionHint = 257;    // string[255]
    static constexpr size_t FunctionBrowse = 513;  // bool
    static constexpr size_t FunctionUrl = 514;     // string[255]
    static constexpr ByteField PresetCount{5890};  // 0..255
    static constexpr Int16Field ChannelCount{5892}; // 1..64
    static constexpr Int32Field MotionProtocol{5896}; // 0..4
};

class CameraTypeRecord : public FixedRecord<CameraTypeLayout::kSize> {
public:
    using L = CameraTypeLayout;

    // The string[255] fields, by offset.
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
    // The one-byte flags (0/1), by offset.
    enum FlagField : size_t {
        VariableSizeImages = 1280,
        VariableQualityImages = 2049,
        MultiChannel = 5900,
    };

    CameraTypeRecord() = default;
    // The first kSize bytes of data; a short record is zero-filled.
    static CameraTypeRecord FromBytes(const uint8_t* data, size_t length);

    std::string Text(TextField field) const;
    void SetText(TextField field, std::string_view text);
    bool Flag(FlagField field) const { return bytes()[field] != 0; }
    void SetFlag(FlagField field, bool on) { bytes()[field] = on ? 1 : 0; }

    std::string Name() const { return Text(TypeName); }
    // Number of presets; the main window also reads it as the patrol flag.
    uint8_t PresetCount() const { return get<L::PresetCount>(); }
    void SetPresetCount(uint8_t n) { set<L::PresetCount>(n); }
    int16_t ChannelCount() const { return get<L::ChannelCount>(); }
    void SetChannelCount(int16_t n) { set<L::ChannelCount>(n); }
    int32_t MotionProtocol() const { return get<L::MotionProtocol>(); }
    void SetMotionProtocol(int32_t p) { set<L::MotionProtocol>(p); }

    // User-defined function n (1..16); any other n reads as empty and is
    // not written.
    bool FunctionEnabled(int n) const;
    std::string FunctionName(int n) const;
    std::string FunctionHint(int n) const;
    bool FunctionBrowse(int n) const;
    std::string FunctionUrl(int n) const;
    void SetFunction(int n, bool enabled, std::string_view name, std::string_view hint, bool browse,
                     std::string_view url);
};

} // namespace orv
