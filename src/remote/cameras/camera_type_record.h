// One camera-type definition: the 18,224-byte record of a "*.CDF" file.
//
// It tells how a kind of network camera is driven over HTTP (picture, home
// and configuration pages, pan/tilt/zoom commands, presets, channels,
// sixteen user-defined functions). Reserved bytes are carried unchanged.
#pragma once

#include "remote/cameras/user_function_table.h"
#include "remote/settings/record_fields.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

struct CameraTypeLayout {
    static constexpr size_t kSize = 18224;
    // The string[255] fields.
    static constexpr StringField TypeName{0, 255};
    static constexpr StringField SnapshotUrl{256, 255};
    static constexpr StringField MotionImageUrl{512, 255};
    static constexpr StringField HomepageUrl{768, 255};
    static constexpr StringField ConfigUrl{1024, 255};
    static constexpr StringField SmallSizeUrl{1281, 255};
    static constexpr StringField MediumSizeUrl{1537, 255};
    static constexpr StringField LargeSizeUrl{1793, 255};
    static constexpr StringField LowQualityUrl{2050, 255};
    static constexpr StringField NormalQualityUrl{2306, 255};
    static constexpr StringField HighQualityUrl{2562, 255};
    static constexpr StringField PanLeftUrl{2818, 255};
    static constexpr StringField PanRightUrl{3074, 255};
    static constexpr StringField PanUpUrl{3330, 255};
    static constexpr StringField PanDownUrl{3586, 255};
    static constexpr StringField PanHomeUrl{3842, 255};
    static constexpr StringField ZoomInUrl{4098, 255};
    static constexpr StringField ZoomOutUrl{4354, 255};
    static constexpr StringField FocusNearUrl{4610, 255};
    static constexpr StringField FocusFarUrl{4866, 255};
    static constexpr StringField FocusAutoUrl{5122, 255};
    static constexpr StringField ChannelSelectUrl{5378, 255};
    static constexpr StringField PresetUrl{5634, 255};
    // The one-byte flags.
    static constexpr BoolField VariableSizeImages{1280};
    static constexpr BoolField VariableQualityImages{2049};
    static constexpr BoolField MultiChannel{5900};
    static constexpr ByteField PresetCount{5890};     // 0..255
    static constexpr Int16Field ChannelCount{5892};   // 1..64
    static constexpr Int32Field MotionProtocol{5896}; // 0..4
    // The sixteen user-defined functions (user_function_table.h).
    static constexpr size_t UserFunctions = 5902;
};

class CameraTypeRecord : public FixedRecord<CameraTypeLayout::kSize> {
public:
    using L = CameraTypeLayout;

    CameraTypeRecord() = default;
    // The first kSize bytes of data; a short record is zero-filled.
    static CameraTypeRecord FromBytes(const uint8_t* data, size_t length);

    // A text or flag field of the layout (L::PanLeftUrl, L::MultiChannel).
    std::string Text(StringField field) const { return getAt(field); }
    void SetText(StringField field, std::string_view text) { setAt(field, text); }
    bool Flag(BoolField field) const { return getAt(field); }
    void SetFlag(BoolField field, bool on) { setAt(field, on); }

    std::string Name() const { return get<L::TypeName>(); }
    // Number of presets; the main window also reads it as the patrol flag.
    uint8_t PresetCount() const { return get<L::PresetCount>(); }
    void SetPresetCount(uint8_t n) { set<L::PresetCount>(n); }
    int16_t ChannelCount() const { return get<L::ChannelCount>(); }
    void SetChannelCount(int16_t n) { set<L::ChannelCount>(n); }
    int32_t MotionProtocol() const { return get<L::MotionProtocol>(); }
    void SetMotionProtocol(int32_t p) { set<L::MotionProtocol>(p); }

    // The sixteen user-defined functions, bytes 5902..18221.
    UserFunctionTable Functions() const;
    void SetFunctions(const UserFunctionTable& table);
};

} // namespace orv
